/* shutter.c - a sample effect module: a shutter.  Twelve horizontal
 * bands turn from the first clip to the second, each from its top edge down.
 * Build it with the CMakeLists.txt beside it; MODULES.md is the contract. */
#include <windows.h>
#include "zfctxmodule.h"

#define BANDS 12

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
    d->nTEType = 2;
    d->nInterfaceVersion = TXE_INTERFACE_VERSION;
    return 1;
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
    const LONG band = (height + BANDS - 1) / BANDS;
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
