// Iris: a shape grows from a centre and shows source 2 inside it (opening),
// or a shape of source 1 shrinks to the centre over source 2 (closing).
//
// The parameters are the table below (kParams).  The box and the diamond keep
// the frame's proportions; the cross is a plus whose arms are a third as wide
// as long.  The edge travels from the centre to past the farthest corner,
// stretched by the softness, so progress 0 is exactly source 1 and 1 exactly
// source 2.
#include "txe_edge.h"
#include "txe_module.h"
#include "txe_params.h"
#include "txe_shapes.h"

namespace {

const TxeDescription kDescription = {
    .group = "Shapes",
    .title = "Iris",
    .description = "A circle, box, diamond or cross opens from a centre onto the second clip, or closes in on the first.",
    .nTEType = TXE_TYPE_SHAPE,
    .dwDefaultParam0 = 0,  // circle, opening
};

// The shape (TxeShape) and, from kClosing on, the same shapes closing.
enum IrisVariant : DWORD {
    kCircleOpen = 0,
    kBoxOpen = 1,
    kDiamondOpen = 2,
    kCrossOpen = 3,
    kClosing = 4,
    kCircleClose = kClosing,
    kBoxClose = 5,
    kDiamondClose = 6,
    kCrossClose = 7,
};

struct IrisParams {
    IrisVariant variant;
    float hold;   // of the time, at each end
    TxeSoftEdge soft;
    float centreX, centreY;
};

constexpr TxeChoiceDef kShapes[] = {
    {kCircleOpen, "circleopen", "Circle, opening"},
    {kBoxOpen, "boxopen", "Box, opening"},
    {kDiamondOpen, "diamondopen", "Diamond, opening"},
    {kCrossOpen, "crossopen", "Cross, opening"},
    {kCircleClose, "circleclose", "Circle, closing"},
    {kBoxClose, "boxclose", "Box, closing"},
    {kDiamondClose, "diamondclose", "Diamond, closing"},
    {kCrossClose, "crossclose", "Cross, closing"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("shape", "Shape", "The shape, opening onto the second clip or closing in on the first",
                   TXE_FIELD_PARAM0, kShapes, kCircleOpen, TXE_MEMBER(IrisParams, variant)),
    TxeSoftParam("Width of the soft edge (0 a hard edge)", TXE_MEMBER(IrisParams, soft)),
    TxeProfileParam(),
    {.name = "hold", .title = "Hold", .help = "Time each clip stays whole at its end, as a share of the transition",
     .field = TXE_FIELD_PARAM1, .kind = TXE_KIND_FRACTION, .unit = TXE_UNIT_DURATION, .max = 0.499f, .step = 0.001f,
     .to = TXE_MEMBER(IrisParams, hold)},
    TXE_CENTRE_PARAMS(IrisParams),
};

// xfade's circle: an edge as soft as half the frame's diagonal, a smoothstep
// across it, and the whole move within the middle two thirds of the time.
constexpr TxePresetSettings kPresets[] = {
    {.name = "circleopen", .title = "Circle open",
     .set = {{"shape", "circleopen"}, {"hold", 0.167}, {"soft", 0.5}, {"profile", "smooth"}, {"centrex", 0.5}, {"centrey", 0.5}}},
    {.name = "circleclose", .title = "Circle close",
     .set = {{"shape", "circleclose"}, {"hold", 0.167}, {"soft", 0.5}, {"profile", "smooth"}, {"centrex", 0.5}, {"centrey", 0.5}}},
#define IRIS_HARD(shape) {"shape", shape}, {"hold", 0}, {"soft", kTxeCleared}, {"centrex", 0.5}, {"centrey", 0.5}
    {.name = "iris", .title = "Iris", .set = {IRIS_HARD("circleopen")}},
    {.name = "boxopen", .title = "Box open", .set = {IRIS_HARD("boxopen")}},
    {.name = "diamondopen", .title = "Diamond open", .set = {IRIS_HARD("diamondopen")}},
    {.name = "crossopen", .title = "Cross open", .set = {IRIS_HARD("crossopen")}},
    {.name = "boxclose", .title = "Box close", .set = {IRIS_HARD("boxclose")}},
#undef IRIS_HARD
};

constexpr auto kTable = TxeTableOf<IrisParams>(kParams, kPresets);

void renderTile(const TxeTile& t, const IrisParams& p) {
    const bool closing = p.variant >= kClosing;
    TxeShapeJob job{};
    job.shape = (TxeShape)(p.variant % kClosing);
    job.centreX = p.centreX;
    job.centreY = p.centreY;
    job.softness = p.soft.pixels(t);
    job.smooth = p.soft.smooth();
    // The hold: the move runs between hold and 1 - hold of the time.
    const float hold = p.hold;
    const float x = (t.progress - hold) / (1.0f - 2.0f * hold);
    const float moved = t.progress >= 1.0f ? 1.0f : x <= 0.0f ? 0.0f : x >= 1.0f ? 1.0f : x;
    // Closing: source 1 inside a shape that shrinks as the opening one grows.
    job.sweep = closing ? 1.0f - moved : moved;
    job.inside = closing ? &t.src1 : &t.src2;
    job.outside.source = closing ? &t.src2 : &t.src1;
    TxeRenderShape(t, job);
}

}  // namespace

TXE_MODULE(kDescription, kTable, renderTile)
