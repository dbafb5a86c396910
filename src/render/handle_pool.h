// Handle pools: fixed-size, reference-counted elements in a private heap,
// named by 32-bit handles (pool id << 16 | slot index; 0 is never a handle).
#pragma once
#include <windows.h>

namespace zfc {

struct HANDLEPOOL;

int hpCreatePool(DWORD id, DWORD elementSize);
DWORD hpAlloc(DWORD id);
void* hpLock(DWORD handle);
int hpUnlock(DWORD handle);
int hpFree(DWORD handle);
HANDLEPOOL* hpFindPool(DWORD id);
void hpDestroyAll();

constexpr DWORD kApplyPoolId = 300;

}  // namespace zfc
