// What the noise dissolve's parameters mean, and its presets.
#include "txe_params.h"

namespace {

// Presents dwParam2 as a fraction from 0 to 1 in steps of 1/256, the unit noise.cpp counts in.
constexpr TxeParamDef kParams[] = {
    {"fade", "Pixel fade", "How long each pixel takes to change, as a share of the transition (0 a switch)",
     TXE_FIELD_PARAM2, TXE_KIND_FRACTION, TXE_UNIT_DURATION, 0, 32, nullptr, 0, 0.0f, 0.0f, 1.0f, 1.0f / 256, 0, 0},
};

// 64 makes the front travel 65536 + 64 x 256 = 81920 turns, 16384 of them for each pixel's fade.
constexpr TxePresetDef kPresets[] = {
    {"dissolve", "Dissolve", TXE_PRESET_PARAM2, 0, 0, 0, 0.0f, 0.0f},
    {"noisesoft", "Soft noise dissolve", TXE_PRESET_PARAM2, 0, 0, 64, 0.0f, 0.0f},
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
