// Crop: source 1 is cropped by a circle or box that shrinks to the centre
// over black (or a chosen colour); then source 2 grows out of the centre in
// the same shape until it fills the frame.
//
// The parameters are the table below (kParams); the box keeps the frame's
// proportions, and the cubic shapes' size follows the cube of the time from
// the middle.  At progress 0.5 the frame is all colour; 0 and 1 are exactly
// the sources.
#include "txe_edge.h"
#include "txe_module.h"
#include "txe_params.h"
#include "txe_shapes.h"

namespace {

const TxeDescription kDescription = {
    .group = "Shapes",
    .title = "Crop",
    .description = "The first clip shrinks to nothing inside a circle or box over black, then the second grows out of it.",
    .nTEType = TXE_TYPE_SHAPE,
    .dwDefaultParam0 = 0,  // circle
};

enum CropShape : DWORD { kCircle = 0, kBox = 1, kCubicCircle = 2, kCubicBox = 3 };

// dwParam1 as 0x01RRGGBB: bit 24 marks a colour given.
constexpr DWORD kColourGiven = 0x01000000;

struct CropParams {
    CropShape shape;
    DWORD colour;   // 0x00RRGGBB, black unless given
    TxeSoftEdge soft;
    float centreX, centreY;
};

constexpr TxeChoiceDef kShapes[] = {
    {kCircle, "circle", "Circle"},
    {kBox, "box", "Box"},
    {kCubicCircle, "circlecubic", "Circle, lingering small"},
    {kCubicBox, "boxcubic", "Box, lingering small"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("shape", "Shape", "The shape that crops the first clip and grows the second",
                   TXE_FIELD_PARAM0, kShapes, kCircle, TXE_MEMBER(CropParams, shape)),
    {.name = "colour", .title = "Colour", .help = "The colour between the clips (black unless set)",
     .field = TXE_FIELD_PARAM1, .kind = TXE_KIND_COLOUR, .bits = 24, .max = (float)0xFFFFFF, .setBits = kColourGiven,
     .colourOrder = TXE_COLOUR_RGB, .to = TXE_MEMBER(CropParams, colour)},
    TxeSoftParam("Width of the soft edge (0 a hard edge)", TXE_MEMBER(CropParams, soft)),
    TxeProfileParam(),
    TXE_CENTRE_PARAMS(CropParams),
};

#define CROP(shape, colour) \
    {"shape", shape}, {"colour", colour}, {"soft", kTxeCleared}, {"centrex", 0.5}, {"centrey", 0.5}
constexpr TxePresetSettings kPresets[] = {
    {.name = "circlecrop", .title = "Circle crop", .set = {CROP("circlecubic", kTxeCleared)}},
    {.name = "rectcrop", .title = "Rectangle crop", .set = {CROP("box", kTxeCleared)}},
    {.name = "circlecroplinear", .title = "Circle crop, steady", .set = {CROP("circle", kTxeCleared)}},
    {.name = "circlecropwhite", .title = "Circle crop over white", .set = {CROP("circle", (double)0xFFFFFF)}},
};
#undef CROP

constexpr auto kTable = TxeTableOf<CropParams>(kParams, kPresets);

void renderTile(const TxeTile& t, const CropParams& p) {
    TxeShapeJob job{};
    const DWORD variant = p.shape;
    job.shape = (variant & 1) ? kTxeBox : kTxeCircle;
    job.centreX = p.centreX;
    job.centreY = p.centreY;
    job.softness = p.soft.pixels(t);
    job.smooth = p.soft.smooth();
    const bool first = t.progress < 0.5f;
    job.sweep = first ? 1.0f - 2.0f * t.progress : 2.0f * t.progress - 1.0f;
    // The cubic timing lingers near the middle: the shape is small for
    // longer (as users know xfade's circlecrop and rectcrop).
    if (variant >= kCubicCircle) job.sweep = job.sweep * job.sweep * job.sweep;
    job.inside = first ? &t.src1 : &t.src2;
    job.outside.red = (BYTE)(p.colour >> 16);
    job.outside.green = (BYTE)(p.colour >> 8);
    job.outside.blue = (BYTE)p.colour;
    TxeRenderShape(t, job);
}

}  // namespace

TXE_MODULE(kDescription, kTable, renderTile)
