/*
 * Builds synthetic 24-bit images, loads an effect module and calls its exported entries, then
 * compares or stores the resulting pixels. A typical test makes two sources and a target, checks
 * that the module loaded, and renders either one block or a whole grid of tiles into the target.
 * Sources, target and mask stay owned by the caller throughout. The BMP routines carry the same
 * in-memory row layout to and from disk, so a rendered frame can be checked against a stored one.
 */
#include "effect_harness.h"
#include <stdio.h>
#include <string.h>
#include "test_support.h"

namespace fxtest {

Image::Image(LONG width, LONG height, WORD bitCount, BYTE fill) : PackedDib(width, height, bitCount, fill) {
    header.biCompression = BI_RGB;
    header.biSizeImage = (DWORD)(stride() * (size_t)height);
}

// The sum wraps modulo 256 before any inversion: with factors 37, 11 and 71, pixel (2, 1) channel
// 1 gives 74 + 11 + 71 = 156, or 99 inverted. Both dimensions must be at least 1, because pixel
// (0, 0) is written unconditionally.
static Image pattern(LONG width, LONG height, int kx, int ky, int kc, bool invert) {
    Image im(width, height);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                int v = (x * kx + y * ky + c * kc) & 255;
                im.at(x, y)[c] = (BYTE)(invert ? 255 - v : v);
            }
    // The extremes, where a blend that divides by 256 without rounding
    // comes out one short.
    im.at(0, 0)[0] = im.at(0, 0)[1] = im.at(0, 0)[2] = invert ? 0 : 255;
    // In a one-pixel-wide image this write would land in the row padding and beyond it.
    if (width > 1) im.at(1, 0)[0] = im.at(1, 0)[1] = im.at(1, 0)[2] = invert ? 255 : 0;
    return im;
}

Image PatternA(LONG width, LONG height) { return pattern(width, height, 37, 11, 71, false); }
Image PatternB(LONG width, LONG height) { return pattern(width, height, 13, 29, 5, true); }

Image Solid(LONG width, LONG height, BYTE value) {
    Image im(width, height);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            im.at(x, y)[0] = im.at(x, y)[1] = im.at(x, y)[2] = value;
    return im;
}

// A failed load leaves all three members null, and a missing export leaves its pointer null. Check
// loaded() first, since info() and render() call through their pointers unchecked.
Module::Module(const std::string& fileName) {
    std::string path = zfctest::ProgramFolder() + "EFFECTS\\" + fileName;
    module_ = LoadLibraryA(path.c_str());
    if (!module_) return;
    info_ = reinterpret_cast<TXE_INFO_ENTRY>(
        reinterpret_cast<void*>(GetProcAddress(module_, "TxEffectInfo")));
    render_ = reinterpret_cast<TXE_RENDER_ENTRY>(
        reinterpret_cast<void*>(GetProcAddress(module_, "TxEffectRender")));
}

Module::~Module() {
    if (module_) FreeLibrary(module_);
}

std::string Describe(const Params& p) {
    char text[128];
    snprintf(text, sizeof text, "dwParam0 %lu, dwParam1 0x%lX, dwParam2 %lu, fParam1 %g, fParam2 %g",
             p.dwParam0, p.dwParam1, p.dwParam2, p.fParam1, p.fParam2);
    return text;
}

VXAPPLYPARAM MakeBlock(Image& target, Image& a, Image& b, float progress, const Params& params,
                       const Tile& tile, const BYTE* mask) {
    // Zeroing the block first means that without a mask pMaskBits stays null and its flag is not
    // added here.
    VXAPPLYPARAM p{};
    zfc::PlaceImages(p, &target.header, target.bits.data(), &a.header, a.bits.data(), &b.header, b.bits.data());
    p.dwParam0 = params.dwParam0;
    p.dwParam1 = params.dwParam1;
    p.dwParam2 = params.dwParam2;
    p.fParam1 = params.fParam1;
    p.fParam2 = params.fParam2;
    if (mask) {
        // The block borrows the mask, so the caller must keep it alive until rendering is done.
        p.pMaskBits = const_cast<BYTE*>(mask);
        p.dwFlags |= TXE_IF_MASK;
    }
    p.fProgress = progress;
    zfc::PlaceTile(p, tile);
    return p;
}

