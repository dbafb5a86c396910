// Reveal: source 1 slides away and uncovers a still source 2.
//
// The parameter is the direction (TXE_SLIDE_TABLE of txe_slides.h).
// The picture moves by progress x the frame's width (or height) with
// sub-pixel precision, so a slow slide glides and its edge is anti-aliased.
#include "txe_module.h"
#include "txe_slides.h"

namespace {

const TxeDescription kDescription = {
    .group = "Slides",
    .title = "Reveal",
    .description = "The first clip slides away and uncovers the second, which stays still, left, right, up or down.",
    .nTEType = TXE_TYPE_SLIDE,
    .dwDefaultParam0 = kTxeSlideLeft,
};

constexpr auto kTable = TXE_SLIDE_TABLE("reveal", "Reveal");

void renderTile(const TxeTile& t, const TxeSlideParams& p) { TxeRenderSlide(t, kTxeReveal, p.direction); }

}  // namespace

TXE_MODULE(kDescription, kTable, renderTile, kTxeReadsNeighbours)
