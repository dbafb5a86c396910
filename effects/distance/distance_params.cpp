// What the distance dissolve's parameters mean, and its presets.
#include "txe_params.h"

namespace {

constexpr TxeParamDef kParams[] = {
    TxeIntParam("soft", "Softness", "Width of the change in difference levels (a pixel's three channels summed)",
                TXE_FIELD_PARAM2, TXE_UNIT_LEVELS, 0, 0, 765),
};

constexpr TxePresetDef kPresets[] = {
    {"distance", "Distance", TXE_PRESET_PARAM2, 0, 0, 0, 0.0f, 0.0f},
    {"distancesoft", "Soft distance dissolve", TXE_PRESET_PARAM2, 0, 0, 96, 0.0f, 0.0f},
};

constexpr TxeParamsDef kDef = {kParams, 1, kPresets, 2};

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
