// What the wind's parameters mean, and its presets.
#include "txe_params.h"

namespace {

// There is no setting for raggedness: the renderer fixes the largest lag at a fifth of the travel,
// just under 384 pixels for 1920.
constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("direction", "Direction", "The way the wind blows", TXE_FIELD_PARAM0, kTxeEdgeDirections, 0),
    TxeSoftParam("Width of the soft edge (0 a hard edge)"),
};

// Directions 2 and 3 lag by column instead of by row.
constexpr TxePresetDef kPresets[] = {
    TxeEdgePreset("hrwind", "Wind to the right", 0),
    TxeEdgePreset("hlwind", "Wind to the left", 1),
    TxeEdgePreset("vdwind", "Wind downwards", 2),
    TxeEdgePreset("vuwind", "Wind upwards", 3),
    TxeEdgePreset("softwind", "Soft wind", 0, TxeSoftValue(0.03)),
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
