// What the barn doors' parameters mean, and their presets.
#include "txe_params.h"

namespace {

constexpr TxeChoiceDef kDoors[] = {
    {0, "horzopen", "Horizontal, opening"},
    {1, "horzclose", "Horizontal, closing"},
    {2, "vertopen", "Vertical, opening"},
    {3, "vertclose", "Vertical, closing"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("doors", "Doors", "Which way the edges lie, and whether they part or meet",
                   TXE_FIELD_PARAM0, kDoors, 0),
    TxeSoftParam("Width of the soft edges (0 hard edges)"),
};

constexpr TxePresetDef kPresets[] = {
    TxeEdgePreset("horzopen", "Doors open horizontally", 0),
    TxeEdgePreset("horzclose", "Doors close horizontally", 1),
    TxeEdgePreset("vertopen", "Doors open vertically", 2),
    TxeEdgePreset("vertclose", "Doors close vertically", 3),
    TxeEdgePreset("barndoors", "Barn doors", 0),
    TxeEdgePreset("softdoors", "Soft barn doors", 0, TxeSoftValue(0.05)),
};

constexpr TxeParamsDef kDef = {kParams, 2, kPresets, 6};

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
