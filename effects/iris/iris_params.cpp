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
    TxeProfileParam(),
    {"hold", "Hold", "Time each clip stays whole at its end, in thousandths (other values 0)", TXE_FIELD_PARAM1,
     TXE_KIND_FRACTION, TXE_UNIT_DURATION, 0, 32, nullptr, 0, 0.0f, 0.0f, 0.499f, 0.001f, 0, 0},
    TXE_CENTRE_PARAMS,
};

// xfade's circle: an edge as soft as half the frame's diagonal, a smoothstep
// across it, and the whole move within the middle two thirds of the time.
constexpr DWORD kHalfDiagonal = TxeSoftValue(0.5, true);
constexpr DWORD kSixth = 167;

constexpr TxePresetDef kPresets[] = {
    {"circleopen", "Circle open", TXE_PRESET_ALL, 0, kSixth, kHalfDiagonal, 0.5f, 0.5f},
    {"circleclose", "Circle close", TXE_PRESET_ALL, 4, kSixth, kHalfDiagonal, 0.5f, 0.5f},
    {"iris", "Iris", TXE_PRESET_ALL, 0, 0, 0, 0.5f, 0.5f},
    {"boxopen", "Box open", TXE_PRESET_ALL, 1, 0, 0, 0.5f, 0.5f},
    {"diamondopen", "Diamond open", TXE_PRESET_ALL, 2, 0, 0, 0.5f, 0.5f},
    {"crossopen", "Cross open", TXE_PRESET_ALL, 3, 0, 0, 0.5f, 0.5f},
    {"boxclose", "Box close", TXE_PRESET_ALL, 5, 0, 0, 0.5f, 0.5f},
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
