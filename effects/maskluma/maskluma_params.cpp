// What the luma wipe's parameters mean, and its presets.
#include "txe_params.h"

namespace {

// Maps four settings onto three fields: the order in dwParam0, the softness in dwParam2, and the
// border's width and colour packed together in dwParam1.
constexpr TxeChoiceDef kOrders[] = {
    {0, "darkfirst", "Dark areas first"},
    {1, "brightfirst", "Bright areas first"},
};

// The border's shift and bit count (24, 8) and the colour's (0, 24) must match how renderTile
// unpacks dwParam1. A float holds every 24-bit colour exactly.
constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("order", "Order", "Which areas of the mask change first", TXE_FIELD_PARAM0, kOrders, 0),
    {"border", "Border width", "A border running ahead of the edge, in grey levels (0 none)", TXE_FIELD_PARAM1,
     TXE_KIND_INTEGER, TXE_UNIT_LEVELS, 24, 8, nullptr, 0, 0.0f, 0.0f, 255.0f, 1.0f, 0, 0},
    {"bordercolour", "Border colour", "The colour of the border", TXE_FIELD_PARAM1, TXE_KIND_COLOUR,
     TXE_UNIT_NONE, 0, 24, nullptr, 0, (float)0x00FF00, 0.0f, (float)0xFFFFFF, 1.0f, 0, TXE_COLOUR_RGB},
    TxeIntParam("soft", "Softness", "Width of the edge in grey levels (0 one level)", TXE_FIELD_PARAM2,
                TXE_UNIT_LEVELS, 0, 0, 65535),
};

// A zero second value means border width 0, so no border is drawn. 0x10FF8000 splits into width
// 0x10, 16 grey levels, and colour FF8000.
constexpr TxePresetDef kPresets[] = {
    {"lumawipe", "Luma wipe", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM1 | TXE_PRESET_PARAM2, 0, 0, 0, 0, 0},
    {"lumawipebright", "Luma wipe, bright first", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM1 | TXE_PRESET_PARAM2, 1, 0, 0, 0, 0},
    {"lumasoft", "Soft luma wipe", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM1 | TXE_PRESET_PARAM2, 0, 0, 48, 0, 0},
    {"lumaburn", "Luma wipe with a burning edge", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM1 | TXE_PRESET_PARAM2, 0,
     0x10FF8000, 8, 0, 0},
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
