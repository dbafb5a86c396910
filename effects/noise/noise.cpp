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
#include "txe_kernels.h"
#include "txe_module.h"
#include "txe_rows.h"

namespace {

const TxeDescription kNoise = {
    .group = "Dissolves",
    .title = "Noise Dissolve",
    .description = "The second clip appears pixel by pixel in a scattered random order.",
    .nTEType = TXE_TYPE_DISSOLVE,
};

constexpr uint32_t kSeed = 0x6E6F6973;   // any fixed value
constexpr int64_t kTurns = 65536;

// Weights of pixels x .. x + n - 1 of row y: a pixel with turn h weighs
// (front - h) / perLevel in 256ths, clamped (perLevel 0: a hard switch).
// Integer only, the division a multiplication by 2^16 / perLevel.
TXE_INLINE void noiseWeights(uint16_t* w, LONG x, LONG y, LONG n, uint32_t front, uint32_t perLevel,
                             uint32_t inverse) {
    for (LONG i = 0; i < n; ++i) {
        const uint32_t turn = TxeHash((uint32_t)(x + i), (uint32_t)y, kSeed) >> 16;
        const uint32_t num = front > turn ? front - turn : 0;
        if (perLevel == 0) w[i] = num ? 256 : 0;
        else w[i] = (uint16_t)(num >= perLevel * 256 ? 256 : (num * inverse) >> 16);
    }
}
TXE_KERNEL(noiseWeights,
           (uint16_t* w, LONG x, LONG y, LONG n, uint32_t front, uint32_t perLevel, uint32_t inverse),
           (w, x, y, n, front, perLevel, inverse))

void renderTile(const TxeTile& t, const VXAPPLYPARAM& p) {
    const uint32_t perLevel = p.dwParam2 > 256 ? 256 : p.dwParam2;   // turns per 1/256 of weight
    const uint32_t front = (uint32_t)TxeTravel(t.progress, kTurns + (int64_t)perLevel * 256);
    const uint32_t inverse = perLevel ? (65536 + perLevel - 1) / perLevel : 0;
    TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* w) {
        TXE_RUN(noiseWeights, (w, x, y, n, front, perLevel, inverse));
    }, kTxeBlendAll);
}

}  // namespace

TXE_MODULE_ENTRIES(kNoise, renderTile)
