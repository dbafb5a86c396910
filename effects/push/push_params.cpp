// What the push's parameters mean, and its presets.
#include "txe_params.h"

namespace {

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("direction", "Direction", "The way the moving picture travels", TXE_FIELD_PARAM0,
                   kTxeSlideDirections, 0),
};

constexpr TxePresetDef kPresets[] = {
    TxeVariantPreset("slideleft", "Push to the left", 0),
    TxeVariantPreset("slideright", "Push to the right", 1),
    TxeVariantPreset("slideup", "Push upwards", 2),
    TxeVariantPreset("slidedown", "Push downwards", 3),
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
