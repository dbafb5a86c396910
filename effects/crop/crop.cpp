// Crop: source 1 is cropped by a circle or box that shrinks to the centre
// over black (or a chosen colour); then source 2 grows out of the centre in
// the same shape until it fills the frame.
//
// Instance parameters:
//   dwParam0  0 circle (the default), 1 box (the frame's proportions); 2
//             and 3 the same with the size following the cube of the time
//             from the middle; any other value acts as 0.
//   dwParam1  the colour between: 0x01RRGGBB (bit 24 set) for red, green
//             and blue; without bit 24 (the instance default 0xFF00
//             included) black.  Bits 25..31 are not read.
//   dwParam2  soft edge width in pixels, 0 an anti-aliased hard edge (the
//             instance default); values above 65535 act as 65535.
//   fParam1, fParam2  the centre, from the left and from the top, 0..1.
// At progress 0.5 the frame is all colour; 0 and 1 are exactly the sources.
#include "txe_edge.h"
#include "txe_module.h"
#include "txe_shapes.h"

namespace {

const TxeDescription kDescription = {
    .group = "Shapes",
    .title = "Crop",
    .description = "The first clip shrinks to nothing inside a circle or box over black, then the second grows out of it.",
    .nTEType = TXE_TYPE_SHAPE,
    .dwDefaultParam0 = 0,  // circle
};

constexpr DWORD kColourGiven = 0x01000000;
constexpr DWORD kCubicCircle = 2, kCubicBox = 3;

void renderTile(const TxeTile& t, const VXAPPLYPARAM& p) {
    TxeShapeJob job{};
    const DWORD variant = p.dwParam0 <= kCubicBox ? p.dwParam0 : 0;
    job.shape = (variant & 1) ? kTxeBox : kTxeCircle;
    job.centreX = p.fParam1;
    job.centreY = p.fParam2;
    job.softness = TxeSoftPixels(p.dwParam2, t);
    job.smooth = TxeSoftSmooth(p.dwParam2);
    const bool first = t.progress < 0.5f;
    job.sweep = first ? 1.0f - 2.0f * t.progress : 2.0f * t.progress - 1.0f;
    // The cubic timing lingers near the middle: the shape is small for
    // longer (as users know xfade's circlecrop and rectcrop).
    if (variant >= kCubicCircle) job.sweep = job.sweep * job.sweep * job.sweep;
    job.inside = first ? &t.src1 : &t.src2;
    if (p.dwParam1 & kColourGiven) {
        job.outside.red = (BYTE)(p.dwParam1 >> 16);
        job.outside.green = (BYTE)(p.dwParam1 >> 8);
        job.outside.blue = (BYTE)p.dwParam1;
    }
    TxeRenderShape(t, job);
}

}  // namespace

TXE_MODULE_ENTRIES(kDescription, renderTile)
