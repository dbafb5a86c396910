// The C face of the shipped modules' plumbing (txe_sdk.h): each function
// hands on to the C++ one the shipped modules call, so an SDK module runs
// the same code.  The C records mirror the C++ ones byte for byte.
#include "txe_sdk.h"
#include <new>
#include "txe_bands.h"
#include "txe_edge.h"
#include "txe_fork.h"
#include "txe_kernels.h"
#include "txe_module.h"
#include "txe_pixels.h"
#include "txe_rows.h"

#define TXS_SAME_FIELD(c, cpp, field) static_assert(offsetof(c, field) == offsetof(cpp, field), #field)
TXS_SAME_FIELD(TXSTILE, TxeTile, frameWidth);
TXS_SAME_FIELD(TXSTILE, TxeTile, x0);
TXS_SAME_FIELD(TXSTILE, TxeTile, y1);
TXS_SAME_FIELD(TXSTILE, TxeTile, target);
TXS_SAME_FIELD(TXSTILE, TxeTile, src1);
TXS_SAME_FIELD(TXSTILE, TxeTile, src2);
TXS_SAME_FIELD(TXSTILE, TxeTile, progress);
TXS_SAME_FIELD(TXSTILE, TxeTile, callY0);
TXS_SAME_FIELD(TXSTILE, TxeTile, callY1);
TXS_SAME_FIELD(TXSTILE, TxeTile, mask);
TXS_SAME_FIELD(TXSROWS, TxeImageRows, bits);
TXS_SAME_FIELD(TXSROWS, TxeImageRows, stride);
static_assert(sizeof(TXSTILE) == sizeof(TxeTile) && sizeof(TXSROWS) == sizeof(TxeImageRows));
static_assert(sizeof(TXSRAMP) >= sizeof(TxeRamp) && alignof(TXSRAMP) >= alignof(TxeRamp));

namespace {

const TXSTILE* cTile(const TxeTile& t) { return reinterpret_cast<const TXSTILE*>(&t); }
const TxeTile& cppTile(const TXSTILE* t) { return *reinterpret_cast<const TxeTile*>(t); }

// The C renderer of a call and its block, which every band reads.
struct CallJob {
    TXSTILEFN render;
    const VXAPPLYPARAM* block;
};

void renderC(const TxeTile& tile, const void* record) {
    const CallJob& job = *static_cast<const CallJob*>(record);
    job.render(cTile(tile), job.block);
}

struct BandJob {
    TXSBANDFN fn;
    const void* context;
};

void bandC(const TxeTile& band, const void* context) {
    const BandJob& job = *static_cast<const BandJob*>(context);
    job.fn(cTile(band), job.context);
}

}  // namespace

extern "C" {

int TxsAnswerInfo(EFFDESC* pDesc, const TXSDESCRIPTION* d) {
    if (!d) return 0;   // no description: the module is skipped
    const TxeDescription desc = {.group = d->group, .title = d->title, .description = d->description,
                                 .nTEType = d->nTEType, .dwDefaultParam0 = d->dwDefaultParam0,
                                 .dwEffectFlags = d->dwEffectFlags, .dwDefaultFlags = d->dwDefaultFlags,
                                 .cbOptionData = d->cbOptionData, .dwHWEffect = d->dwHWEffect};
    return TxeAnswerInfo(pDesc, desc);
}

int TxsAnswerRender(int nCommand, void* pBlock, TXSTILEFN render, int reads) {
    if (!render) return -1;
    const CallJob job{render, static_cast<const VXAPPLYPARAM*>(pBlock)};
    return TxeAnswerRender(nCommand, pBlock, renderC, &job,
                           reads == TXS_READS_NEIGHBOURS ? kTxeReadsNeighbours : kTxeReadsOwnPixel);
}

unsigned TxsWeight256(float progress) { return TxeWeight256(progress); }
void TxsBlendBytes(BYTE* d, const BYTE* a, const BYTE* b, size_t n, unsigned w) { TxeBlendBytes(d, a, b, n, w); }
void TxsBlendWeighted(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, size_t n) {
    TxeBlendWeighted(d, a, b, w, n);
}
void TxsBlendPixels(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, LONG n) {
    TxeBlendPixelRuns(d, a, b, w, n);
}

void TxsRampInit(TXSRAMP* ramp, float progress, int32_t dmin, int32_t dmax, DWORD softness, int smooth) {
    new (ramp) TxeRamp(progress, dmin, dmax, softness, smooth != 0);
}
unsigned TxsRampWeight(const TXSRAMP* ramp, int64_t distance) {
    return reinterpret_cast<const TxeRamp*>(ramp)->weight(distance);
}
DWORD TxsSoftPixels(DWORD stored, const TXSTILE* tile) { return TxeSoftPixels(stored, cppTile(tile)); }

DWORD TxsCountParam(DWORD value, DWORD most, DWORD fallback) { return TxeCountParam(value, most, fallback); }

int TxsKernels(void) { return TxeKernels(); }
int TxsThreads(void) { return TxeThreads(); }

void TxsRenderBands(const TXSTILE* tile, TXSBANDFN fn, const void* context) {
    const BandJob job{fn, context};
    TxeRenderBands(cppTile(tile), bandC, &job);
}

}  // extern "C"
