// What the crop's parameters mean, and its presets.
#include "txe_params.h"

namespace {

// Bit 0 of the value picks the box and values from 2 up the cubic timing, so 3 is both.
constexpr TxeChoiceDef kShapes[] = {
    {0, "circle", "Circle"},
    {1, "box", "Box"},
    {2, "circlecubic", "Circle, lingering small"},
    {3, "boxcubic", "Box, lingering small"},
};

// The colour entry carries 0x01000000 because the renderer reads dwParam1 as a colour only when
// that bit is set.
constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("shape", "Shape", "The shape that crops the first clip and grows the second",
                   TXE_FIELD_PARAM0, kShapes, 0),
    {"colour", "Colour", "The colour between the clips (black unless set)", TXE_FIELD_PARAM1, TXE_KIND_COLOUR,
     TXE_UNIT_NONE, 0, 24, nullptr, 0, 0.0f, 0.0f, (float)0xFFFFFF, 1.0f, 0x01000000u, TXE_COLOUR_RGB},
    TxeSoftParam("Width of the soft edge (0 a hard edge)"),
    TxeProfileParam(),
    TXE_CENTRE_PARAMS,
};

// A colour here needs bit 24 as well: 0x01FFFFFF gives white, while a bare 0xFFFFFF would render
// black, as 0 does.
constexpr TxePresetDef kPresets[] = {
    {"circlecrop", "Circle crop", TXE_PRESET_ALL, 2, 0, 0, 0.5f, 0.5f},
    {"rectcrop", "Rectangle crop", TXE_PRESET_ALL, 1, 0, 0, 0.5f, 0.5f},
    {"circlecroplinear", "Circle crop, steady", TXE_PRESET_ALL, 0, 0, 0, 0.5f, 0.5f},
    {"circlecropwhite", "Circle crop over white", TXE_PRESET_ALL, 0, 0x01FFFFFF, 0, 0.5f, 0.5f},
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
