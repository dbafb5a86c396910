/* txpreview MODULE.TXE PICTURE.BMP [PROGRESS] - bitmap 104 from the module
 * itself: loads the module, makes an instance's first parameters as the
 * manager does, renders the frame at PROGRESS (0.5 unless given) from the
 * two pictures built into this program (green hills under a blue sky, a
 * sunset over the sea) and writes the result as a 24-bit BMP file, which
 * the module's .rc then compiles in.  A mask transition gets a grey ramp
 * from left to right as its mask.  Exit code 0 when the picture is written. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "zfctxmodule.h"

typedef int(__cdecl* InfoFn)(EFFDESC*);
typedef int(__cdecl* RenderFn)(int, void*, int);
typedef int(__cdecl* DefaultsFn)(void*);

/* A picture of this program's resources: a packed 24-bit DIB. */
static const BITMAPINFOHEADER* scene(int id) {
    HRSRC found = FindResourceA(NULL, MAKEINTRESOURCEA(id), (LPCSTR)RT_BITMAP);
    HGLOBAL loaded = found ? LoadResource(NULL, found) : NULL;
    const BITMAPINFOHEADER* h = loaded ? (const BITMAPINFOHEADER*)LockResource(loaded) : NULL;
    return h && h->biBitCount == 24 && h->biCompression == BI_RGB && h->biHeight > 0 ? h : NULL;
}

static BYTE* copyBits(const BITMAPINFOHEADER* h, size_t bytes) {
    BYTE* bits = (BYTE*)malloc(bytes);
    if (bits) memcpy(bits, (const BYTE*)h + h->biSize, bytes);
    return bits;
}

static int writeBmp(const char* path, const BITMAPINFOHEADER* h, const BYTE* bits, size_t bytes) {
    BITMAPFILEHEADER f;
    memset(&f, 0, sizeof f);
    f.bfType = 0x4D42;
    f.bfOffBits = sizeof f + sizeof *h;
    f.bfSize = (DWORD)(f.bfOffBits + bytes);
    FILE* out = fopen(path, "wb");
    if (!out) return 0;
    const int ok = fwrite(&f, sizeof f, 1, out) == 1 && fwrite(h, sizeof *h, 1, out) == 1 &&
                   fwrite(bits, 1, bytes, out) == bytes;
    return fclose(out) == 0 && ok;
}

static int fail(const char* what, const char* name) {
    fprintf(stderr, "txpreview: %s: %s\n", name, what);
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        fprintf(stderr, "usage: txpreview MODULE.TXE PICTURE.BMP [PROGRESS]\n");
        return 2;
    }
    const float progress = argc == 4 ? (float)atof(argv[3]) : 0.5f;
    const BITMAPINFOHEADER *a = scene(1), *b = scene(2);
    if (!a || !b || a->biWidth != b->biWidth || a->biHeight != b->biHeight) return fail("no pictures", argv[0]);
    HMODULE module = LoadLibraryA(argv[1]);
    if (!module) return fail("cannot be loaded", argv[1]);
    InfoFn info = (InfoFn)(void*)GetProcAddress(module, "TxEffectInfo");
    RenderFn render = (RenderFn)(void*)GetProcAddress(module, "TxEffectRender");
    DefaultsFn defaults = (DefaultsFn)(void*)GetProcAddress(module, "TxEffectDefaults");
    if (!info || !render) return fail("TxEffectInfo or TxEffectRender is not exported", argv[1]);

    /* The description, as a query asks for it: a fresh all-zero record. */
    EFFDESC desc;
    memset(&desc, 0, sizeof desc);
    if (info(NULL) < 1 || info(&desc) < 1) return fail("the info entry fails", argv[1]);

    const LONG width = a->biWidth, height = a->biHeight;
    const size_t stride = ((size_t)width * 3 + 3) & ~(size_t)3, bytes = stride * (size_t)height;
    const size_t maskStride = ((size_t)width + 3) & ~(size_t)3;
    BITMAPINFOHEADER header = *a;
    header.biSize = sizeof header;
    header.biSizeImage = (DWORD)bytes;
    BYTE *src1 = copyBits(a, bytes), *src2 = copyBits(b, bytes), *target = (BYTE*)calloc(1, bytes);
    BYTE* mask = (BYTE*)calloc(maskStride, (size_t)height);
    BYTE* options = (BYTE*)calloc(1, desc.cbOptionData ? desc.cbOptionData : 1);
    if (!src1 || !src2 || !target || !mask || !options) return fail("out of memory", argv[0]);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) mask[(size_t)y * maskStride + x] = (BYTE)(x * 255 / (width > 1 ? width - 1 : 1));

    /* An instance's first parameters, as the manager makes them. */
    BITMAPINFOHEADER h1 = header, h2 = header, ht = header;
    VXAPPLYPARAM p;
    memset(&p, 0, sizeof p);
    p.pTargetHeader = &ht;
    p.pTargetBits = target;
    p.pSrc1Header = &h1;
    p.pSrc1Bits = src1;
    p.pSrc2Header = &h2;
    p.pSrc2Bits = src2;
    p.dwParam0 = desc.dwDefaultParam0;
    p.dwFlags = desc.dwDefaultFlags;
    p.dwParam1 = TXE_NEW_PARAM1;
    p.dwParam2 = TXE_NEW_PARAM2;
    p.fParam1 = TXE_NEW_FPARAM1;
    p.fParam2 = TXE_NEW_FPARAM2;
    p.fProgress = progress;
    p.nTileWidth = width;
    p.nTileHeight = height;
    if (desc.dwEffectFlags & TXE_EF_MASK) {
        p.dwFlags |= TXE_IF_MASK;
        p.pMaskBits = mask;
    }
    if (desc.dwEffectFlags & TXE_EF_OPTIONDATA) {
        if (!defaults) return fail("option data without TxEffectDefaults", argv[1]);
        defaults(options);
        p.pData = options;
    }
    if (render(TXE_CMD_RENDER, &p, 0) < 0) return fail("the render entry fails", argv[1]);
    if (!writeBmp(argv[2], &header, target, bytes)) return fail("cannot be written", argv[2]);
    printf("%s -> %s (%ldx%ld, progress %g)\n", argv[1], argv[2], (long)width, (long)height, progress);
    return 0;
}
