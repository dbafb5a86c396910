// Centre split: source 1 parts at the middle and its halves (or quarters)
// slide out to the sides (or corners), uncovering source 2; or the halves
// or quarters of source 2 slide in and meet in the middle over source 1.
//
// Instance parameters:
//   dwParam0  0 the halves part sideways (the default), 1 they part up and
//             down, 2 the halves of source 2 close in from the sides, 3 they
//             close in from the top and bottom, 4 source 1's quarters part
//             to the corners, 5 source 2's quarters close in from the
//             corners; any other value acts as 0.
// Each half travels its own width (or height) with sub-pixel precision, so
// the edges are anti-aliased; progress 0 and 1 copy the sources exactly.
#include "txe_module.h"
#include "quarters.h"

namespace {

const TxeDescription kDescription = {
    .group = "Slides",
    .title = "Centre Split",
    .description = "The first clip splits into halves or quarters that slide apart, or the second clip's close in over it.",
    .nTEType = TXE_TYPE_SLIDE,
    .dwDefaultParam0 = 0,  // parting sideways
};

enum SplitVariant : DWORD {
    kPartSideways = 0,
    kPartUpDown = 1,
    kCloseSideways = 2,
    kCloseUpDown = 3,
    kPartQuarters = 4,
    kCloseQuarters = 5,
};

void renderTile(const TxeTile& t, const VXAPPLYPARAM& p) {
    const DWORD variant = p.dwParam0 <= kCloseQuarters ? p.dwParam0 : kPartSideways;
    if (variant >= kPartQuarters) return RenderQuarters(t, variant == kCloseQuarters);
    const bool closing = variant >= kCloseSideways;
    if (variant == kPartSideways || variant == kCloseSideways)
        TxeRenderLayersAcross(t, SplitPlan(closing, t.progress, t.frameWidth));
    else
        TxeRenderLayersUpDown(t, SplitPlan(closing, t.progress, t.frameHeight));
}

}  // namespace

TXE_MODULE_ENTRIES(kDescription, renderTile, kTxeReadsNeighbours)
