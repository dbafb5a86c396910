// Push: source 2 pushes source 1 out of the frame, edge to edge; both move.
//
// Instance parameters:
//   dwParam0  the way the moving picture travels: 0 left (the default), 1
//             right, 2 up, 3 down; any other value acts as 0.
// The picture moves by progress x the frame's width (or height) with
// sub-pixel precision, so a slow slide glides and its edge is anti-aliased.
#include "txe_module.h"
#include "txe_slides.h"

namespace {

const TxeDescription kDescription = {
    .group = "Slides",
    .title = "Push",
    .description = "The second clip pushes the first out of the frame; both move together, left, right, up or down.",
    .nTEType = TXE_TYPE_SLIDE,
    .dwDefaultParam0 = kTxeSlideLeft,
};

void renderTile(const TxeTile& t, const VXAPPLYPARAM& p) { TxeRenderSlide(t, kTxePush, p.dwParam0); }

}  // namespace

TXE_MODULE_ENTRIES(kDescription, renderTile, kTxeReadsNeighbours)
