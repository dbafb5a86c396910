// The image the render and effect tests hand over: a BITMAPINFOHEADER and
// its bottom-up rows, each padded to 4 bytes.
#pragma once
#include <windows.h>
#include <stddef.h>
#include <vector>

namespace zfctest {

struct PackedDib {
    BITMAPINFOHEADER header{};
    std::vector<BYTE> bits;

    // Every byte, padding included, is `fill`.  A width or height of 0 or
    // less still gets rows of one pixel, so a test can spoil the header of
    // an image it renders without its rows going away.
    PackedDib(LONG width, LONG height, WORD bitCount, BYTE fill);
    size_t stride() const;
};

}  // namespace zfctest
