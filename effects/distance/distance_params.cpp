// What the distance dissolve's parameters mean, and its presets.
#include "txe_params.h"

namespace {

// Describes the two settings distance.cpp reads, dwParam0 and dwParam2, and three presets over
// them. Only order 1 takes the different-first path, which never reads the softness.
constexpr TxeChoiceDef kOrders[] = {
    {0, "alikefirst", "The most alike first"},
    {1, "differentfirst", "The most different first"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("order", "Order", "Which pixels change first (the different-first one over a dissolve)",
                   TXE_FIELD_PARAM0, kOrders, 0),
    TxeIntParam("soft", "Softness", "Width of the change in difference levels (a pixel's three channels summed)",
                TXE_FIELD_PARAM2, TXE_UNIT_LEVELS, 0, 0, 765),
};

// After the flags come dwParam0, dwParam1 and dwParam2. Softness 96 makes the ramp 96 x 256 =
// 24576 wide in renderTile.
constexpr TxePresetDef kPresets[] = {
    {"distance", "Distance", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM2, 1, 0, 0, 0.0f, 0.0f},
    {"distancealike", "Alike parts first", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM2, 0, 0, 0, 0.0f, 0.0f},
    {"distancesoft", "Soft distance dissolve", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM2, 0, 0, 96, 0.0f, 0.0f},
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
