// What the checkerboard's parameters mean, and its presets.
#include "txe_params.h"

namespace {

// Describes the checkerboard's square count and edge softness, and its presets; the range 1 to 200
// and default 8 match the renderer's TxeCountParam call, which turns other counts into 8.
constexpr TxeParamDef kParams[] = {
    TxeIntParam("squares", "Squares across", "Squares across the frame; rows as many as keep them square",
                TXE_FIELD_PARAM1, TXE_UNIT_NONE, 8, 1, 200),
    TxeSoftParam("Width of the soft edge (0 a hard edge)"),
};

// Both store softness 0, a hard edge.
constexpr TxePresetDef kPresets[] = {
    {"checkerboard", "Checkerboard", TXE_PRESET_PARAM1 | TXE_PRESET_PARAM2, 0, 8, 0, 0, 0},
    {"checkerfine", "Fine checkerboard", TXE_PRESET_PARAM1 | TXE_PRESET_PARAM2, 0, 24, 0, 0, 0},
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
