// Cross dissolve: every pixel moves from source 1 to source 2 by the
// progress value.
//
// The parameter is the table below (kParams).  Fast and slow follow the curve
// 1 - (1 - progress)^e with e = 1 for equal bytes and e = 1 + ln 2 at the
// other end (fast for very different bytes, slow for equal ones), the weight
// interpolated by the byte difference. Progress 0 and 1 give weights 0 and
// 256 for every byte.
#include <math.h>
#include "txe_kernels.h"
#include "txe_module.h"
#include "txe_params.h"

namespace {

const TxeDescription kDissolve = {
    .group = "Dissolves",
    .title = "Cross Dissolve",
    .description = "The first clip fades out as the second fades in; fast or slow: the most different parts change first or last.",
    .nTEType = TXE_TYPE_DISSOLVE,
    .dwDefaultParam0 = 0,  // the plain dissolve
};

enum DissolveVariant : DWORD { kEven = 0, kFast = 1, kSlow = 2 };

struct DissolveParams {
    DissolveVariant mode;
};

constexpr TxeChoiceDef kModes[] = {
    {kEven, "even", "Even: every pixel alike"},
    {kFast, "fast", "Fast: the most different first"},
    {kSlow, "slow", "Slow: the most different last"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("mode", "Mode", "How the weight varies across the frame", TXE_FIELD_PARAM0, kModes, kEven,
                   TXE_MEMBER(DissolveParams, mode)),
};

constexpr TxePresetSettings kPresets[] = {
    {.name = "fade", .title = "Fade", .set = {{"mode", "even"}}},
    {.name = "fadefast", .title = "Fade, fast", .set = {{"mode", "fast"}}},
    {.name = "fadeslow", .title = "Fade, slow", .set = {{"mode", "slow"}}},
};

constexpr auto kTable = TxeTableOf<DissolveParams>(kParams, kPresets);

// Weight w0 + (rise x |a - b|) / 256, or w0 - that, per byte: 16-bit
// arithmetic throughout (rise <= 256, so the product stays below 2^16), so
// that the loop vectorises.
TXE_INLINE void blendRising(BYTE* d, const BYTE* a, const BYTE* b, size_t n, uint16_t w0, uint16_t rise) {
    for (size_t i = 0; i < n; ++i) {
        const uint16_t diff = (uint16_t)(a[i] > b[i] ? a[i] - b[i] : b[i] - a[i]);
        const uint16_t w = (uint16_t)(w0 + (uint16_t)(rise * diff) / 256);
        d[i] = (BYTE)((uint16_t)(a[i] * (uint16_t)(256 - w) + b[i] * w + 128) >> 8);
    }
}
TXE_INLINE void blendFalling(BYTE* d, const BYTE* a, const BYTE* b, size_t n, uint16_t w0, uint16_t fall) {
    for (size_t i = 0; i < n; ++i) {
        const uint16_t diff = (uint16_t)(a[i] > b[i] ? a[i] - b[i] : b[i] - a[i]);
        const uint16_t w = (uint16_t)(w0 - (uint16_t)(fall * diff) / 256);
        d[i] = (BYTE)((uint16_t)(a[i] * (uint16_t)(256 - w) + b[i] * w + 128) >> 8);
    }
}
TXE_KERNEL(blendRising, (BYTE* d, const BYTE* a, const BYTE* b, size_t n, uint16_t w0, uint16_t rise),
           (d, a, b, n, w0, rise))
TXE_KERNEL(blendFalling, (BYTE* d, const BYTE* a, const BYTE* b, size_t n, uint16_t w0, uint16_t fall),
           (d, a, b, n, w0, fall))

void renderTile(const TxeTile& t, const DissolveParams& p) {
    const size_t n = (size_t)(t.x1 - t.x0) * 3;
    const unsigned even = TxeWeight256(t.progress);
    if (p.mode == kEven) {
        TxeForEachRow(t, [&](LONG, BYTE* d, const BYTE* a, const BYTE* b) {
            TxeBlendBytes(d, a, b, n, even);
        });
        return;
    }
    // The steep end of the curve, 1 - (1 - p)^(1 + ln 2); 0 and 256 at the ends.
    const unsigned steep = TxeWeight256(1.0f - (float)pow(1.0 - t.progress, 1.0 + log(2.0)));
    const int same = (int)(p.mode == kFast ? even : steep);
    const int apart = (int)(p.mode == kFast ? steep : even);
    const uint16_t w0 = (uint16_t)same;
    TxeForEachRow(t, [&](LONG, BYTE* d, const BYTE* a, const BYTE* b) {
        if (apart >= same) TXE_RUN(blendRising, (d, a, b, n, w0, (uint16_t)(apart - same)));
        else TXE_RUN(blendFalling, (d, a, b, n, w0, (uint16_t)(same - apart)));
    });
}

}  // namespace

TXE_MODULE(kDissolve, kTable, renderTile)
