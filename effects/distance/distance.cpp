// Distance dissolve: pixels switch from source 1 to source 2 in the order of
// how much the two clips differ there, the most alike first, so shared
// parts of the picture seem to stay while the rest changes around them.
//
// Instance parameters:
//   dwParam2  softness in difference levels (the difference of a pixel is
//             the sum of its three channel differences, 0 .. 765): 0 a hard
//             switch (the default); values above 765 act as 765.
// The switch front sweeps the differences 0 .. 765 with its travel stretched
// by the softness, so progress 0 is source 1 and progress 1 source 2.
#include "txe_module.h"
#include "txe_rows.h"

namespace {

const TxeDescription kDistance = {
    "Dissolves",
    "Distance Dissolve",
    "The parts where the two clips look alike change first, the most "
    "different parts last.",
    kTxeTypeDissolve,
    0,
    0,
    0,
    0,
    0,
};

constexpr int kLevels = 766;

void renderTile(const TxeTile& t, const VXAPPLYPARAM& p) {
    // Difference levels on the sweep's scale of 1/256: a hard switch is a
    // ramp one level wide.
    const DWORD soft = p.dwParam2 > 765 ? 765 : p.dwParam2;
    const TxeRamp ramp(t.progress, 0, 765 * kTxeQ8One, soft);
    uint16_t weightOf[kLevels];
    for (int d = 0; d < kLevels; ++d) weightOf[d] = (uint16_t)ramp.weight((int64_t)d * kTxeQ8One);
    TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* w) {
        const BYTE* a = t.src1.pixel(x, y);
        const BYTE* b = t.src2.pixel(x, y);
        for (LONG i = 0; i < 3 * n; i += 3) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d += a[i + c] > b[i + c] ? a[i + c] - b[i + c] : b[i + c] - a[i + c];
            w[i / 3] = weightOf[d];
        }
    });
}

}  // namespace

extern "C" int __cdecl TxEffectInfo(EFFDESC* pDesc) {
    return TxeAnswerInfo(pDesc, kDistance);
}

extern "C" int __cdecl TxEffectRender(int nCommand, void* pBlock, int) {
    return TxeAnswerRender(nCommand, pBlock, renderTile);
}
