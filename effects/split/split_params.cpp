// What the centre split's parameters mean, and its presets.
#include "txe_params.h"

namespace {

// The order matters to renderTile, which tests ranges: from 4 up the quarters are drawn, and below
// that 2 and 3 close while 0 and 1 part. A renumbered mode would play a different movement.
constexpr TxeChoiceDef kModes[] = {
    {0, "partsideways", "First clip's halves part sideways"},
    {1, "partupdown", "First clip's halves part vertically"},
    {2, "closesideways", "Second clip's halves close sideways"},
    {3, "closeupdown", "Second clip's halves close vertically"},
    {4, "quartersout", "First clip's quarters part"},
    {5, "quartersin", "Second clip's quarters close in"},
};

// The mode is the one setting, since the renderer reads dwParam0 alone; default 0 matches its
// fallback for unknown values.
constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("mode", "Split", "Which pictures split, and which way the parts move", TXE_FIELD_PARAM0,
                   kModes, 0),
};

// Each number is a mode from kModes, so the two tables have to change together.
constexpr TxePresetDef kPresets[] = {
    TxeVariantPreset("splitout", "Split apart sideways", 0),
    TxeVariantPreset("splitoutv", "Split apart up and down", 1),
    TxeVariantPreset("splitin", "Split closing from the sides", 2),
    TxeVariantPreset("splitinv", "Split closing top and bottom", 3),
    TxeVariantPreset("quartersout", "Quarters apart", 4),
    TxeVariantPreset("quartersin", "Quarters closing", 5),
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
