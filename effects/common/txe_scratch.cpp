#include "txe_scratch.h"

namespace {

BYTE* gBlock = nullptr;
size_t gSize = 0;

}  // namespace

BYTE* TxeScratch(size_t bytes) {
    if (bytes <= gSize) return gBlock;
    TxeReleaseScratch();
    // Rounded up, so that a frame's slightly different tiles reuse the block.
    const size_t size = (bytes + 65535) & ~(size_t)65535;
    if (size < bytes) return nullptr;
    gBlock = static_cast<BYTE*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    gSize = gBlock ? size : 0;
    return gBlock;
}

void TxeReleaseScratch() {
    if (gBlock) VirtualFree(gBlock, 0, MEM_RELEASE);
    gBlock = nullptr;
    gSize = 0;
}
