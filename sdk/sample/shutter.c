/* shutter.c - a sample effect module: a shutter.  Horizontal bands (twelve
 * unless dwParam1 asks for 1 to 64) turn from the first clip to the second,
 * each from its top edge down.  The module describes its one parameter and
 * three presets (TxEffectParams), so an editor can show a "Bands" field and
 * txhost takes `--set bands=4` or `render shutter4`.
 * Build it with the CMakeLists.txt beside it; MODULES.md is the contract. */
#include <windows.h>
#include "zfctxmodule.h"

#define BANDS 12
#define MOST_BANDS 64

/* The module's entry point instead of the C runtime's start-up code: there
 * is nothing to set up, so a catalog scan loads the module cheaply. */
BOOL WINAPI ShutterEntry(HINSTANCE module, DWORD reason, LPVOID reserved) {
    (void)module; (void)reason; (void)reserved;
    return TRUE;
}

/* Copies a text into a fixed field, cut so that the NUL fits. */
static void putText(char* field, int width, const char* text) {
    int i = 0;
    for (; i + 1 < width && text[i]; ++i) field[i] = text[i];
    for (; i < width; ++i) field[i] = 0;
}

/* 1 for the null record; otherwise the record is filled in place.  The same
 * answer serves the three registration calls and the later queries. */
__declspec(dllexport) int __cdecl TxEffectInfo(EFFDESC* d) {
    if (!d) return 1;
    putText(d->szGroupName, sizeof d->szGroupName, "Samples");
    putText(d->szTitle, sizeof d->szTitle, "Shutter");
    putText(d->szDescription, sizeof d->szDescription,
            "Twelve bands turn from the first clip to the second, top edge first.");
    d->nTEType = TXE_TYPE_WIPE;
    d->nInterfaceVersion = TXE_INTERFACE_VERSION;
    return 1;
}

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

static LONG clampTo(LONG v, LONG lo, LONG hi) { return v < lo ? lo : v > hi ? hi : v; }

static int usable(const BITMAPINFOHEADER* h, const void* bits, const BITMAPINFOHEADER* target) {
    return h && bits && h->biBitCount == 24 && h->biWidth == target->biWidth && h->biHeight == target->biHeight;
}

__declspec(dllexport) int __cdecl TxEffectRender(int command, void* block, int hostValue) {
    const VXAPPLYPARAM* p = (const VXAPPLYPARAM*)block;
    (void)hostValue;
    if (command == TXE_CMD_OPTIONS) return 0;   /* no options page */
    if (command != TXE_CMD_RENDER || !p || !p->pTargetHeader) return -1;
    const BITMAPINFOHEADER* t = p->pTargetHeader;
    if (!usable(t, p->pTargetBits, t) || t->biWidth <= 0 || t->biHeight <= 0 ||
        !usable(p->pSrc1Header, p->pSrc1Bits, t) || !usable(p->pSrc2Header, p->pSrc2Bits, t))
        return -1;
    const LONG width = t->biWidth, height = t->biHeight;
    const LONG stride = (width * 3 + 3) & ~3;   /* rows padded to 4 bytes */

    /* Progress below 0 (or NaN) shows the first clip, above 1 the second:
     * 0 and 1 give exactly the sources. */
    const float progress = p->fProgress > 0.0f ? (p->fProgress < 1.0f ? p->fProgress : 1.0f) : 0.0f;
    /* Geometry in frame coordinates, so that tiles fit together. */
    const LONG bands = p->dwParam1 >= 1 && p->dwParam1 <= MOST_BANDS ? (LONG)p->dwParam1 : BANDS;
    const LONG band = (height + bands - 1) / bands;
    const LONG shown = (LONG)(progress * (float)band + 0.5f);   /* rows of each band on clip 2 */

    /* Only the tile is written, clipped to the frame. */
    const LONG x0 = clampTo(p->nTileX, 0, width), x1 = clampTo(p->nTileX + p->nTileWidth, x0, width);
    const LONG y0 = clampTo(p->nTileY, 0, height), y1 = clampTo(p->nTileY + p->nTileHeight, y0, height);
    for (LONG y = y0; y < y1; ++y) {
        const LONG fromTop = height - 1 - y;   /* row 0 is the bottom of the picture */
        const BYTE* src = (const BYTE*)(fromTop % band < shown ? p->pSrc2Bits : p->pSrc1Bits) + y * stride;
        BYTE* dst = (BYTE*)p->pTargetBits + y * stride;
        for (LONG i = x0 * 3; i < x1 * 3; ++i) dst[i] = src[i];
    }
    return 1;
}
