#include "txe_scratch.h"
#include "txe_fork.h"

namespace {

struct Block {
    BYTE* bits = nullptr;
    size_t size = 0;
};

// The bands' buffers, then the frame copy.
Block gBlocks[kTxeMaxThreads + 1];

BYTE* grow(Block& b, size_t bytes) {
    if (bytes <= b.size) return b.bits;
    if (b.bits) VirtualFree(b.bits, 0, MEM_RELEASE);
    b = Block{};
    // Rounded up, so that a frame's slightly different tiles reuse the block.
    const size_t size = (bytes + 65535) & ~(size_t)65535;
    if (size < bytes) return nullptr;
    b.bits = static_cast<BYTE*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    b.size = b.bits ? size : 0;
    return b.bits;
}

}  // namespace

BYTE* TxeScratch(size_t bytes) { return grow(gBlocks[TxeSlot()], bytes); }

BYTE* TxeFrameScratch(size_t bytes) { return grow(gBlocks[kTxeMaxThreads], bytes); }

void TxeReleaseScratch() {
    for (Block& b : gBlocks) {
        if (b.bits) VirtualFree(b.bits, 0, MEM_RELEASE);
        b = Block{};
    }
}
