// Drives a transition module's entries directly, the way the manager's
// render path will: images as packed 24-bit DIBs, one VXAPPLYPARAM per tile.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "packed_dib.h"
#include "render/tiles.h"
#include "zfctxmodule.h"

namespace fxtest {

// A bottom-up packed 24-bit image (or another depth, for the checks) with
// its row padding; the padding is filled with a sentinel so overruns show.
struct Image : zfctest::PackedDib {
    Image(LONG width, LONG height, WORD bitCount = 24, BYTE fill = 0xEE);
    LONG width() const { return header.biWidth; }
    LONG height() const { return header.biHeight; }
    BYTE* at(LONG x, LONG y) { return &bits[(size_t)y * stride() + (size_t)x * 3]; }
    const BYTE* at(LONG x, LONG y) const { return &bits[(size_t)y * stride() + (size_t)x * 3]; }
};

// Source images with a varied pattern that includes the extreme values 0
// and 255 in every channel (so a divide-by-256 blend would show at the ends).
Image PatternA(LONG width, LONG height);
Image PatternB(LONG width, LONG height);
Image Solid(LONG width, LONG height, BYTE value);

// A shipped module loaded from the test's EFFECTS folder.
class Module {
public:
    explicit Module(const std::string& fileName);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    bool loaded() const { return module_ && info_ && render_; }
    HMODULE handle() const { return module_; }
    int info(EFFDESC* d) const { return info_(d); }
    int render(int command, void* block) const { return render_(command, block, 0); }
private:
    HMODULE module_ = nullptr;
    TXE_INFO_ENTRY info_ = nullptr;
    TXE_RENDER_ENTRY render_ = nullptr;
};

// The instance parameters a render block carries; the defaults are a new
// instance's (dwParam1 0xFF00, fParam1 = fParam2 = 0.5).
struct Params {
    DWORD dwParam0 = 0;
    DWORD dwParam2 = TXE_NEW_PARAM2;
    DWORD dwParam1 = TXE_NEW_PARAM1;
    float fParam1 = TXE_NEW_FPARAM1;
    float fParam2 = TXE_NEW_FPARAM2;
};

// "dwParam0 3, dwParam1 ..., ..." for failure messages.
std::string Describe(const Params& p);

using Tile = zfc::TileRect;

// A block for one tile of target <- (a, b) at `progress`.  `mask` (8-bit
// rows of the target's size) goes to pMaskBits and sets flag 0x04.
VXAPPLYPARAM MakeBlock(Image& target, Image& a, Image& b, float progress, const Params& params,
                       const Tile& tile, const BYTE* mask = nullptr);

// The tiles of a columns x rows grid: the manager's own layout.
std::vector<Tile> TileGrid(LONG width, LONG height, int columns, int rows);

// Renders the whole frame in columns x rows tiles, laid out as the manager
// lays them out (columns outer, rounded float extents).  Returns the first
// negative result, else 1.
int RenderTiled(const Module& m, Image& target, Image& a, Image& b, float progress,
                const Params& params, int columns, int rows, const BYTE* mask = nullptr);

// An 8-bit mask of the frame's size (rows padded to 4): a diagonal ramp with
// a ripple, so every grey level and both ends occur.
std::vector<BYTE> TestMask(LONG width, LONG height);

// 24-bit BMP files (bottom-up, 54-byte header).  Read: false when the file
// is missing or not such a BMP.
bool ReadBmp24(const std::string& path, Image& image);
bool WriteBmp24(const std::string& path, const Image& image);

// Pixel bytes only (no padding) compared; the first differing pixel in `where`.
bool SamePixels(const Image& x, const Image& y, std::string* where = nullptr);

}  // namespace fxtest
