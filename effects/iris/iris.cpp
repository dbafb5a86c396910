// Iris: a shape grows from a centre and shows source 2 inside it (opening),
// or a shape of source 1 shrinks to the centre over source 2 (closing).
//
// Instance parameters:
//   dwParam0  shape and sense: 0 circle, 1 box, 2 diamond, 3 cross, each
//             opening; 4..7 the same shapes closing.  Any other value acts
//             as 0.  The box and the diamond keep the frame's proportions;
//             the cross is a plus whose arms are a third as wide as long.
//   dwParam2  soft edge width in pixels, 0 an anti-aliased hard edge (the
//             instance default); values above 65535 act as 65535.
//   dwParam1  hold: the thousandths of the time (0 .. 499) at each end
//             during which the shape stays closed or open; other values (a
//             new instance's 0xFF00 among them) hold nothing.
//   fParam1, fParam2  the centre, from the left and from the top of the
//             picture, 0..1 (the instance default 0.5, 0.5 is the middle);
//             values outside act as the nearer edge.
// The edge travels from the centre to past the farthest corner, stretched by
// the softness, so progress 0 is exactly source 1 and 1 exactly source 2.
#include "txe_edge.h"
#include "txe_module.h"
#include "txe_shapes.h"

namespace {

const TxeDescription kDescription = {
    .group = "Shapes",
    .title = "Iris",
    .description = "A circle, box, diamond or cross opens from a centre onto the second clip, or closes in on the first.",
    .nTEType = TXE_TYPE_SHAPE,
    .dwDefaultParam0 = 0,  // circle, opening
};

constexpr DWORD kClosing = 4;
constexpr DWORD kMostHold = 500;   // thousandths of the time, exclusive

void renderTile(const TxeTile& t, const VXAPPLYPARAM& p) {
    const DWORD variant = p.dwParam0 < 2 * kClosing ? p.dwParam0 : 0;
    const bool closing = variant >= kClosing;
    TxeShapeJob job{};
    job.shape = (TxeShape)(variant % kClosing);
    job.centreX = p.fParam1;
    job.centreY = p.fParam2;
    job.softness = TxeSoftPixels(p.dwParam2, t);
    job.smooth = TxeSoftSmooth(p.dwParam2);
    // The hold: the move runs between hold and 1 - hold of the time.
    const float hold = p.dwParam1 < kMostHold ? p.dwParam1 / 1000.0f : 0.0f;
    const float x = (t.progress - hold) / (1.0f - 2.0f * hold);
    const float moved = t.progress >= 1.0f ? 1.0f : x <= 0.0f ? 0.0f : x >= 1.0f ? 1.0f : x;
    // Closing: source 1 inside a shape that shrinks as the opening one grows.
    job.sweep = closing ? 1.0f - moved : moved;
    job.inside = closing ? &t.src1 : &t.src2;
    job.outside.source = closing ? &t.src2 : &t.src1;
    TxeRenderShape(t, job);
}

}  // namespace

TXE_MODULE_ENTRIES(kDescription, renderTile)
