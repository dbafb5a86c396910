// Wind: the second clip blows in from one side with a ragged edge, every row
// (or column) a little ahead of or behind its neighbours.
//
// The parameters are the table below (kParams).  Each line along the travel
// lags by a fixed pseudo-random amount, up to a fifth of the frame, that
// depends only on the line's position; the sweep covers the lag as well, so
// both ends are exact.
#include "txe_kernels.h"
#include "txe_edge.h"
#include "txe_module.h"
#include "txe_params.h"
#include "txe_rows.h"
#include "txe_scratch.h"

namespace {

const TxeDescription kWind = {
    .group = "Wipes",
    .title = "Wind",
    .description = "The second clip blows in from one side with a ragged, streaky edge.",
    .nTEType = TXE_TYPE_WIPE,
};

enum Direction : DWORD { kLeftToRight = 0, kRightToLeft = 1, kTopToBottom = 2, kBottomToTop = 3 };

struct WindParams {
    Direction direction;
    TxeSoftEdge soft;
};

constexpr TxeChoiceDef kDirections[] = {
    TXE_EDGE_DIRECTION_CHOICES,
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("direction", "Direction", "The way the wind blows", TXE_FIELD_PARAM0, kDirections, kLeftToRight,
                   TXE_MEMBER(WindParams, direction)),
    TxeSoftParam("Width of the soft edge (0 a hard edge)", TXE_MEMBER(WindParams, soft)),
};

constexpr TxePresetSettings kPresets[] = {
    {.name = "hrwind", .title = "Wind to the right", .set = {{"direction", "right"}, {"soft", kTxeCleared}}},
    {.name = "hlwind", .title = "Wind to the left", .set = {{"direction", "left"}, {"soft", kTxeCleared}}},
    {.name = "vdwind", .title = "Wind downwards", .set = {{"direction", "down"}, {"soft", kTxeCleared}}},
    {.name = "vuwind", .title = "Wind upwards", .set = {{"direction", "up"}, {"soft", kTxeCleared}}},
    {.name = "softwind", .title = "Soft wind", .set = {{"direction", "right"}, {"soft", 0.03}}},
};

constexpr auto kTable = TxeTableOf<WindParams>(kParams, kPresets);
constexpr uint32_t kSeed = 0x77696E64;

struct Lag {
    int64_t most;   // the largest lag, 1/256 pixel
    int64_t of(LONG line) const { return (int64_t)(TxeHash((uint32_t)line, 0, kSeed) >> 16) * most >> 16; }
};

// Weights of n pixels whose front lies `ahead` (1/256 pixel) beyond the
// row's distance, less each column's lag: (ahead - lag) / width in 256ths,
// clamped; the division a multiplication by 2^24 / width.  The same integer
// rule as TxeRamp's up to rounding, at every kernel level alike.
TXE_INLINE void laggedWeights(uint16_t* w, const int32_t* lags, LONG n, int32_t ahead, int32_t width,
                              uint32_t inverse) {
    for (LONG i = 0; i < n; ++i) {
        const int32_t num = ahead - lags[i];
        w[i] = (uint16_t)(num <= 0 ? 0 : num >= width ? 256 : ((uint32_t)num * inverse) >> 16);
    }
}
TXE_KERNEL(laggedWeights, (uint16_t* w, const int32_t* lags, LONG n, int32_t ahead, int32_t width, uint32_t inverse),
           (w, lags, n, ahead, width, inverse))

// Without memory for the lags: each piece's lags hashed where they are
// needed (slower, the same bytes).
void windWithoutMemory(const TxeTile& t, const TxeRamp& ramp, const Lag& lag, LONG extent, bool reversed) {
    const uint32_t inverse = ((uint32_t)1 << 24) / (uint32_t)ramp.width();
    TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* w) {
        int32_t lags[kTxeRowPiece];
        for (LONG i = 0; i < n; ++i) lags[i] = (int32_t)lag.of(x + i);
        const int64_t d = TxeCentreQ8(reversed ? extent - 1 - y : y);
        TXE_RUN(laggedWeights, (w, lags, n, (int32_t)(ramp.front() - d), ramp.width(), inverse));
    });
}

void renderTile(const TxeTile& t, const WindParams& p) {
    const DWORD direction = p.direction;
    const bool across = direction == kLeftToRight || direction == kRightToLeft;
    const LONG extent = across ? t.frameWidth : t.frameHeight;
    const Lag lag{(int64_t)extent * kTxeQ8One / 5};
    const TxeRamp ramp(t.progress, TxeCentreQ8(0), (TxeQ8)(TxeCentreQ8(extent - 1) + lag.most), p.soft.pixels(t));
    const bool reversed = direction == kRightToLeft || direction == kTopToBottom;
    auto u = [&](LONG i) { return reversed ? extent - 1 - i : i; };
    if (across) {
        // Lag per row: a straight ramp along the row.
        TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* w) {
            TxeFillRamp(w, n, TxeCentreQ8(u(x)) + lag.of(y), reversed ? -kTxeQ8One : kTxeQ8One, ramp);
        });
        return;
    }
    // Lag per column, worked out once per tile; rows wholly past or short of
    // the edge are solid, the others weighed by a vectorised kernel.
    int32_t* lags = reinterpret_cast<int32_t*>(TxeScratch((size_t)(t.x1 - t.x0) * sizeof(int32_t)));
    if (!lags) return windWithoutMemory(t, ramp, lag, extent, reversed);
    for (LONG x = t.x0; x < t.x1; ++x) lags[x - t.x0] = (int32_t)lag.of(x);
    const int32_t width = ramp.width();
    const uint32_t inverse = ((uint32_t)1 << 24) / (uint32_t)width;
    TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* w) {
        const int64_t d = TxeCentreQ8(u(y));
        const unsigned least = ramp.weight(d + lag.most), most = ramp.weight(d);
        if (least == most) {
            for (LONG i = 0; i < n; ++i) w[i] = (uint16_t)most;
            return;
        }
        TXE_RUN(laggedWeights, (w, lags + (x - t.x0), n, (int32_t)(ramp.front() - d), width, inverse));
    });
}

}  // namespace

TXE_MODULE(kWind, kTable, renderTile)
