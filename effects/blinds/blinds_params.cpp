// What the venetian blinds' parameters mean, and their presets.
#include "txe_params.h"

namespace {

// Tables that name the blinds' settings and presets, gathered into kDef for the entry macro.
// renderTile takes 1 as vertical and every other number as horizontal.
constexpr TxeChoiceDef kSlats[] = {
    {0, "horizontal", "Horizontal slats"},
    {1, "vertical", "Vertical slats"},
};

// The count's 10, 1 and 500 must agree with renderTile's TxeCountParam call, which turns a count
// above 500 into 10.
constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("slats", "Slats", "Which way the slats lie", TXE_FIELD_PARAM0, kSlats, 0),
    TxeIntParam("count", "Slats", "How many slats (never more than one a pixel)", TXE_FIELD_PARAM1,
                TXE_UNIT_NONE, 10, 1, 500),
    TxeSoftParam("Width of the soft edge (0 a hard edge)"),
};

constexpr TxePresetDef kPresets[] = {
    {"blindsh", "Horizontal blinds", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM1 | TXE_PRESET_PARAM2, 0, 10, 0, 0, 0},
    {"blindsv", "Vertical blinds", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM1 | TXE_PRESET_PARAM2, 1, 10, 0, 0, 0},
    {"blindsfine", "Fine blinds", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM1 | TXE_PRESET_PARAM2, 0, 40, 0, 0, 0},
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
