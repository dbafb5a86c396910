// What the zoom cross's parameters mean, and its presets.
#include "txe_params.h"

namespace {

// Presets below store these numbers, so 2 in "zoomin" selects "xfade"; renumbering a mode would
// change what they pick.
constexpr TxeChoiceDef kModes[] = {
    {0, "dissolve", "Zoom while dissolving"},
    {1, "zoomthenfade", "Zoom first, then fade"},
    {2, "xfade", "Zoom into a pixel, then fade"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("mode", "Mode", "How the zoom and the dissolve share the time", TXE_FIELD_PARAM0, kModes, 0),
    TxeIntParam("zoom", "Zoom", "The zoom reached at the end (0 gives 400)", TXE_FIELD_PARAM2,
                TXE_UNIT_PERCENT, 400, 0, 10000),
    TXE_CENTRE_PARAMS,
};

// The mask leaves out PARAM1, which neither mode (PARAM0) nor zoom (PARAM2) uses. The first two
// presets can leave zoom at 0 because the renderer ignores the percentage in modes 2 and 1.
constexpr TxePresetDef kPresets[] = {
    {"zoomin", "Zoom in", TXE_PRESET_ALL & ~TXE_PRESET_PARAM1, 2, 0, 0, 0.5f, 0.5f},
    {"zoominsmooth", "Zoom in, smooth", TXE_PRESET_ALL & ~TXE_PRESET_PARAM1, 1, 0, 0, 0.5f, 0.5f},
    {"zoomcross", "Zoom cross", TXE_PRESET_ALL & ~TXE_PRESET_PARAM1, 0, 0, 400, 0.5f, 0.5f},
    {"zoomdeep", "Deep zoom", TXE_PRESET_ALL & ~TXE_PRESET_PARAM1, 0, 0, 1500, 0.5f, 0.5f},
};

// Built at compile time, so both tables must stay constant expressions.
constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
