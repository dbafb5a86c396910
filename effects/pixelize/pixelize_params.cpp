// What the pixelize's parameters mean, and its presets.
#include "txe_params.h"

namespace {

// Describes the block mode and size that pixelize.cpp reads from dwParam0 and dwParam2. Mode 1
// ignores the size; in mode 0 a size of 1 acts as 2.
constexpr TxeChoiceDef kModes[] = {
    {0, "mean", "Block means, centred"},
    {1, "sampled", "Middle pixels, from the corner"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("mode", "Blocks", "What a block shows, and where the grid starts", TXE_FIELD_PARAM0, kModes, 0),
    TxeIntParam("block", "Block size", "Block size at the midpoint (0: a twentieth of the shorter side)",
                TXE_FIELD_PARAM2, TXE_UNIT_PIXELS, 0, 0, 256),
};

// Size 96 gives 1 + 95 x 0.5, rounded, = 49 pixels at progress 0.25 and the full 96 at the
// midpoint.
constexpr TxePresetDef kPresets[] = {
    {"pixelize", "Pixelize", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM2, 1, 0, 0, 0, 0},
    {"pixelizemean", "Pixelize, block means", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM2, 0, 0, 0, 0, 0},
    {"pixelizebig", "Pixelize, big blocks", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM2, 0, 0, 96, 0, 0},
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
