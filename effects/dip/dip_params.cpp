// What the dip's parameters mean, and its presets.
#include "txe_params.h"

namespace {

// The values must match the cases the renderer switches on; one it doesn't know dips to black.
constexpr TxeChoiceDef kModes[] = {
    {0, "black", "Dip to black"},
    {1, "white", "Dip to white"},
    {2, "colour", "Dip through the colour"},
    {3, "grey", "Dissolve through grey"},
    {4, "lateblack", "Dip to black, quickly"},
    {5, "latewhite", "Dip to white, quickly"},
    {6, "lategrey", "Through grey, quickly"},
};

// Only mode 2 reads this colour. Red sits in the low byte, the reverse of the crop's order.
constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("mode", "Dip through", "What the first clip fades to before the second appears",
                   TXE_FIELD_PARAM0, kModes, 0),
    {"colour", "Colour", "The colour of the colour dip", TXE_FIELD_PARAM1, TXE_KIND_COLOUR, TXE_UNIT_NONE, 0, 24,
     nullptr, 0, (float)0x00FF00, 0.0f, (float)0xFFFFFF, 1.0f, 0, TXE_COLOUR_BGR},
};

// The fade names take the lopsided timing of modes 4 to 6, the dip names the even one. The red dip
// has to set the mode along with the colour, and 0x0000FF is red here because red is the low byte.
constexpr TxePresetDef kPresets[] = {
    TxeVariantPreset("fadeblack", "Fade through black", 4),
    TxeVariantPreset("fadewhite", "Fade through white", 5),
    TxeVariantPreset("fadegrays", "Fade through grey", 6),
    TxeVariantPreset("dipblack", "Dip to black", 0),
    TxeVariantPreset("dipwhite", "Dip to white", 1),
    {"dipred", "Dip to red", TXE_PRESET_PARAM0 | TXE_PRESET_PARAM1, 2, 0x0000FF, 0, 0.0f, 0.0f},
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
