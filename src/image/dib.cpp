// DIB headers, row rules, bitmap capture and the grey conversion.
#include "dib.h"
#include "image_state.h"
#include <string.h>
#include "library/services.h"
#include "zfcfw.h"

namespace zfc {

namespace {

namespace sites = site::image;

// The three 256-entry tables of the BT.601 luma weights in 1/256 units.
bool buildLuminanceTables() {
    // A throwing allocation never reaches the assignment, so pLuminance stays null and a later
    // conversion tries again.
    try {
        g_image.pLuminance = static_cast<BYTE*>(AfxAlloc(768));
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    // Each product is rounded by adding 128 before the shift. The entries for 255 are 76, 149 and
    // 29, so a sum of three is at most 254 and fits a byte.
    for (int i = 0; i < 256; ++i) {
        g_image.pLuminance[i] = static_cast<BYTE>((76 * i + 128) >> 8);
        g_image.pLuminance[256 + i] = static_cast<BYTE>((150 * i + 128) >> 8);
        g_image.pLuminance[512 + i] = static_cast<BYTE>((29 * i + 128) >> 8);
    }
    return true;
}

// Borrows the screen DC with the stock palette realised; gives both back.
class ScreenDC {
public:
    ScreenDC() : dc_(GetDC(nullptr)), old_(nullptr) {
        if (!dc_) return;
        old_ = SelectPalette(dc_, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        RealizePalette(dc_);
    }
    // Undoes the constructor in reverse: the old palette goes back in before the DC is released.
    ~ScreenDC() {
        if (!dc_) return;
        if (old_) SelectPalette(dc_, old_, FALSE);
        ReleaseDC(nullptr, dc_);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC get() const { return dc_; }
private:
    HDC dc_;
    HPALETTE old_;
};

// A positive request wins. Otherwise the depth becomes 8 or 24 for the usual bitmaps: 4 bits give
// 8, 16 and 32 give 24, while 8 and 24 stay.
WORD chooseDepth(WORD bitmapDepth, int requested) {
    if (requested > 0) return static_cast<WORD>(requested);
    if (bitmapDepth < 8) return 8;
    if (bitmapDepth == 16 || bitmapDepth == 32) return 24;
    return bitmapDepth;
}

// Requested depths the block layout can hold: no colour table is kept
// except at 8 bits, so 1 and 4 bits would have their table written over
// the end of a small block.
bool depthSupported(int requested) {
    return requested <= 0 || requested == 8 || requested == 16 || requested == 24 ||
           requested == 32;
}

// Widest 24-bit source whose row length 3 * width + 3 still fits 16 bits.
constexpr LONG kGrayMaxWidth = 21844;

}  // namespace

void InitDIBHeader(BITMAPINFOHEADER* h, WORD width, WORD height, WORD bitCount) {
    memset(h, 0, sizeof *h);
    h->biSize = kDIBHeaderSize;
    h->biPlanes = 1;
    h->biWidth = width;
    h->biHeight = height;
    h->biBitCount = bitCount;
    if (bitCount == 8) h->biClrUsed = 256;
    if (width && height && bitCount) h->biSizeImage = DIBRowBytes(width, bitCount) * height;
}

// Rounds a row up to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes, and (15 + 3) &
// ~3 gives 16.
DWORD DIBRowBytes(DWORD width, DWORD bitCount) {
    return ((width * bitCount) / 8 + 3) & ~3u;
}

// In a 24-bit header, a biClrImportant other than 0 or 1 is taken as the address of pixels held
// elsewhere. Otherwise the pixels follow the header and, at 8 bits, a table of biClrUsed entries,
// so that count must be set before calling this.
BYTE* DIBBits(const BITMAPINFOHEADER* h) {
    if (h->biBitCount == 24 && h->biClrImportant != 0 && h->biClrImportant != 1)
        return reinterpret_cast<BYTE*>(static_cast<UINT_PTR>(h->biClrImportant));
    DWORD table = h->biBitCount == 8 ? h->biClrUsed * 4 : 0;
    return reinterpret_cast<BYTE*>(const_cast<BITMAPINFOHEADER*>(h)) + h->biSize + table;
}

// Works in two passes: GetDIBits first completes the header without pixels, then the block is
// resized to the final size and the pixels are read into it. The caller owns the returned block;
// every failure is reported and gives null.
BITMAPINFOHEADER* BitmapToDIB(HBITMAP bitmap, int bitCount) {
    if (!bitmap || !depthSupported(bitCount)) {
        ReportError(kErrBadCall, kFlagNone, kAreaImage, sites::kNoBitmapHandle);
        return nullptr;
    }
    BITMAP bm = {};
    GetObjectA(bitmap, sizeof bm, &bm);
    // The depth is not settled yet, so the first block has room for a full colour table.
    auto* h = static_cast<BITMAPINFOHEADER*>(AllocLockedBlock(kBlockFlags, kDIBHeaderAndTable));
    if (!h) {
        ReportError(kErrNoMemory, kFlagNone, kAreaImage, sites::kHeaderBlock);
        return nullptr;
    }
    InitDIBHeader(h, static_cast<WORD>(bm.bmWidth), static_cast<WORD>(bm.bmHeight),
                  static_cast<WORD>(bm.bmPlanes * bm.bmBitsPixel));
    // InitDIBHeader saw the bitmap's own depth; a 4-bit bitmap raised to 8 bits still has
    // biClrUsed 0 here.
    h->biBitCount = chooseDepth(h->biBitCount, bitCount);
    if (h->biBitCount == 8) h->biClrUsed = 256;

    ScreenDC screen;
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(h);
    GetDIBits(screen.get(), bitmap, 0, h->biHeight, nullptr, info, DIB_RGB_COLORS);
    // A count of 0 stands for a full table in a DIB header, but DIBBits multiplies by it and would
    // place the pixels on top of the table.
    if (h->biBitCount == 8 && h->biClrUsed == 0) h->biClrUsed = 256;
    h->biSizeImage = DIBRowBytes(h->biWidth, h->biBitCount) * h->biHeight;

    // Only 8-bit blocks keep the table space; at other depths the pixels start right behind the
    // header.
    DWORD full = (h->biBitCount == 8 ? kDIBHeaderAndTable : kDIBHeaderSize) + h->biSizeImage;
    auto* grown = static_cast<BITMAPINFOHEADER*>(ReAllocLockedBlock(h, full, kBlockFlags));
    if (!grown) {
        ReportError(kErrNoMemory, kFlagNone, kAreaImage, sites::kResizeBlock);
        FreeLockedBlock(h);
        return nullptr;
    }
    // The block may have moved, so both pointers are taken anew before the pixels are read.
    h = grown;
    info = reinterpret_cast<BITMAPINFO*>(h);
    if (!GetDIBits(screen.get(), bitmap, 0, h->biHeight, DIBBits(h), info, DIB_RGB_COLORS)) {
        ReportError(kErrNoMemory, kFlagNone, kAreaImage, sites::kReadBits);
        FreeLockedBlock(h);
        return nullptr;
    }
    if (h->biBitCount == 8 && h->biClrUsed == 0) h->biClrUsed = 256;
    return h;
}

// Returns the new block and also stores it in *out, which is left untouched on failure. The source
// is only read and stays with the caller.
BITMAPINFOHEADER* DIBToGray8(const BITMAPINFOHEADER* src, BITMAPINFOHEADER** out) {
    // Besides a depth other than 24, refuse what the 16-bit row arithmetic
    // cannot describe (too wide) and top-down or empty sources: their rows
    // would be walked past the blocks.
    if (src->biBitCount != 24 || src->biWidth <= 0 || src->biWidth > kGrayMaxWidth ||
        src->biHeight <= 0) {
        ReportError(kErrNoMemory, kFlagNone, kAreaImage, sites::kGraySource);
        return nullptr;
    }
    const WORD width = static_cast<WORD>(src->biWidth);
    const WORD srcRow = static_cast<WORD>(DIBRowBytes(width, 24));
    const WORD dstRow = static_cast<WORD>(DIBRowBytes(width, 8));
    const DWORD height = static_cast<DWORD>(src->biHeight);
    // Computed in 64 bits so that a tall image cannot wrap round to a small allocation; a total
    // beyond 32 bits is handled like a failed allocation.
    const ULONGLONG total = static_cast<ULONGLONG>(height) * dstRow + kDIBHeaderAndTable;
    auto* dst = total > 0xFFFFFFFFull
                    ? nullptr
                    : static_cast<BITMAPINFOHEADER*>(AllocLockedBlock(kBlockFlags, static_cast<DWORD>(total)));
    if (!dst) {
        ReportError(kErrNoMemory, kFlagNone, kAreaImage, sites::kGrayBlock);
        return nullptr;
    }
    *dst = *src;
    // Must be set before DIBBits(dst): the copied biClrImportant may hold the address of the
    // source's pixels, which DIBBits follows only at 24 bits.
    dst->biBitCount = 8;
    dst->biSizeImage = height * dstRow;
    dst->biClrUsed = 256;
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(dst) + kDIBHeaderSize);
    for (int i = 0; i < 256; ++i)
        table[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    // The tables are built by the first conversion that needs them and shared by later ones.
    if (!g_image.pLuminance && !buildLuminanceTables()) {
        ReportError(kErrNoMemory, kFlagMarked, kAreaImage, sites::kLuminance);
        FreeLockedBlock(dst);
        return nullptr;
    }
    const BYTE* red = g_image.pLuminance;
    const BYTE* green = g_image.pLuminance + 256;
    const BYTE* blue = g_image.pLuminance + 512;
    const BYTE* s = DIBBits(src);
    BYTE* d = DIBBits(dst);
    for (DWORD y = 0; y < height; ++y, s += srcRow, d += dstRow) {
        const BYTE* p = s;
        // Pixels are stored blue, green, red, so p[2] indexes the red table: pure red gives 76 + 0
        // + 0 = 76.
        for (WORD x = 0; x < width; ++x, p += 3) {
            // Equal bytes keep their exact value: the tables would give 254 for white.
            d[x] = (p[0] == p[1] && p[1] == p[2])
                       ? p[0]
                       : static_cast<BYTE>(red[p[2]] + green[p[1]] + blue[p[0]]);
        }
    }
    *out = dst;
    return dst;
}

// Clearing the pointer makes a repeated call harmless and lets the next conversion rebuild the
// tables.
void ReleaseLuminanceTables() {
    if (g_image.pLuminance) AfxFree(g_image.pLuminance);
    g_image.pLuminance = nullptr;
}

// Drops the pointer without freeing the block; the next conversion then allocates new tables.
void ForgetLuminanceTables() { g_image.pLuminance = nullptr; }

}  // namespace zfc
