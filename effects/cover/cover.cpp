// Cover: source 2 slides in over a still source 1.
//
// The parameter is the direction (TXE_SLIDE_TABLE of txe_slides.h).
// The picture moves by progress x the frame's width (or height) with
// sub-pixel precision, so a slow slide glides and its edge is anti-aliased.
#include "txe_module.h"
#include "txe_slides.h"

namespace {

const TxeDescription kDescription = {
    .group = "Slides",
    .title = "Cover",
    .description = "The second clip slides in over the first, which stays still, from the right, left, top or bottom.",
    .nTEType = TXE_TYPE_SLIDE,
    .dwDefaultParam0 = kTxeSlideLeft,
};

constexpr auto kTable = TXE_SLIDE_TABLE("cover", "Cover");

void renderTile(const TxeTile& t, const TxeSlideParams& p) { TxeRenderSlide(t, kTxeCover, p.direction); }

}  // namespace

TXE_MODULE(kDescription, kTable, renderTile, kTxeReadsNeighbours)
