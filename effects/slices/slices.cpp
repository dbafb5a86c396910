// Staggered slices: the frame is cut into slices across the direction of
// travel; each slice wipes across in turn, the next starting before the
// last has finished, so the second clip arrives in a ripple of slices.
//
// The parameters are the table below (kParams).  The waved directions are ten
// slices along the travel filled in a staggered wave (as users know xfade's
// slices; the count and the softness unused).  Slice k (counted from where
// the second clip enters) wipes during [k x delay, k x delay + duration] of
// the transition with duration = 2 / (slices + 1), the last ending exactly at
// progress 1.
#include "txe_bands.h"
#include "txe_edge.h"
#include "txe_module.h"
#include "txe_params.h"
#include "txe_rows.h"

namespace {

const TxeDescription kSlices = {
    .group = "Wipes",
    .title = "Staggered Slices",
    .description = "Slices of the frame wipe across one after another, overlapping, from any "
        "of four sides.",
    .nTEType = TXE_TYPE_WIPE,
};

// 4 .. 7: the waved slices in the four directions.
enum Direction : DWORD {
    kLeftToRight = 0, kRightToLeft = 1, kTopToBottom = 2, kBottomToTop = 3,
    kWavedRight = 4, kWavedLeft = 5, kWavedDown = 6, kWavedUp = 7,
};
constexpr DWORD kFirstWaved = kWavedRight;
constexpr DWORD kMostSlices = 200;

struct SlicesParams {
    Direction direction;
    DWORD count;
    TxeSoftEdge soft;
};

constexpr TxeChoiceDef kDirections[] = {
    TXE_EDGE_DIRECTION_CHOICES,
    {kWavedRight, "wavedright", "Waved, left to right"},
    {kWavedLeft, "wavedleft", "Waved, right to left"},
    {kWavedDown, "waveddown", "Waved, top to bottom"},
    {kWavedUp, "wavedup", "Waved, bottom to top"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("direction", "Direction", "The way the slices wipe; waved: ten slices along the travel",
                   TXE_FIELD_PARAM0, kDirections, kLeftToRight, TXE_MEMBER(SlicesParams, direction)),
    TxeIntParam("count", "Slices", "How many slices", TXE_FIELD_PARAM1, TXE_UNIT_NONE, 10, 1, kMostSlices,
                TXE_MEMBER(SlicesParams, count)),
    TxeSoftParam("Width of the soft edge (0 a hard edge)", TXE_MEMBER(SlicesParams, soft)),
};

constexpr TxePresetSpec kPresets[] = {
    {.name = "hrslice", .title = "Slices to the right", .set = {{"direction", "wavedright"}, {"soft", kTxeCleared}}},
    {.name = "hlslice", .title = "Slices to the left", .set = {{"direction", "wavedleft"}, {"soft", kTxeCleared}}},
    {.name = "vdslice", .title = "Slices downwards", .set = {{"direction", "waveddown"}, {"soft", kTxeCleared}}},
    {.name = "vuslice", .title = "Slices upwards", .set = {{"direction", "wavedup"}, {"soft", kTxeCleared}}},
    {.name = "staggerright", .title = "Staggered slices to the right",
     .set = {{"direction", "right"}, {"soft", kTxeCleared}}},
};

constexpr auto kTable = TxeTableOf<SlicesParams>(kParams, kPresets);

// The progress of slice k within its own wipe.
float sliceProgress(float progress, LONG k, LONG count) {
    if (progress >= 1.0f) return 1.0f;   // every slice done, whatever the rounding
    const double duration = 2.0 / (count + 1);
    const double delay = count > 1 ? (1.0 - duration) / (count - 1) : 0.0;
    const double local = (progress - k * delay) / duration;
    return local <= 0 ? 0.0f : local >= 1 ? 1.0f : (float)local;
}

// Ten slices along the travel, each filled from its back edge by a share
// that a smoothstep staggers along the frame (as users know xfade's hlslice
// .. vuslice): with s the position along the travel from the side where
// source 2 enters last (0 .. 1), slice fill = smoothstep(-0.5, 0, s - 1.5 +
// 1.5 progress).  Each edge is anti-aliased over its pixel.
void wavedSlices(const TxeTile& t, DWORD direction) {
    const bool across = direction == kLeftToRight || direction == kRightToLeft;
    const LONG extent = across ? t.frameWidth : t.frameHeight;
    // i counts pixels from the side where source 2 enters last.
    const bool reversed = direction == kLeftToRight || direction == kBottomToTop;
    const double slice = extent / 10.0;
    auto weightAt = [&](LONG pixel) -> unsigned {
        if (t.progress >= 1.0f) return 256;
        const LONG i = reversed ? extent - 1 - pixel : pixel;
        const double s = (double)i / extent;
        const double fill = TxeSmoothstep(-0.5f, 0.0f, (float)(s - 1.5 + 1.5 * t.progress)) * slice;
        const double inSlice = (double)i - slice * (LONG)(i / slice);   // the pixel's left edge in its slice
        // The pixel [inSlice - 0.5, inSlice + 0.5) against the fill [0, fill):
        // its centre is where the whole-pixel rule would sample.
        const double covered = fill - inSlice + 0.5;
        if (fill <= 0) return 0;
        return covered <= 0 ? 0u : covered >= 1 ? 256u : (unsigned)(covered * 256.0 + 0.5);
    };
    if (!across) {
        const size_t n = (size_t)(t.x1 - t.x0) * 3;
        TxeForEachRow(t, [&](LONG y, BYTE* d, const BYTE* a, const BYTE* b) {
            TxeBlendBytes(d, a, b, n, weightAt(y));
        });
        return;
    }
    TxeRenderWeightRows(t, [&](LONG, LONG x, LONG n, uint16_t* w) {
        for (LONG k = 0; k < n; ++k) w[k] = (uint16_t)weightAt(x + k);
    });
}

void renderTile(const TxeTile& t, const SlicesParams& p) {
    if (p.direction >= kFirstWaved) return wavedSlices(t, p.direction - kFirstWaved);
    const DWORD direction = p.direction;
    const bool across = direction == kLeftToRight || direction == kRightToLeft;
    const LONG extent = across ? t.frameWidth : t.frameHeight;
    const TxeBands bands(extent, p.count);
    TxeRamp ramps[kMostSlices] = {};
    for (LONG k = 0; k < bands.count; ++k)
        ramps[k] = TxeRamp(sliceProgress(t.progress, k, bands.count), TxeCentreQ8(0),
                           TxeCentreQ8(bands.widest() - 1), p.soft.pixels(t));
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

TXE_MODULE(kSlices, kTable, renderTile)
