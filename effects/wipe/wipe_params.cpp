// What the wipe's parameters mean, and its presets.
#include "txe_params.h"

namespace {

// The numbers are the direction values that the presets below pass as bare literals, so
// renumbering a row here silently changes what those presets select. Directions 0 to 3 have a
// smooth counterpart at the same number plus 4.
constexpr TxeChoiceDef kDirections[] = {
    {0, "right", "Left to right"},
    {1, "left", "Right to left"},
    {2, "down", "Top to bottom"},
    {3, "up", "Bottom to top"},
    {4, "smoothright", "Left to right, smooth"},
    {5, "smoothleft", "Right to left, smooth"},
    {6, "smoothdown", "Top to bottom, smooth"},
    {7, "smoothup", "Bottom to top, smooth"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("direction", "Direction", "The way the edge travels; smooth ones have a frame-wide soft edge",
                   TXE_FIELD_PARAM0, kDirections, 0),
    TxeSoftParam("Width of the soft edge (0 a hard edge); not used by the smooth wipes"),
    TxeProfileParam(),
};

// The third argument is a number from kDirections. Only the two soft presets add a width,
// TxeSoftValue(0.05), on directions 0 and 1; the smooth directions 4 to 7 make no use of one.
constexpr TxePresetDef kPresets[] = {
    TxeEdgePreset("wiperight", "Wipe right", 0),
    TxeEdgePreset("wipeleft", "Wipe left", 1),
    TxeEdgePreset("wipedown", "Wipe down", 2),
    TxeEdgePreset("wipeup", "Wipe up", 3),
    TxeEdgePreset("smoothright", "Smooth wipe right", 4),
    TxeEdgePreset("smoothleft", "Smooth wipe left", 5),
    TxeEdgePreset("smoothdown", "Smooth wipe down", 6),
    TxeEdgePreset("smoothup", "Smooth wipe up", 7),
    TxeEdgePreset("softwiperight", "Soft wipe right", 0, TxeSoftValue(0.05)),
    TxeEdgePreset("softwipeleft", "Soft wipe left", 1, TxeSoftValue(0.05)),
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
