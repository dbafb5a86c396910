// Centre split: source 1 parts down the middle and its halves slide out to
// the sides, uncovering source 2; or the halves of source 2 slide in from
// the sides and meet in the middle over source 1.
//
// Instance parameters:
//   dwParam0  0 the halves part sideways (the default), 1 they part up and
//             down, 2 the halves of source 2 close in from the sides, 3 they
//             close in from the top and bottom; any other value acts as 0.
// Each half travels its own width (or height) with sub-pixel precision, so
// the edges are anti-aliased; progress 0 and 1 copy the sources exactly.
#include "txe_module.h"
#include "txe_gallery.h"
#include "txe_layers.h"

namespace {

const TxeDescription kDescription = {
    "Slides",
    "Centre Split",
    "The first clip splits down the middle and its halves slide apart, or the second clip's halves close in.",
    kTxeTypeSlide,
    0,   // dwDefaultParam0: parting sideways
    0,   // no capability flags: no mask, no option data, no hardware effect
    0,
    0,
    0,
};

enum SplitVariant : DWORD { kPartSideways = 0, kPartUpDown = 1, kCloseSideways = 2, kCloseUpDown = 3 };

TxeLinePlan splitPlan(bool closing, float progress, LONG extent) {
    const LONG low = extent / 2, high = extent - low;   // the halves; the upper one takes an odd element
    const long long lowMoved = TxeTravel256(progress, low), highMoved = TxeTravel256(progress, high);
    TxeLinePlan plan{};
    plan.extent = extent;
    plan.layerCount = 2;
    if (!closing) {
        plan.layer[0] = {0, 0, low, -lowMoved};
        plan.layer[1] = {0, low, high, 256LL * low + highMoved};
        plan.back = 1;
    } else {
        plan.layer[0] = {1, 0, low, -256LL * low + lowMoved};
        plan.layer[1] = {1, low, high, 256LL * extent - highMoved};
        plan.back = 0;
    }
    return plan;
}

void renderTile(const TxeTile& t, const VXAPPLYPARAM& p) {
    const DWORD variant = p.dwParam0 <= kCloseUpDown ? p.dwParam0 : kPartSideways;
    const bool closing = variant >= kCloseSideways;
    if (variant == kPartSideways || variant == kCloseSideways)
        TxeRenderLayersAcross(t, splitPlan(closing, t.progress, t.frameWidth));
    else
        TxeRenderLayersUpDown(t, splitPlan(closing, t.progress, t.frameHeight));
}

}  // namespace

extern "C" int __cdecl TxEffectInfo(EFFDESC* pDesc) {
    return TxeAnswerInfo(pDesc, kDescription);
}

extern "C" int __cdecl TxEffectRender(int nCommand, void* pBlock, int) {
    return TxeAnswerRender(nCommand, pBlock, renderTile);
}
