/* shutter.c - a sample effect module: a shutter.  Horizontal bands (twelve
 * unless dwParam1 asks for 1 to 64) turn from the first clip to the second,
 * each from its top edge down.  The module describes its one parameter and
 * three presets (TxEffectParams), so an editor can show a "Bands" field and
 * txhost takes `--set bands=4` or `render shutter4`.  The SDK's helpers
 * (txe_sdk.h) give the entry point, the info answer, the block checks and
 * the tile clipped to the frame.  Build it with the CMakeLists.txt beside
 * it; MODULES.md is the contract. */
#include "txe_sdk.h"

#define BANDS 12
#define MOST_BANDS 64

static const TXSDESCRIPTION kShutter = {
    .group = "Samples",
    .title = "Shutter",
    .description = "Twelve bands turn from the first clip to the second, top edge first.",
    .nTEType = TXE_TYPE_WIPE,
};

/* The description: the header, one parameter, no named values, three
 * presets, laid out as one constant block.  A new instance's dwParam1 is
 * 0xFF00, out of range, which the module reads as its default of 12. */
#pragma pack(push, 1)
static const struct {
    TXEPARAMS header;
    TXEPARAM params[1];
    TXEPRESET presets[3];
} kParams = {
    .header = {.cbSize = sizeof kParams, .wVersion = TXE_PARAMS_VERSION, .cbHeader = sizeof(TXEPARAMS),
               .cbParam = sizeof(TXEPARAM), .cbChoice = sizeof(TXECHOICE), .cbPreset = sizeof(TXEPRESET),
               .nParams = 1, .nChoices = 0, .nPresets = 3},
    .params = {{.szName = "bands", .szTitle = "Bands",
                .szHelp = "How many bands turn at once (values outside 1 to 64 give 12)",
                .nField = TXE_FIELD_PARAM1, .nKind = TXE_KIND_INTEGER, .nFirstBit = 0, .nBits = 32,
                .nUnit = TXE_UNIT_NONE, .fDefault = 12.0f, .fMin = 1.0f, .fMax = MOST_BANDS, .fStep = 1.0f}},
    .presets = {{.szName = "shutter", .szTitle = "Shutter", .dwFields = TXE_PRESET_PARAM1, .dwParam1 = 12},
                {.szName = "shutter4", .szTitle = "Shutter, four bands", .dwFields = TXE_PRESET_PARAM1, .dwParam1 = 4},
                {.szName = "shutterfine", .szTitle = "Shutter, fine", .dwFields = TXE_PRESET_PARAM1,
                 .dwParam1 = 40}},
};
#pragma pack(pop)

/* The size; the block too when the buffer holds it. */
__declspec(dllexport) int __cdecl TxEffectParams(void* buffer, int size) {
    if (buffer && size >= (int)sizeof kParams) {
        const BYTE* from = (const BYTE*)&kParams;
        for (int i = 0; i < (int)sizeof kParams; ++i) ((BYTE*)buffer)[i] = from[i];
    }
    return (int)sizeof kParams;
}

/* One tile, already checked and clipped to the frame, its progress clamped
 * to 0..1.  Geometry is in frame coordinates, so that tiles fit together. */
static void renderTile(const TXSTILE* t, const VXAPPLYPARAM* p) {
    const LONG bands = (LONG)TxsCountParam(p->dwParam1, MOST_BANDS, BANDS);
    const LONG band = (t->frameHeight + bands - 1) / bands;
    const LONG shown = (LONG)(t->progress * (float)band + 0.5f);   /* rows of each band on clip 2 */
    for (LONG y = t->y0; y < t->y1; ++y) {
        const LONG fromTop = t->frameHeight - 1 - y;   /* row 0 is the bottom of the picture */
        const BYTE* src = fromTop % band < shown ? TXS_PIXEL(t->src2, t->x0, y) : TXS_PIXEL(t->src1, t->x0, y);
        BYTE* dst = TXS_PIXEL(t->target, t->x0, y);
        for (LONG i = 0; i < (t->x1 - t->x0) * 3; ++i) dst[i] = src[i];
    }
}

/* TxEffectInfo and TxEffectRender, exported undecorated and cdecl. */
TXS_MODULE_ENTRIES(kShutter, renderTile, TXS_READS_OWN_PIXEL)
