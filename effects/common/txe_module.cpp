#include "txe_module.h"
#include <string.h>
#include "txe_fork.h"
#include "txe_kernels.h"
#include "txe_scratch.h"

// The modules are linked without the runtime's start-up code, so that a
// catalog scan loads them cheaply: at attach only the kernel level and the
// thread count are chosen; at detach the working buffers, if a render made
// any, are given back.  No thread of the module outlives a render call, so
// nothing here waits.
extern "C" BOOL WINAPI TxeEntry(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        TxeChooseKernels();
        TxeChooseThreads();
    }
    if (reason == DLL_PROCESS_DETACH) {
        TxeReleaseScratch();
        TxeReleaseThreads();
    }
    return TRUE;
}

namespace {

bool sameSize(const BITMAPINFOHEADER* h, const BITMAPINFOHEADER* target) {
    return h->biWidth == target->biWidth && h->biHeight == target->biHeight;
}

// A 24-bit bottom-up image whose rows can be addressed without overflow.
bool usable24(const BITMAPINFOHEADER* h, const void* bits) {
    return h && bits && h->biBitCount == 24 && h->biWidth > 0 && h->biHeight > 0 &&
           h->biWidth <= 0x7FFFFFFF / 4 && h->biHeight <= 0x7FFFFFFF / 4;
}

float clampProgress(float p) {
    if (!(p > 0.0f)) return 0.0f;   // also NaN
    return p < 1.0f ? p : 1.0f;
}

// The tile of the block clipped to the frame; false when nothing is left.
bool clipTile(const VXAPPLYPARAM& p, LONG width, LONG height, TxeTile& t) {
    long long x0 = p.nTileX, y0 = p.nTileY;
    long long x1 = x0 + p.nTileWidth, y1 = y0 + p.nTileHeight;
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > width) x1 = width;
    if (y1 > height) y1 = height;
    if (x0 >= x1 || y0 >= y1) return false;
    t.x0 = (LONG)x0; t.y0 = (LONG)y0; t.x1 = (LONG)x1; t.y1 = (LONG)y1;
    return true;
}

TxeImageRows rowsOf(void* bits, LONG width) {
    return TxeImageRows{static_cast<BYTE*>(bits), TxeRowBytes24(width)};
}

struct TileJob {
    TxeTileRenderer render;
    const void* record;
};

void renderBand(const TxeTile& band, const void* context) {
    const TileJob& job = *static_cast<const TileJob*>(context);
    job.render(band, job.record);
}

struct CopyJob {
    const BYTE* from;
    BYTE* to;
    size_t stride;
};

void copyBand(const TxeTile& band, const void* context) {
    const CopyJob& job = *static_cast<const CopyJob*>(context);
    const size_t at = (size_t)band.y0 * job.stride;
    memcpy(job.to + at, job.from + at, (size_t)(band.y1 - band.y0) * job.stride);
}

bool inPlace(const TxeTile& t) { return t.src1.bits == t.target.bits || t.src2.bits == t.target.bits; }

// A tile of a module that reads neighbours, rendered in place: the module
// relies on the order in which it writes, which bands at the same time do
// not keep.  A whole frame that is worth cutting reads a copy of the source
// (copied in bands of its own); anything else stays on the calling thread,
// where the module's own order holds.  False: render as one band.
bool copyOverwrittenSource(TxeTile& t) {
    if (TxeBandCount(t, 1) < 2 || t.x0 != 0 || t.y0 != 0 || t.x1 != t.frameWidth || t.y1 != t.frameHeight)
        return false;
    const size_t bytes = t.target.stride * (size_t)t.frameHeight;
    BYTE* copy = TxeFrameScratch(bytes);
    if (!copy) return false;
    TxeTile frame = t;
    frame.x0 = 0;
    frame.y0 = 0;
    frame.x1 = t.frameWidth;
    frame.y1 = t.frameHeight;
    const CopyJob job{t.target.bits, copy, t.target.stride};
    TxeRenderBands(frame, copyBand, &job, 1);
    if (t.src1.bits == t.target.bits) t.src1.bits = copy;
    if (t.src2.bits == t.target.bits) t.src2.bits = copy;
    return true;
}

}  // namespace

int TxeAnswerInfo(EFFDESC* d, const TxeDescription& desc) {
    if (!d) return 1;
    TxePutText(d->szGroupName, sizeof d->szGroupName, desc.group);
    TxePutText(d->szTitle, sizeof d->szTitle, desc.title);
    TxePutText(d->szDescription, sizeof d->szDescription, desc.description);
    d->nTEType = desc.nTEType;
    d->dwDescValue1 = 0;
    d->dwDefaultParam0 = desc.dwDefaultParam0;
    d->dwEffectFlags = desc.dwEffectFlags;
    d->dwDefaultFlags = desc.dwDefaultFlags;
    d->dwDescValue2 = 0;
    d->dwHWEffect = desc.dwHWEffect;
    d->cbOptionData = desc.cbOptionData;
    d->nInterfaceVersion = TXE_INTERFACE_VERSION;
    return 1;
}

int TxeAnswerRender(int nCommand, void* pBlock, TxeTileRenderer render, const void* record, TxeReads reads) {
    if (nCommand == TXE_CMD_OPTIONS) return 0;
    if (nCommand != TXE_CMD_RENDER || !pBlock) return -1;
    const VXAPPLYPARAM& p = *static_cast<const VXAPPLYPARAM*>(pBlock);
    const BITMAPINFOHEADER* target = p.pTargetHeader;
    if (!usable24(target, p.pTargetBits) || !usable24(p.pSrc1Header, p.pSrc1Bits) ||
        !usable24(p.pSrc2Header, p.pSrc2Bits) || !sameSize(p.pSrc1Header, target) ||
        !sameSize(p.pSrc2Header, target))
        return -1;
    TxeTile t;
    t.frameWidth = target->biWidth;
    t.frameHeight = target->biHeight;
    if (!clipTile(p, t.frameWidth, t.frameHeight, t)) return 1;
    t.target = rowsOf(p.pTargetBits, t.frameWidth);
    t.src1 = rowsOf(p.pSrc1Bits, t.frameWidth);
    t.src2 = rowsOf(p.pSrc2Bits, t.frameWidth);
    t.progress = clampProgress(p.fProgress);
    t.mask = p.pMaskBits;
    t.callY0 = t.y0;
    t.callY1 = t.y1;
    // The working buffers of this call, apart from any other call's.
    void* scratch = TxeTakeScratch();
    if (reads != kTxeReadsOwnPixel && inPlace(t) && !copyOverwrittenSource(t)) {
        render(t, record);
    } else if (reads == kTxeCutsOwnBands) {
        render(t, record);
    } else {
        // Modules that read neighbours set up per band (window sums, block
        // rows, a moving picture's rows) and their rows cost alike.
        const TileJob job{render, record};
        TxeRenderBands(t, renderBand, &job, reads == kTxeReadsNeighbours ? 1 : kTxeBandsPerThread);
    }
    TxeGiveScratch(scratch);
    return 1;
}
