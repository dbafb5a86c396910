// What the reveal's parameters mean, and its presets.
#include "txe_params.h"

namespace {

// Offers one direction, kept in parameter field 0, with its choices taken from the shared
// kTxeSlideDirections table.
constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("direction", "Direction", "The way the moving picture travels", TXE_FIELD_PARAM0,
                   kTxeSlideDirections, 0),
};

// The numbers must agree with that table's values: 0 left, 1 right, 2 up, 3 down.
constexpr TxePresetDef kPresets[] = {
    TxeVariantPreset("revealleft", "Reveal to the left", 0),
    TxeVariantPreset("revealright", "Reveal to the right", 1),
    TxeVariantPreset("revealup", "Reveal upwards", 2),
    TxeVariantPreset("revealdown", "Reveal downwards", 3),
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
