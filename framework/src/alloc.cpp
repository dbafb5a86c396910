// The framework's allocator.  Memory comes from the process heap, so blocks
// may be freed by any module that uses this layer.
#include "zfcfw.h"

namespace {

ZFCFW_ALLOC_HOOK allocHook() {
    static ZFCFW_ALLOC_HOOK hook = reinterpret_cast<ZFCFW_ALLOC_HOOK>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), "ZfcfwAllocHook")));
    return hook;
}

}  // namespace

void* AfxAlloc(size_t n) {
    ZFCFW_ALLOC_HOOK hook = allocHook();
    if (hook && hook(n)) AfxThrowMemoryException();
    void* p = HeapAlloc(GetProcessHeap(), 0, n ? n : 1);
    if (!p) AfxThrowMemoryException();
    return p;
}

void AfxFree(void* p) {
    if (p) HeapFree(GetProcessHeap(), 0, p);
}
