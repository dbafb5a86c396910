// Movable global blocks that stay locked from allocation to release.
#include "dib.h"

namespace zfc {

void* AllocLockedBlock(UINT flags, DWORD size) {
    HGLOBAL h = GlobalAlloc(flags, size);
    if (!h) return nullptr;
    void* p = GlobalLock(h);
    if (!p) GlobalFree(h);
    return p;
}

void* ReAllocLockedBlock(void* p, DWORD size, UINT flags) {
    HGLOBAL h = GlobalHandle(p);
    if (!h) return nullptr;
    GlobalUnlock(h);
    HGLOBAL h2 = GlobalReAlloc(h, size, flags);
    // After a failed resize the block is where it was: lock it again there.
    void* q = GlobalLock(h2 ? h2 : h);
    return h2 ? q : nullptr;
}

int FreeLockedBlock(void* p) {
    HGLOBAL h = p ? GlobalHandle(p) : nullptr;
    if (!h) return 0;
    GlobalUnlock(h);
    GlobalFree(h);
    return 1;
}

}  // namespace zfc
