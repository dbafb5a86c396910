// Distance dissolve: pixels switch from source 1 to source 2 in the order of
// how much the two clips differ there, the most alike first, so shared
// parts of the picture seem to stay while the rest changes around them.
//
// The parameters are the table below (kParams); the most different first runs
// over an even dissolve (xfade's order).  A pixel's difference is the sum of
// its three channel differences, 0 .. 765.  The switch front sweeps the
// differences 0 .. 765 with its travel stretched by the softness, so progress
// 0 is source 1 and progress 1 source 2.
#include <stdint.h>
#include "txe_kernels.h"
#include "txe_module.h"
#include "txe_params.h"
#include "txe_rows.h"

namespace {

const TxeDescription kDistance = {
    .group = "Dissolves",
    .title = "Distance Dissolve",
    .description = "The parts where the two clips look alike change first, the most "
        "different parts last.",
    .nTEType = TXE_TYPE_DISSOLVE,
};

// Weights of n pixels: the pixel's difference d (0 .. 765) against the
// front, (front - 256 d) / width in 256ths, clamped; integer only, the
// division a multiplication by 2^24 / width.
TXE_INLINE void distanceWeights(uint16_t* w, const BYTE* a, const BYTE* b, LONG n, int32_t front,
                                int32_t width, uint32_t inverse) {
    for (LONG i = 0; i < n; ++i) {
        int32_t d = 0;
        for (int c = 0; c < 3; ++c) {
            const int32_t x = a[3 * i + c], y = b[3 * i + c];
            d += x > y ? x - y : y - x;
        }
        const int32_t num = front - d * 256;
        w[i] = (uint16_t)(num <= 0 ? 0 : num >= width ? 256 : ((uint32_t)num * inverse) >> 16);
    }
}
TXE_KERNEL(distanceWeights,
           (uint16_t* w, const BYTE* a, const BYTE* b, LONG n, int32_t front, int32_t width, uint32_t inverse),
           (w, a, b, n, front, width, inverse))

// The other order's weights: 256 where the sum of squared channel
// differences (at most 3 x 255 x 255, so 32 bits) exceeds `limit`, else the
// even dissolve's weight.
TXE_INLINE void differentWeights(uint16_t* w, const BYTE* a, const BYTE* b, LONG n, int32_t limit,
                                 uint16_t even) {
    for (LONG i = 0; i < n; ++i) {
        int32_t sum = 0;
        for (int c = 0; c < 3; ++c) {
            const int32_t d = (int32_t)a[3 * i + c] - b[3 * i + c];
            sum += d * d;
        }
        w[i] = sum > limit ? 256 : even;
    }
}
TXE_KERNEL(differentWeights, (uint16_t * w, const BYTE* a, const BYTE* b, LONG n, int32_t limit, uint16_t even),
           (w, a, b, n, limit, even))

// The other order (dwParam0 1, as users know it from xfade's distance): the
// picture dissolves evenly while the pixels that differ most jump to source
// 2 first: a pixel whose channel differences' root of squares, on the scale
// 0..255, exceeds 255 (1 - progress) is source 2; any other the dissolve.
void differentFirst(const TxeTile& t) {
    const double r = 1.0 - t.progress;
    // Progress 0 switches nothing, so the first frame stays source 1.
    const int32_t limit = t.progress > 0.0f ? (int32_t)(255.0 * 255.0 * r * r) : INT32_MAX;
    const uint16_t even = (uint16_t)TxeWeight256(t.progress);
    TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* w) {
        TXE_RUN(differentWeights, (w, t.src1.pixel(x, y), t.src2.pixel(x, y), n, limit, even));
    }, kTxeBlendAll);
}

enum DistanceOrder : DWORD { kAlikeFirst = 0, kDifferentFirst = 1 };

struct DistanceParams {
    DistanceOrder order;
    DWORD soft;   // difference levels
};

constexpr TxeChoiceDef kOrders[] = {
    {kAlikeFirst, "alikefirst", "The most alike first"},
    {kDifferentFirst, "differentfirst", "The most different first"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("order", "Order", "Which pixels change first (the different-first one over a dissolve)",
                   TXE_FIELD_PARAM0, kOrders, kAlikeFirst, TXE_MEMBER(DistanceParams, order)),
    TxeIntParam("soft", "Softness", "Width of the change in difference levels (a pixel's three channels summed)",
                TXE_FIELD_PARAM2, TXE_UNIT_LEVELS, 0, 0, 765, TXE_MEMBER(DistanceParams, soft), kTxeOutsideClamp),
};

constexpr TxePresetSettings kPresets[] = {
    {.name = "distance", .title = "Distance", .set = {{"order", "differentfirst"}, {"soft", 0}}},
    {.name = "distancealike", .title = "Alike parts first", .set = {{"order", "alikefirst"}, {"soft", 0}}},
    {.name = "distancesoft", .title = "Soft distance dissolve", .set = {{"order", "alikefirst"}, {"soft", 96}}},
};

constexpr auto kTable = TxeTableOf<DistanceParams>(kParams, kPresets);

void renderTile(const TxeTile& t, const DistanceParams& p) {
    if (p.order == kDifferentFirst) return differentFirst(t);
    // Difference levels on the sweep's scale of 1/256: a hard switch is a
    // ramp one level wide.  Both ends are exact: front 0 weighs nothing, and
    // front (765 + soft) x 256 weighs every difference 256.
    const int32_t soft = (int32_t)p.soft;
    const int32_t width = (soft ? soft : 1) * 256;
    const int32_t front = (int32_t)TxeTravel(t.progress, 765 * 256 + width);
    const uint32_t inverse = ((uint32_t)1 << 24) / (uint32_t)width;
    TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* w) {
        TXE_RUN(distanceWeights, (w, t.src1.pixel(x, y), t.src2.pixel(x, y), n, front, width, inverse));
    }, kTxeBlendAll);
}

}  // namespace

TXE_MODULE(kDistance, kTable, renderTile)
