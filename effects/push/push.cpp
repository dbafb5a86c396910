// Push: source 2 pushes source 1 out of the frame, edge to edge; both move.
//
// The parameter is the direction (TXE_SLIDE_TABLE of txe_slides.h).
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

constexpr auto kTable = TXE_SLIDE_TABLE("slide", "Push");

void renderTile(const TxeTile& t, const TxeSlideParams& p) { TxeRenderSlide(t, kTxePush, p.direction); }

}  // namespace

TXE_MODULE(kDescription, kTable, renderTile, kTxeReadsNeighbours)
