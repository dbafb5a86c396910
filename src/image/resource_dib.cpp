// LoadBitmapA + GetDIBits cost about 0.4 ms a picture under Wine, most of
// vxInit's fixed part.  A 24-bit resource on a true-colour screen comes back
// from that round trip unchanged, so its rows are copied from the resource
// itself; anything else still takes the GDI way, so that every result (the
// DIB, its block size, the errors) stays that of BitmapToDIB.
#include "resource_dib.h"
#include <string.h>
#include "dib.h"

namespace zfc {

namespace {

// Widths and heights InitDIBHeader carries without cutting them.
constexpr LONG kMaxSide = 0x7FFF;

bool screenIsTrueColour() {
    HDC dc = GetDC(nullptr);
    if (!dc) return false;
    const int bits = GetDeviceCaps(dc, BITSPIXEL);   // planes are 1 on every true-colour screen
    ReleaseDC(nullptr, dc);
    return bits >= 24;
}

// The resource's packed DIB and its size, or null.
const void* findPackedBitmap(HMODULE module, UINT id, DWORD* size) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_BITMAP));
    if (!found) return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    *size = SizeofResource(module, found);
    return loaded ? LockResource(loaded) : nullptr;
}

}  // namespace

BITMAPINFOHEADER* CopyPackedDIB24(const void* packed, DWORD size) {
    if (!packed || size < sizeof(BITMAPINFOHEADER)) return nullptr;
    BITMAPINFOHEADER in;
    memcpy(&in, packed, sizeof in);
    if (in.biSize != sizeof in || in.biPlanes != 1 || in.biBitCount != 24 ||
        in.biCompression != BI_RGB || in.biClrUsed != 0 || in.biWidth <= 0 ||
        in.biWidth > kMaxSide || in.biHeight <= 0 || in.biHeight > kMaxSide)
        return nullptr;
    const DWORD width = static_cast<DWORD>(in.biWidth), height = static_cast<DWORD>(in.biHeight);
    const DWORD row = DIBRowBytes(width, 24);
    if ((size - sizeof in) / row < height) return nullptr;   // rows past the resource

    BITMAPINFOHEADER header;
    InitDIBHeader(&header, static_cast<WORD>(width), static_cast<WORD>(height), 24);
    auto* out = static_cast<BITMAPINFOHEADER*>(
        AllocLockedBlock(kBlockFlags, kDIBHeaderSize + header.biSizeImage));
    if (!out) return nullptr;
    *out = header;
    const BYTE* src = static_cast<const BYTE*>(packed) + sizeof in;
    BYTE* dst = DIBBits(out);
    for (DWORD y = 0; y < height; ++y)   // padding stays zero, as GetDIBits leaves it
        memcpy(dst + y * row, src + y * row, width * 3);
    return out;
}

ResourceBitmapReader::ResourceBitmapReader() : trueColourScreen_(screenIsTrueColour()) {}

BITMAPINFOHEADER* ResourceBitmapReader::read(HMODULE module, UINT id, bool* missing) const {
    *missing = false;
    if (trueColourScreen_) {
        DWORD size = 0;
        const void* packed = findPackedBitmap(module, id, &size);
        if (BITMAPINFOHEADER* dib = CopyPackedDIB24(packed, size)) return dib;
    }
    HBITMAP bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(id));
    if (!bitmap) {
        *missing = true;
        return nullptr;
    }
    BITMAPINFOHEADER* dib = BitmapToDIB(bitmap, 24);
    DeleteObject(bitmap);
    return dib;
}

}  // namespace zfc
