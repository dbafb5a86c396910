// What the barn doors' parameters mean, and their presets.
#include "txe_params.h"

namespace {

// Tables that name the barn doors' settings and presets, gathered into kDef, which the entry macro
// at the end takes. The choice numbers are the dwParam0 values renderTile tests, so both must
// change together; a number above 3 would render as 0.
constexpr TxeChoiceDef kDoors[] = {
    {0, "horzopen", "Horizontal, opening"},
    {1, "horzclose", "Horizontal, closing"},
    {2, "vertopen", "Vertical, opening"},
    {3, "vertclose", "Vertical, closing"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("doors", "Doors", "Which way the edges lie, and whether they part or meet",
                   TXE_FIELD_PARAM0, kDoors, 0),
    TxeTravelSoftParam("Width of the soft edges as a share of their travel, half the frame (0 hard edges)"),
    TxeProfileParam(),
};

// Shares are measured against half the frame across the doors: 0.1 with horizontal doors on 480
// rows is 0.1 x 240 = 24 rows.
constexpr TxePresetDef kPresets[] = {
    // xfade's doors: an edge as soft as their travel, a smoothstep across it.
    TxeEdgePreset("horzopen", "Doors open horizontally", 0, TxeSoftValue(1.0, true)),
    TxeEdgePreset("horzclose", "Doors close horizontally", 1, TxeSoftValue(1.0, true)),
    TxeEdgePreset("vertopen", "Doors open vertically", 2, TxeSoftValue(1.0, true)),
    TxeEdgePreset("vertclose", "Doors close vertically", 3, TxeSoftValue(1.0, true)),
    TxeEdgePreset("barndoors", "Barn doors", 0),
    TxeEdgePreset("softdoors", "Soft barn doors", 0, TxeSoftValue(0.1)),
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
