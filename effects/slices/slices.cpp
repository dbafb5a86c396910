// Staggered slices: the frame is cut into slices across the direction of
// travel; each slice wipes across in turn, the next starting before the
// last has finished, so the second clip arrives in a ripple of slices.
//
// Instance parameters:
//   dwParam0  the direction of travel: 0 left to right (the default), 1 right
//             to left, 2 top to bottom, 3 bottom to top; other values act as 0.
//   dwParam1  the number of slices, 1 .. 200; other values (a new instance's
//             0xFF00 among them) give 10.
//   dwParam2  softness: width of the soft edge in pixels, 0 a hard edge
//             anti-aliased over its pixel; values above 65535 act as 65535.
// Slice k (counted from where the second clip enters) wipes during
// [k x delay, k x delay + duration] of the transition with duration =
// 2 / (slices + 1), the last ending exactly at progress 1.
#include "txe_bands.h"
#include "txe_edge.h"
#include "txe_module.h"
#include "txe_rows.h"

namespace {

const TxeDescription kSlices = {
    "Wipes",
    "Staggered Slices",
    "Slices of the frame wipe across one after another, overlapping, from any "
    "of four sides.",
    kTxeTypeWipe,
    0,
    0,
    0,
    0,
    0,
};

enum Direction : DWORD { kLeftToRight = 0, kRightToLeft = 1, kTopToBottom = 2, kBottomToTop = 3 };
constexpr DWORD kMostSlices = 200;

// The progress of slice k within its own wipe.
float sliceProgress(float progress, LONG k, LONG count) {
    if (progress >= 1.0f) return 1.0f;   // every slice done, whatever the rounding
    const double duration = 2.0 / (count + 1);
    const double delay = count > 1 ? (1.0 - duration) / (count - 1) : 0.0;
    const double local = (progress - k * delay) / duration;
    return local <= 0 ? 0.0f : local >= 1 ? 1.0f : (float)local;
}

void renderTile(const TxeTile& t, const VXAPPLYPARAM& p) {
    const DWORD direction = p.dwParam0 <= kBottomToTop ? p.dwParam0 : kLeftToRight;
    const bool across = direction == kLeftToRight || direction == kRightToLeft;
    const LONG extent = across ? t.frameWidth : t.frameHeight;
    const TxeBands bands(extent, TxeCountParam(p.dwParam1, kMostSlices, 10));
    TxeRamp ramps[kMostSlices] = {};
    for (LONG k = 0; k < bands.count; ++k)
        ramps[k] = TxeRamp(sliceProgress(t.progress, k, bands.count), TxeCentreQ8(0),
                           TxeCentreQ8(bands.widest() - 1), TxeSoftPixels(p.dwParam2, t));
    // u counts pixels from the side where source 2 enters.
    const bool reversed = direction == kRightToLeft || direction == kTopToBottom;
    auto u = [&](LONG i) { return reversed ? extent - 1 - i : i; };
    auto weightAt = [&](LONG ui) {
        const LONG k = bands.of(ui);
        return ramps[k].weight(TxeCentreQ8(ui - bands.start(k)));
    };
    if (!across) {
        const size_t n = (size_t)(t.x1 - t.x0) * 3;
        TxeForEachRow(t, [&](LONG y, BYTE* d, const BYTE* a, const BYTE* b) {
            TxeBlendBytes(d, a, b, n, weightAt(u(y)));
        });
        return;
    }
    TxeRenderWeightRows(t, [&](LONG, LONG x, LONG n, uint16_t* w) {
        for (LONG i = 0; i < n;) {
            // The run of pixels in one slice, from x + i on.
            const LONG ui = u(x + i), k = bands.of(ui);
            const LONG left = reversed ? ui - bands.start(k) + 1 : bands.start(k + 1) - ui;
            const LONG run = left < n - i ? left : n - i;
            TxeFillRamp(w + i, run, TxeCentreQ8(ui - bands.start(k)), reversed ? -kTxeQ8One : kTxeQ8One,
                        ramps[k]);
            i += run;
        }
    });
}

}  // namespace

extern "C" int __cdecl TxEffectInfo(EFFDESC* pDesc) {
    return TxeAnswerInfo(pDesc, kSlices);
}

extern "C" int __cdecl TxEffectRender(int nCommand, void* pBlock, int) {
    return TxeAnswerRender(nCommand, pBlock, renderTile);
}