std::vector<Tile> TileGrid(LONG width, LONG height, int columns, int rows) {
    return zfc::TileGrid(width, height, columns, rows).all();
}

int RenderTiled(const Module& m, Image& target, Image& a, Image& b, float progress,
                const Params& params, int columns, int rows, const BYTE* mask) {
    for (const Tile& tile : TileGrid(target.width(), target.height(), columns, rows)) {
        VXAPPLYPARAM p = MakeBlock(target, a, b, progress, params, tile, mask);
        int r = m.render(TXE_CMD_RENDER, &p);
        // Tiles rendered before a failure remain in the target.
        if (r < 0) return r;
    }
    return 1;
}

std::vector<BYTE> TestMask(LONG width, LONG height) {
    const size_t stride = ((size_t)width + 3) & ~(size_t)3;
    std::vector<BYTE> mask(stride * (size_t)height, 0);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) {
            // For width 13, pixel (12, 4) gives 255 + 12 + 4 = 271, which wraps to 15. The divisor
            // falls back to 1 for a single column, avoiding division by zero.
            long v = (long)(x * 255 / (width > 1 ? width - 1 : 1) + y * 3 + (x * 7 % 5)) % 256;
            mask[(size_t)y * stride + (size_t)x] = (BYTE)v;
        }
    mask[0] = 0;
    if (width > 1) mask[1] = 255;
    return mask;
}

bool ReadBmp24(const std::string& path, Image& image) {
    std::vector<unsigned char> file = zfctest::ReadBytes(path);
    // The size test comes first so that the fixed header reads below stay inside the buffer.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return false;
    BITMAPINFOHEADER h;
    memcpy(&h, &file[14], sizeof h);
    DWORD offset;
    memcpy(&offset, &file[10], sizeof offset);
    if (h.biBitCount != 24 || h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > 4096 ||
        h.biHeight > 4096)
        return false;
    Image im(h.biWidth, h.biHeight);
    // Testing the offset first keeps the unsigned subtraction from wrapping. The caller's image is
    // replaced only after this passes, so a failed read leaves it unchanged.
    if (offset > file.size() || file.size() - offset < im.bits.size()) return false;
    memcpy(im.bits.data(), &file[offset], im.bits.size());
    image = std::move(im);
    return true;
}

bool WriteBmp24(const std::string& path, const Image& image) {
    std::vector<unsigned char> file(54 + image.bits.size(), 0);
    const DWORD size = (DWORD)file.size(), offset = 54;
    file[0] = 'B';
    file[1] = 'M';
    memcpy(&file[2], &size, 4);
    memcpy(&file[10], &offset, 4);
    BITMAPINFOHEADER h = image.header;
    h.biXPelsPerMeter = h.biYPelsPerMeter = 2835;
    memcpy(&file[14], &h, sizeof h);
    memcpy(&file[54], image.bits.data(), image.bits.size());
    return zfctest::WriteBytes(path, file.data(), file.size());
}

// Differing sizes return false without touching the where string, so a caller printing it gets no
// explanation in that case.
bool SamePixels(const Image& x, const Image& y, std::string* where) {
    if (x.width() != y.width() || x.height() != y.height()) return false;
    for (LONG row = 0; row < x.height(); ++row)
        for (LONG col = 0; col < x.width(); ++col)
            for (int c = 0; c < 3; ++c)
                if (x.at(col, row)[c] != y.at(col, row)[c]) {
                    if (where) {
                        char text[96];
                        snprintf(text, sizeof text, "pixel (%ld, %ld) channel %d: %u vs %u", col, row,
                                 c, x.at(col, row)[c], y.at(col, row)[c]);
                        *where = text;
                    }
                    return false;
                }
    return true;
}

}  // namespace fxtest
