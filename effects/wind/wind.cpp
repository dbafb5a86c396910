// Wind: the second clip blows in from one side with a ragged edge, every row
// (or column) a little ahead of or behind its neighbours.
//
// Instance parameters:
//   dwParam0  the direction of travel: 0 left to right (the default), 1 right
//             to left, 2 top to bottom, 3 bottom to top; other values act as 0.
//   dwParam2  softness: width of the soft edge in pixels, 0 a hard edge
//             anti-aliased over its pixel; values above 65535 act as 65535.
// Each line along the travel lags by a fixed pseudo-random amount, up to a
// fifth of the frame, that depends only on the line's position; the sweep
// covers the lag as well, so both ends are exact.
#include "txe_module.h"
#include "txe_rows.h"
#include "txe_scratch.h"

namespace {

const TxeDescription kWind = {
    "Wipes",
    "Wind",
    "The second clip blows in from one side with a ragged, streaky edge.",
    kTxeTypeWipe,
    0,
    0,
    0,
    0,
    0,
};

enum Direction : DWORD { kLeftToRight = 0, kRightToLeft = 1, kTopToBottom = 2, kBottomToTop = 3 };
constexpr uint32_t kSeed = 0x77696E64;

struct Lag {
    int64_t most;   // the largest lag, 1/256 pixel
    int64_t of(LONG line) const { return (int64_t)(TxeHash((uint32_t)line, 0, kSeed) >> 16) * most >> 16; }
};

void renderTile(const TxeTile& t, const VXAPPLYPARAM& p) {
    const DWORD direction = p.dwParam0 <= kBottomToTop ? p.dwParam0 : kLeftToRight;
    const bool across = direction == kLeftToRight || direction == kRightToLeft;
    const LONG extent = across ? t.frameWidth : t.frameHeight;
    const Lag lag{(int64_t)extent * kTxeQ8One / 5};
    const TxeRamp ramp(t.progress, TxeCentreQ8(0), (TxeQ8)(TxeCentreQ8(extent - 1) + lag.most), p.dwParam2);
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
    // the edge are solid.
    int64_t* lags = reinterpret_cast<int64_t*>(TxeScratch((size_t)(t.x1 - t.x0) * sizeof(int64_t)));
    if (lags)
        for (LONG x = t.x0; x < t.x1; ++x) lags[x - t.x0] = lag.of(x);
    TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* w) {
        const int64_t d = TxeCentreQ8(u(y));
        const unsigned least = ramp.weight(d + lag.most), most = ramp.weight(d);
        if (least == most) {
            for (LONG i = 0; i < n; ++i) w[i] = (uint16_t)most;
            return;
        }
        for (LONG i = 0; i < n; ++i)
            w[i] = (uint16_t)ramp.weight(d + (lags ? lags[x + i - t.x0] : lag.of(x + i)));
    });
}

}  // namespace

extern "C" int __cdecl TxEffectInfo(EFFDESC* pDesc) {
    return TxeAnswerInfo(pDesc, kWind);
}

extern "C" int __cdecl TxEffectRender(int nCommand, void* pBlock, int) {
    return TxeAnswerRender(nCommand, pBlock, renderTile);
}
