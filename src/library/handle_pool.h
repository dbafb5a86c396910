// Handle pools: fixed-size, reference-counted elements in a private heap,
// named by 32-bit handles (pool id << 16 | slot index; 0 is never a handle).
// Element addresses stay valid only until the next allocation in the same
// pool (the slot array may move when it grows): lock, use, unlock within one
// operation and keep only the handle.  No locks of their own.
#pragma once
#include <windows.h>

namespace zfc {

constexpr int kMaxPools = 16;
constexpr DWORD kPoolSlotLimit = 1024;   // slots the private heap is sized for

struct HANDLEPOOL {
    DWORD  id;
    DWORD  elementSize;
    DWORD  slotSize;     // elementSize + 4: the reference count comes first
    DWORD  slotLimit;
    HANDLE heap;         // null after teardown
    BYTE*  slots;        // null while capacity is 0
    LONG   capacity;
    LONG   used;
};

int hpCreatePool(DWORD id, DWORD elementSize);
DWORD hpAlloc(DWORD id);
void* hpLock(DWORD handle);
int hpUnlock(DWORD handle);
int hpFree(DWORD handle);
HANDLEPOOL* hpFindPool(DWORD id);
void hpDestroyAll();

// Number of registered pools (diagnostics).
int hpPoolCount();

}  // namespace zfc
