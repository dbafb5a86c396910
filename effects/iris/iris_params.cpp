// What the iris's parameters mean, and its presets.
#include "txe_params.h"

namespace {

constexpr TxeChoiceDef kShapes[] = {
    {0, "circleopen", "Circle, opening"},
    {1, "boxopen", "Box, opening"},
    {2, "diamondopen", "Diamond, opening"},
    {3, "crossopen", "Cross, opening"},
    {4, "circleclose", "Circle, closing"},
    {5, "boxclose", "Box, closing"},
    {6, "diamondclose", "Diamond, closing"},
    {7, "crossclose", "Cross, closing"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("shape", "Shape", "The shape, opening onto the second clip or closing in on the first",
                   TXE_FIELD_PARAM0, kShapes, 0),
    TxeSoftParam("Width of the soft edge (0 a hard edge)"),
    TXE_CENTRE_PARAMS,
};

// xfade's circle edge is as soft as half the frame's diagonal.
constexpr DWORD kHalfDiagonal = TxeSoftValue(0.5);

constexpr TxePresetDef kPresets[] = {
    {"circleopen", "Circle open", TXE_PRESET_ALL & ~TXE_PRESET_PARAM1, 0, 0, kHalfDiagonal, 0.5f, 0.5f},
    {"circleclose", "Circle close", TXE_PRESET_ALL & ~TXE_PRESET_PARAM1, 4, 0, kHalfDiagonal, 0.5f, 0.5f},
    {"iris", "Iris", TXE_PRESET_ALL & ~TXE_PRESET_PARAM1, 0, 0, 0, 0.5f, 0.5f},
    {"boxopen", "Box open", TXE_PRESET_ALL & ~TXE_PRESET_PARAM1, 1, 0, 0, 0.5f, 0.5f},
    {"diamondopen", "Diamond open", TXE_PRESET_ALL & ~TXE_PRESET_PARAM1, 2, 0, 0, 0.5f, 0.5f},
    {"crossopen", "Cross open", TXE_PRESET_ALL & ~TXE_PRESET_PARAM1, 3, 0, 0, 0.5f, 0.5f},
    {"boxclose", "Box close", TXE_PRESET_ALL & ~TXE_PRESET_PARAM1, 5, 0, 0, 0.5f, 0.5f},
};

constexpr TxeParamsDef kDef = {kParams, 4, kPresets, 7};

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
