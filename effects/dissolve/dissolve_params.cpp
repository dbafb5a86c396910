// What the cross dissolve's parameters mean, and its presets.
#include "txe_params.h"

namespace {

// Offers one choice, kept in parameter field 0, and a preset for each of its values.
constexpr TxeChoiceDef kModes[] = {
    {0, "even", "Even: every pixel alike"},
    {1, "fast", "Fast: the most different first"},
    {2, "slow", "Slow: the most different last"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("mode", "Mode", "How the weight varies across the frame", TXE_FIELD_PARAM0, kModes, 0),
};

// The last number is a value from kModes, so renumbering a mode there means changing its preset
// here too.
constexpr TxePresetDef kPresets[] = {
    TxeVariantPreset("fade", "Fade", 0),
    TxeVariantPreset("fadefast", "Fade, fast", 1),
    TxeVariantPreset("fadeslow", "Fade, slow", 2),
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
