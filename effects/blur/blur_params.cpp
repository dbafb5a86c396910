// What the blur dissolve's parameters mean, and its presets.
#include "txe_params.h"

namespace {

constexpr TxeChoiceDef kModes[] = {
    {0, "both", "Both ways"},
    {1, "horizontal", "Horizontally only"},
    {2, "ahead", "Horizontally, window ahead"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("mode", "Blur", "Which way the picture blurs", TXE_FIELD_PARAM0, kModes, 0),
    {"radius", "Radius", "Blur radius at the middle (at most 200 pixels; 0: 24 pixels; plain numbers are pixels)",
     TXE_FIELD_PARAM2, TXE_KIND_FRACTION, TXE_UNIT_WIDTH, 0, 16, nullptr, 0, 0.0f, 0.0f, 0.5f, kTxeSoftStep,
     kTxeSoftFraction, 0},
};

constexpr TxePresetDef kPresets[] = {
    // xfade's: a box half the frame wide at the middle, ahead of the pixel.
    {"hblur", "Horizontal blur", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM2, 2, 0, TxeSoftValue(0.25), 0.0f, 0.0f},
    {"hblurcentred", "Horizontal blur, centred", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM2, 1, 0, TxeSoftValue(0.25),
     0.0f, 0.0f},
    {"blur", "Blur dissolve", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM2, 0, 0, 0, 0.0f, 0.0f},
    {"blurstrong", "Strong blur dissolve", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM2, 0, 0, TxeSoftValue(0.1), 0.0f,
     0.0f},
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
