// What the staggered slices' parameters mean, and their presets.
#include "txe_params.h"

namespace {

// renderTile uses these numbers directly: 0 to 3 take the staggered wipe, while 4 to 7 go to
// wavedSlices less 4, so both groups must list the directions in the same order.
constexpr TxeChoiceDef kDirections[] = {
    {0, "right", "Left to right"},
    {1, "left", "Right to left"},
    {2, "down", "Top to bottom"},
    {3, "up", "Bottom to top"},
    {4, "wavedright", "Waved, left to right"},
    {5, "wavedleft", "Waved, right to left"},
    {6, "waveddown", "Waved, top to bottom"},
    {7, "wavedup", "Waved, bottom to top"},
};

// The range 1 to 200 has to agree with kMostSlices, which sizes the renderer's array of ramps.
constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("direction", "Direction", "The way the slices wipe; waved: ten slices along the travel",
                   TXE_FIELD_PARAM0, kDirections, 0),
    TxeIntParam("count", "Slices", "How many slices", TXE_FIELD_PARAM1, TXE_UNIT_NONE, 10, 1, 200),
    TxeSoftParam("Width of the soft edge (0 a hard edge)"),
};

// With ten slices, the staggered preset starts one every 1/11 of the transition and each lasts
// 2/11.
constexpr TxePresetDef kPresets[] = {
    TxeEdgePreset("hrslice", "Slices to the right", 4),
    TxeEdgePreset("hlslice", "Slices to the left", 5),
    TxeEdgePreset("vdslice", "Slices downwards", 6),
    TxeEdgePreset("vuslice", "Slices upwards", 7),
    TxeEdgePreset("staggerright", "Staggered slices to the right", 0),
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
