#include "txe_scratch.h"
#include "txe_fork.h"

namespace {

struct Block {
    BYTE* bits;
    size_t size;
};

// The buffers of one render call: the bands', then the frame copy, then the
// one the bands share.  Plain data, all zero when new.
constexpr int kFrameBlock = kTxeMaxThreads, kSharedBlock = kTxeMaxThreads + 1;
struct ScratchSet {
    Block blocks[kTxeMaxThreads + 2];
    ScratchSet* next;
    bool busy;
};

// Every set made, free or in use; the list only grows until unload.
SRWLOCK gLock = SRWLOCK_INIT;
ScratchSet* gSets = nullptr;

ScratchSet* takeSet() {
    AcquireSRWLockExclusive(&gLock);
    ScratchSet* s = gSets;
    while (s && s->busy) s = s->next;
    if (!s) {
        s = static_cast<ScratchSet*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(ScratchSet)));
        if (s) {
            s->next = gSets;
            gSets = s;
        }
    }
    if (s) s->busy = true;
    ReleaseSRWLockExclusive(&gLock);
    return s;
}

void giveSet(ScratchSet* s) {
    AcquireSRWLockExclusive(&gLock);
    s->busy = false;
    ReleaseSRWLockExclusive(&gLock);
}

void freeBlock(Block& b) {
    if (b.bits) VirtualFree(b.bits, 0, MEM_RELEASE);
    b.bits = nullptr;
    b.size = 0;
}

BYTE* grow(Block& b, size_t bytes) {
    if (bytes <= b.size) return b.bits;
    freeBlock(b);
    // Rounded up, so that a frame's slightly different tiles reuse the block.
    const size_t size = (bytes + 65535) & ~(size_t)65535;
    if (size < bytes) return nullptr;
    b.bits = static_cast<BYTE*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    b.size = b.bits ? size : 0;
    return b.bits;
}

// The set of the call in progress; outside any scope, one taken for the
// thread and kept.
ScratchSet* currentSet() {
    ScratchSet* s = static_cast<ScratchSet*>(TxeCallState());
    if (!s && (s = takeSet()) && !TxeSetCallState(s)) {
        // No thread-local slot: the first set serves every call, as the
        // buffers did before sets (one render at a time is then safe only).
        giveSet(s);
    }
    return s;
}

}  // namespace

void* TxeTakeScratch() {
    if (TxeCallState()) return nullptr;
    ScratchSet* s = takeSet();
    if (s && TxeSetCallState(s)) return s;
    if (s) giveSet(s);
    return nullptr;
}

void TxeGiveScratch(void* taken) {
    if (!taken) return;
    TxeSetCallState(nullptr);
    giveSet(static_cast<ScratchSet*>(taken));
}

BYTE* TxeScratch(size_t bytes) {
    ScratchSet* s = currentSet();
    return s ? grow(s->blocks[TxeSlot()], bytes) : nullptr;
}

BYTE* TxeFrameScratch(size_t bytes) {
    ScratchSet* s = currentSet();
    return s ? grow(s->blocks[kFrameBlock], bytes) : nullptr;
}

BYTE* TxeSharedScratch(size_t bytes) {
    ScratchSet* s = currentSet();
    return s ? grow(s->blocks[kSharedBlock], bytes) : nullptr;
}

void TxeReleaseScratch() {
    AcquireSRWLockExclusive(&gLock);
    while (ScratchSet* s = gSets) {
        gSets = s->next;
        for (Block& b : s->blocks) freeBlock(b);
        HeapFree(GetProcessHeap(), 0, s);
    }
    ReleaseSRWLockExclusive(&gLock);
}
