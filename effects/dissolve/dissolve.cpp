// Cross dissolve: every pixel moves from source 1 to source 2 by the
// progress value, the same weight across the frame.
#include "txe_module.h"

namespace {

const TxeDescription kDissolve = {
    "Dissolves",
    "Cross Dissolve",
    "The first clip fades out while the second fades in.",
    kTxeTypeDissolve,
    0,   // dwDefaultParam0: not used
    0,   // no capability flags: no mask, no option data, no hardware effect
    0,
    0,
    0,
};

void renderTile(const TxeTile& t, const VXAPPLYPARAM&) {
    const unsigned w = TxeWeight256(t.progress);
    const size_t n = (size_t)(t.x1 - t.x0) * 3;
    TxeForEachRow(t, [&](LONG, BYTE* d, const BYTE* a, const BYTE* b) {
        TxeBlendBytes(d, a, b, n, w);
    });
}

}  // namespace

extern "C" int __cdecl TxEffectInfo(EFFDESC* pDesc) {
    return TxeAnswerInfo(pDesc, kDissolve);
}

extern "C" int __cdecl TxEffectRender(int nCommand, void* pBlock, int) {
    return TxeAnswerRender(nCommand, pBlock, renderTile);
}
