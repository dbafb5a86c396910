// Cross dissolve: every pixel moves from source 1 to source 2 by the
// progress value.
//
// Instance parameters:
//   dwParam0  0 the same weight across the frame (the default); 1 fast: the
//             bytes that differ most between the clips change first; 2 slow:
//             they change last; other values act as 0.
// Fast and slow follow the curve 1 - (1 - progress)^e with e = 1 for equal
// bytes and e = 1 + ln 2 at the other end (fast for very different bytes,
// slow for equal ones), the weight interpolated by the byte difference.
// Progress 0 and 1 give weights 0 and 256 for every byte.
#include <math.h>
#include "txe_kernels.h"
#include "txe_module.h"

namespace {

const TxeDescription kDissolve = {
    "Dissolves",
    "Cross Dissolve",
    "The first clip fades out while the second fades in; fast and slow "
    "variants change the most different parts first or last.",
    kTxeTypeDissolve,
    0,   // dwDefaultParam0: the plain dissolve
    0,   // no capability flags: no mask, no option data, no hardware effect
    0,
    0,
    0,
};

enum DissolveVariant : DWORD { kEven = 0, kFast = 1, kSlow = 2 };

// Weight w0 + (dw x |a - b|) / 256 per byte.
TXE_INLINE void blendByDifference(BYTE* d, const BYTE* a, const BYTE* b, size_t n, int w0, int dw) {
    for (size_t i = 0; i < n; ++i) {
        const int diff = a[i] > b[i] ? a[i] - b[i] : b[i] - a[i];
        const int w = w0 + ((dw * diff) >> 8);
        d[i] = (BYTE)((a[i] * (256 - w) + b[i] * w + 128) >> 8);
    }
}
TXE_KERNEL(blendByDifference, (BYTE* d, const BYTE* a, const BYTE* b, size_t n, int w0, int dw),
           (d, a, b, n, w0, dw))

void renderTile(const TxeTile& t, const VXAPPLYPARAM& p) {
    const size_t n = (size_t)(t.x1 - t.x0) * 3;
    const unsigned even = TxeWeight256(t.progress);
    if (p.dwParam0 != kFast && p.dwParam0 != kSlow) {
        TxeForEachRow(t, [&](LONG, BYTE* d, const BYTE* a, const BYTE* b) {
            TxeBlendBytes(d, a, b, n, even);
        });
        return;
    }
    // The steep end of the curve, 1 - (1 - p)^(1 + ln 2); 0 and 256 at the ends.
    const unsigned steep = TxeWeight256(1.0f - (float)pow(1.0 - t.progress, 1.0 + log(2.0)));
    const int same = (int)(p.dwParam0 == kFast ? even : steep);
    const int apart = (int)(p.dwParam0 == kFast ? steep : even);
    TxeForEachRow(t, [&](LONG, BYTE* d, const BYTE* a, const BYTE* b) {
        TXE_RUN(blendByDifference, (d, a, b, n, same, apart - same));
    });
}

}  // namespace

extern "C" int __cdecl TxEffectInfo(EFFDESC* pDesc) {
    return TxeAnswerInfo(pDesc, kDissolve);
}

extern "C" int __cdecl TxEffectRender(int nCommand, void* pBlock, int) {
    return TxeAnswerRender(nCommand, pBlock, renderTile);
}
