// Noise dissolve: pixels switch from source 1 to source 2 one by one in a
// fixed pseudo-random order.  Each pixel's turn comes from a hash of its
// frame position alone, so tiles, repeated renders and every machine agree.
//
// The parameter is the table below (kParams).  A pixel with turn h (0 ..
// 65535) fades from progress h x (1 + f) / 65536 on for the duration f, so
// progress 0 shows no pixel of source 2 and progress 1 only source 2.
#include "txe_kernels.h"
#include "txe_module.h"
#include "txe_params.h"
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

struct NoiseParams {
    DWORD fade;   // in 256ths of the transition
};

constexpr TxeParamDef kParams[] = {
    {.name = "fade", .title = "Pixel fade",
     .help = "How long each pixel takes to change, as a share of the transition (0 a switch)",
     .field = TXE_FIELD_PARAM2, .kind = TXE_KIND_FRACTION, .unit = TXE_UNIT_DURATION, .max = 1.0f, .step = 1.0f / 256,
     .outside = kTxeOutsideClamp, .to = TXE_MEMBER(NoiseParams, fade)},
};

constexpr TxePresetSettings kPresets[] = {
    {.name = "dissolve", .title = "Dissolve", .set = {{"fade", 0}}},
    {.name = "noisesoft", .title = "Soft noise dissolve", .set = {{"fade", 0.25}}},
};

constexpr auto kTable = TxeTableOf<NoiseParams>(kParams, kPresets);

void renderTile(const TxeTile& t, const NoiseParams& p) {
    const uint32_t perLevel = p.fade;   // turns per 1/256 of weight
    const uint32_t front = (uint32_t)TxeTravel(t.progress, kTurns + (int64_t)perLevel * 256);
    const uint32_t inverse = perLevel ? (65536 + perLevel - 1) / perLevel : 0;
    TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* w) {
        TXE_RUN(noiseWeights, (w, x, y, n, front, perLevel, inverse));
    }, kTxeBlendAll);
}

}  // namespace

TXE_MODULE(kNoise, kTable, renderTile)
