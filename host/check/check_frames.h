// Frames for driving a render entry: 24-bit bottom-up packed DIBs between
// guard bytes, the two test pictures and the mask, the manager's division of
// a frame into tiles, and comparisons that name the first pixel that differs.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "render/tiles.h"

namespace txhost {

class Frame {
public:
    // bitCount 24 (pictures) or 8 (a mask: one byte per pixel, rows padded).
    Frame(LONG width, LONG height, WORD bitCount = 24);
    BITMAPINFOHEADER header{};
    BYTE* bits() { return store_.data() + kGuard; }
    const BYTE* bits() const { return store_.data() + kGuard; }
    size_t stride() const { return stride_; }
    size_t size() const { return stride_ * (size_t)header.biHeight; }
    LONG width() const { return header.biWidth; }
    LONG height() const { return header.biHeight; }
    bool guardsIntact() const;
    void fill(BYTE value);
    void copyFrom(const Frame& other);   // pixels only; same size
    bool samePixels(const Frame& other) const;

    static constexpr size_t kGuard = 4096;

private:
    size_t stride_;
    std::vector<BYTE> store_;
};

// Test pictures: every pixel differs from its neighbours and between the
// two pictures, so that a misplaced tile or an inexact end shows.
void DrawPictureA(Frame& f);
void DrawPictureB(Frame& f);
void DrawPattern(Frame& f);   // what the target holds before a render
void DrawMask(Frame& mask);   // 8-bit diagonal ramp

using Tile = zfc::TileRect;

// The tiles the manager makes of a width × height frame for `columns` ×
// `rows`: the manager's own layout (columns outer, at least 10 pixels each
// way unless the count is 1).
std::vector<Tile> ManagerTiles(LONG width, LONG height, LONG columns, LONG rows);

// "" when `after` equals `before` outside `tile` (the row padding counts as
// outside), else where and how it differs.
std::string ChangedOutside(const Frame& before, const Frame& after, const Tile& tile);

// "" when equal, else "pixel (x, y) is B G R ..., expected B G R ...".
std::string FirstDifference(const Frame& got, const Frame& expected);

}  // namespace txhost
