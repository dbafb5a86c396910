// What the random blocks' parameters mean, and their presets.
#include "txe_params.h"

namespace {

// Tables for the random blocks' two settings and their presets, gathered into kDef for the entry
// macro. No preset flags dwParam0, which renderTile does not read.
constexpr TxeParamDef kParams[] = {
    TxeIntParam("blocks", "Blocks across", "Blocks across the frame; rows as many as keep them square",
                TXE_FIELD_PARAM1, TXE_UNIT_NONE, 16, 1, 256),
    {"fade", "Block fade", "How long each block takes to change, as a share of the transition (0 a switch)",
     TXE_FIELD_PARAM2, TXE_KIND_FRACTION, TXE_UNIT_DURATION, 0, 32, nullptr, 0, 0.0f, 0.0f, 1.0f, 1.0f / 256, 0, 0},
};

// A fade of 64 becomes 64 x 256 = 16384 in renderTile, so its front travels to 81920 and even turn
// 65535 finishes.
constexpr TxePresetDef kPresets[] = {
    {"randomblocks", "Random blocks", TXE_PRESET_PARAM1 | TXE_PRESET_PARAM2, 0, 16, 0, 0, 0},
    {"fineblocks", "Fine random blocks", TXE_PRESET_PARAM1 | TXE_PRESET_PARAM2, 0, 48, 0, 0, 0},
    {"fadingblocks", "Fading random blocks", TXE_PRESET_PARAM1 | TXE_PRESET_PARAM2, 0, 16, 64, 0, 0},
};

constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);

}  // namespace

TXE_PARAMS_ENTRY_FOR(kDef)
