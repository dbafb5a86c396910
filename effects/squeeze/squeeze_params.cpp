// What the squeeze's parameters mean, and its presets.
#include "txe_params.h"

namespace {

// The numbers must match SqueezeVariant in squeeze.cpp, where renderTile picks the renderer by
// them.
constexpr TxeChoiceDef kBands[] = {
    {0, "horizontal", "Into a horizontal band"},
    {1, "vertical", "Into a vertical band"},
    {2, "horizontalnearest", "Horizontal band, nearest rows"},
    {3, "verticalnearest", "Vertical band, nearest columns"},
};

// The closing 0 is the default, the interpolated horizontal band.
constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("band", "Band", "The band the first clip is squeezed into", TXE_FIELD_PARAM0, kBands, 0),
};

// The last number is a value from kBands: squeezeh gives 2, the nearest rows, and squeezehsmooth
// 0, the interpolated ones.
constexpr TxePresetDef kPresets[] = {
    TxeVariantPreset("squeezeh", "Squeeze into a horizontal band", 2),
    TxeVariantPreset("squeezev", "Squeeze into a vertical band", 3),
    TxeVariantPreset("squeezehsmooth", "Smooth squeeze, horizontal band", 0),
    TxeVariantPreset("squeezevsmooth", "Smooth squeeze, vertical band", 1),
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
