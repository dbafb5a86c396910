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

constexpr TxePresetSettings kPresets[] = {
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
//
// Worked out in integers (progress in 1/65536, positions in tenths of a
// pixel): the weight of a pixel must not depend on which band or tile asks
// for it, and a floor of a quotient in floating point does (slice edges at
// fractional positions fall either side depending on the precision the
// arithmetic happens to keep).
class WavedWeights {
public:
    WavedWeights(const TxeTile& t, LONG extent, bool reversed)
        : extent_(extent), reversed_(reversed), done_(t.progress >= 1.0f),
          // 3 progress - 2 in 1/65536: t of the smoothstep is 2 s + this.
          offset_(3 * (int64_t)(t.progress * 65536.0f + 0.5f) - 2 * 65536) {}

    unsigned at(LONG pixel) const {
        if (done_) return 256;
        const int64_t i = reversed_ ? extent_ - 1 - pixel : pixel;
        int64_t u = 2 * 65536 * i / extent_ + offset_;   // smoothstep's t in 1/65536
        if (u <= 0) return 0;
        if (u > 65536) u = 65536;
        const int64_t smooth = u * u / 65536 * (3 * 65536 - 2 * u) / 65536;   // 1/65536
        const int64_t k = 10 * i / extent_;               // the pixel's slice
        const int64_t inSlice10 = 10 * i - k * extent_;   // its left edge in the slice, 1/10 pixel
        // 256 x (fill - inSlice + 0.5), fill = smooth x extent / 10, over 10 x 65536.
        const int64_t n = smooth * extent_ * 256 - inSlice10 * 256 * 65536 + 128 * 10 * 65536;
        if (n <= 0) return 0;
        const int64_t w = (n + 5 * 65536) / (10 * 65536);
        return w >= 256 ? 256u : (unsigned)w;
    }

private:
    int64_t extent_;
    bool reversed_, done_;
    int64_t offset_;
};

void wavedSlices(const TxeTile& t, DWORD direction) {
    const bool across = direction == kLeftToRight || direction == kRightToLeft;
    const LONG extent = across ? t.frameWidth : t.frameHeight;
    // i counts pixels from the side where source 2 enters last.
    const bool reversed = direction == kLeftToRight || direction == kBottomToTop;
    const WavedWeights weights(t, extent, reversed);
    if (!across) {
        const size_t n = (size_t)(t.x1 - t.x0) * 3;
        TxeForEachRow(t, [&](LONG y, BYTE* d, const BYTE* a, const BYTE* b) {
            TxeBlendBytes(d, a, b, n, weights.at(y));
        });
        return;
    }
    // Every row has the same weights: worked out once for the tile's columns.
    TxeRenderColumnWeights(t, [&](LONG x, LONG n, uint16_t* w) {
        for (LONG k = 0; k < n; ++k) w[k] = (uint16_t)weights.at(x + k);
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
    TxeRenderColumnWeights(t, [&](LONG x, LONG n, uint16_t* w) {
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
