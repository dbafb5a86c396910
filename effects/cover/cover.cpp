// Cover: source 2 slides in over a still source 1.
//
// Instance parameters:
//   dwParam0  the way the moving picture travels: 0 left (the default), 1
//             right, 2 up, 3 down; any other value acts as 0.
// The picture moves by progress x the frame's width (or height) with
// sub-pixel precision, so a slow slide glides and its edge is anti-aliased.
#include "txe_module.h"
#include "txe_gallery.h"
#include "txe_slides.h"

namespace {

const TxeDescription kDescription = {
    "Slides",
    "Cover",
    "The second clip slides in over the first, which stays still, from the right, left, top or bottom.",
    kTxeTypeSlide,
    kTxeSlideLeft,   // dwDefaultParam0
    0,   // no capability flags: no mask, no option data, no hardware effect
    0,
    0,
    0,
};

void renderTile(const TxeTile& t, const VXAPPLYPARAM& p) { TxeRenderSlide(t, kTxeCover, p.dwParam0); }

}  // namespace

extern "C" int __cdecl TxEffectInfo(EFFDESC* pDesc) {
    return TxeAnswerInfo(pDesc, kDescription);
}

extern "C" int __cdecl TxEffectRender(int nCommand, void* pBlock, int) {
    return TxeAnswerRender(nCommand, pBlock, renderTile, kTxeReadsNeighbours);
}
