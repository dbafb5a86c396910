// What the diagonal wipe's parameters mean, and its presets.
#include "txe_params.h"

namespace {

// The renderer takes the corner from the low two bits, bit 0 for right and bit 1 for bottom, and
// the kind of wipe from the group of four. So 9 is curved with corner 9 & 3 = 1, top right;
// renumbering an entry would break that.
constexpr TxeChoiceDef kDirections[] = {
    {0, "topleft", "Diagonal towards the top left"},
    {1, "topright", "Diagonal towards the top right"},
    {2, "bottomleft", "Diagonal towards the bottom left"},
    {3, "bottomright", "Diagonal towards the bottom right"},
    {4, "cornertopleft", "Corner wipe into the top left"},
    {5, "cornertopright", "Corner wipe into the top right"},
    {6, "cornerbottomleft", "Corner wipe into the bottom left"},
    {7, "cornerbottomright", "Corner wipe into the bottom right"},
    {8, "curvedtopleft", "Curved towards the top left"},
    {9, "curvedtopright", "Curved towards the top right"},
    {10, "curvedbottomleft", "Curved towards the bottom left"},
    {11, "curvedbottomright", "Curved towards the bottom right"},
};

// The softness acts on directions 0 to 7 only: the curved wipes of 8 to 11 never read dwParam2,
// since their edge gets its width from the smoothstep itself.
constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("direction", "Direction",
                   "A diagonal edge towards a corner, or a corner wipe leaving the first clip there",
                   TXE_FIELD_PARAM0, kDirections, 0),
    TxeSoftParam("Width of the soft edge (0 a hard edge)"),
};

// The diag names select the curved fronts, 8 to 11; the straight edge has names of its own.
constexpr TxePresetDef kPresets[] = {
    TxeEdgePreset("diagtl", "Diagonal to top left", 8),
    TxeEdgePreset("diagtr", "Diagonal to top right", 9),
    TxeEdgePreset("diagbl", "Diagonal to bottom left", 10),
    TxeEdgePreset("diagbr", "Diagonal to bottom right", 11),
    TxeEdgePreset("straighttl", "Straight diagonal to top left", 0),
    TxeEdgePreset("wipetl", "Corner wipe, top left", 4),
    TxeEdgePreset("wipetr", "Corner wipe, top right", 5),
    TxeEdgePreset("wipebl", "Corner wipe, bottom left", 6),
    TxeEdgePreset("wipebr", "Corner wipe, bottom right", 7),
    TxeEdgePreset("softdiagonal", "Soft diagonal wipe", 0, TxeSoftValue(0.1)),
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
