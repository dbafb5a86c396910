// What the clock wipe's parameters mean, and its presets.
#include "txe_params.h"

namespace {

// Ties the clock wipe's stored fields to choices, ranges and presets; these numbers are the
// dwParam0 values the renderer tests, so both must change together.
constexpr TxeChoiceDef kSenses[] = {
    {0, "clockwise", "Clockwise"},
    {1, "counterclockwise", "Counter-clockwise"},
    {2, "radial", "Clockwise, a radian soft"},
};

// The start angle ends at 359 because the renderer takes 360 or more as 0.
constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("sense", "Rotation", "Which way the hand turns", TXE_FIELD_PARAM0, kSenses, 0),
    {"start", "Start angle", "Where the hand starts, in degrees clockwise from 12 o'clock", TXE_FIELD_PARAM1,
     TXE_KIND_ANGLE, TXE_UNIT_DEGREES, 0, 32, nullptr, 0, 0.0f, 0.0f, 359.0f, 1.0f, 0, 0},
    TxeSoftParam("Width of the soft edge behind the hand, at the farthest corner (0 a hard edge)"),
    TXE_CENTRE_PARAMS,
};

// The renderer ignores softness for sense 2, so radial's 0 still gives a soft edge; 270 / 360 is
// 0.75 turns.
constexpr TxePresetDef kPresets[] = {
    {"radial", "Radial", TXE_PRESET_ALL, 2, 0, 0, 0.5f, 0.5f},
    {"clockwise", "Clock wipe", TXE_PRESET_ALL, 0, 0, 0, 0.5f, 0.5f},
    {"counterclockwise", "Clock wipe, counter-clockwise", TXE_PRESET_ALL, 1, 0, 0, 0.5f, 0.5f},
    {"fromnine", "Clock wipe from 9 o'clock", TXE_PRESET_ALL, 0, 270, 0, 0.5f, 0.5f},
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
