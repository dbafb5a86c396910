// Noise dissolve: pixels switch from source 1 to source 2 one by one in a
// fixed pseudo-random order.  Each pixel's turn comes from a hash of its
// frame position alone, so tiles, repeated renders and every machine agree.
//
// Instance parameters:
//   dwParam2  how long each pixel takes to fade across, in 256ths of the
//             transition: 0 a hard switch (the default), 256 a fade as long as
//             the transition; larger values act as 256.
// A pixel with turn h (0 .. 65535) fades from progress h x (1 + f) / 65536 on
// for the duration f, so progress 0 shows no pixel of source 2 and progress 1
// only source 2.
#include "txe_module.h"
#include "txe_rows.h"

namespace {

const TxeDescription kNoise = {
    "Dissolves",
    "Noise Dissolve",
    "The second clip appears pixel by pixel in a scattered random order.",
    kTxeTypeDissolve,
    0,
    0,
    0,
    0,
    0,
};

constexpr uint32_t kSeed = 0x6E6F6973;   // any fixed value
constexpr int64_t kTurns = 65536;

// A pixel's turn, 0 .. 65535.
uint32_t turnOf(LONG x, LONG y) { return TxeHash((uint32_t)x, (uint32_t)y, kSeed) >> 16; }

void renderTile(const TxeTile& t, const VXAPPLYPARAM& p) {
    const int64_t fade = (int64_t)(p.dwParam2 > 256 ? 256 : p.dwParam2) * 256;   // in turns
    const int64_t front = TxeTravel(t.progress, kTurns + fade);
    if (fade == 0) {
        TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* w) {
            for (LONG i = 0; i < n; ++i) w[i] = (int64_t)turnOf(x + i, y) < front ? 256 : 0;
        });
        return;
    }
    const uint32_t perLevel = (uint32_t)(fade / 256);   // turns per 1/256 of weight
    TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* w) {
        for (LONG i = 0; i < n; ++i) {
            const int64_t num = front - turnOf(x + i, y);
            w[i] = num <= 0 ? 0 : num >= fade ? 256 : (uint16_t)((uint32_t)num / perLevel);
        }
    });
}

}  // namespace

extern "C" int __cdecl TxEffectInfo(EFFDESC* pDesc) {
    return TxeAnswerInfo(pDesc, kNoise);
}

extern "C" int __cdecl TxEffectRender(int nCommand, void* pBlock, int) {
    return TxeAnswerRender(nCommand, pBlock, renderTile);
}
