// What the pixelize's parameters mean, and its presets.
#include "txe_params.h"

namespace {

constexpr TxeParamDef kParams[] = {
    TxeIntParam("block", "Block size", "Block size at the midpoint (0: a twentieth of the shorter side)",
                TXE_FIELD_PARAM2, TXE_UNIT_PIXELS, 0, 0, 256),
};

constexpr TxePresetDef kPresets[] = {
    {"pixelize", "Pixelize", TXE_PRESET_PARAM2, 0, 0, 0, 0, 0},
    {"pixelizebig", "Pixelize, big blocks", TXE_PRESET_PARAM2, 0, 0, 96, 0, 0},
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
