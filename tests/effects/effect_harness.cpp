#include "effect_harness.h"
#include <stdio.h>
#include "test_support.h"

namespace fxtest {

Image::Image(LONG width, LONG height, WORD bitCount, BYTE fill) {
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biCompression = BI_RGB;
    header.biSizeImage = (DWORD)(stride() * (size_t)height);
    bits.assign(stride() * (size_t)height, fill);
}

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

VXAPPLYPARAM MakeBlock(Image& target, Image& a, Image& b, float progress, const Params& params,
                       const Tile& tile) {
    VXAPPLYPARAM p{};
    p.pTargetHeader = &target.header;
    p.pTargetBits = target.bits.data();
    p.pSrc1Header = &a.header;
    p.pSrc1Bits = a.bits.data();
    p.pSrc2Header = &b.header;
    p.pSrc2Bits = b.bits.data();
    p.dwParam0 = params.dwParam0;
    p.dwParam1 = 0xFF00;   // an instance's default
    p.dwParam2 = params.dwParam2;
    p.fParam1 = p.fParam2 = 0.5f;
    p.fProgress = progress;
    p.nTileX = tile.x;
    p.nTileY = tile.y;
    p.nTileWidth = tile.width;
    p.nTileHeight = tile.height;
    return p;
}

int RenderTiled(const Module& m, Image& target, Image& a, Image& b, float progress,
                const Params& params, int columns, int rows) {
    const float cw = (float)target.width() / columns, rh = (float)target.height() / rows;
    for (int i = 1; i <= columns; ++i)
        for (int j = 1; j <= rows; ++j) {
            LONG x0 = (LONG)((i - 1) * cw + 0.5f), x1 = (LONG)(i * cw + 0.5f);
            LONG y0 = (LONG)((j - 1) * rh + 0.5f), y1 = (LONG)(j * rh + 0.5f);
            VXAPPLYPARAM p = MakeBlock(target, a, b, progress, params, {x0, y0, x1 - x0, y1 - y0});
            int r = m.render(TXE_CMD_RENDER, &p);
            if (r < 0) return r;
        }
    return 1;
}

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
