// What the staggered slices' parameters mean, and their presets.
#include "txe_params.h"

namespace {

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("direction", "Direction", "The way the slices wipe", TXE_FIELD_PARAM0, kTxeEdgeDirections, 0),
    TxeIntParam("count", "Slices", "How many slices", TXE_FIELD_PARAM1, TXE_UNIT_NONE, 10, 1, 200),
    TxeSoftParam("Width of the soft edge (0 a hard edge)"),
};

constexpr TxePresetDef kPresets[] = {
    TxeEdgePreset("hrslice", "Slices to the right", 0),
    TxeEdgePreset("hlslice", "Slices to the left", 1),
    TxeEdgePreset("vdslice", "Slices downwards", 2),
    TxeEdgePreset("vuslice", "Slices upwards", 3),
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
