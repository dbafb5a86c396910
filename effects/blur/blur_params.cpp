// What the blur dissolve's parameters mean, and its presets.
#include "txe_params.h"

namespace {

constexpr TxeChoiceDef kModes[] = {
    {0, "both", "Both ways"},
    {1, "horizontal", "Horizontally only"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("mode", "Blur", "Which way the picture blurs", TXE_FIELD_PARAM0, kModes, 0),
    TxeIntParam("radius", "Radius", "The blur radius at the middle of the transition (0 gives 24)",
                TXE_FIELD_PARAM2, TXE_UNIT_PIXELS, 24, 0, 200),
};

constexpr TxePresetDef kPresets[] = {
    {"hblur", "Horizontal blur", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM2, 1, 0, 0, 0.0f, 0.0f},
    {"blur", "Blur dissolve", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM2, 0, 0, 0, 0.0f, 0.0f},
    {"blurstrong", "Strong blur dissolve", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM2, 0, 0, 100, 0.0f, 0.0f},
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
