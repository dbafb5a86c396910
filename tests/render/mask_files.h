// Mask image files written by the tests: grey pictures in the formats users
// point mask transitions at (PGM 8 and 16 bits, binary and text), BMP and
// PNG.  Rows are given top row first, as the files store them (BMP files
// are written bottom-up, as the format wants).
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace masktest {

struct GreyPicture {
    LONG width, height;
    std::vector<BYTE> pixels;   // width x height, top row first
    BYTE at(LONG x, LONG row) const { return pixels[static_cast<size_t>(row) * width + x]; }
};

// value(x, row) = round((255 x / (w - 1) + 255 row / (h - 1)) / 2): linear in
// both directions, so any resampler that interpolates reproduces it.
GreyPicture Ramp(LONG width, LONG height);

std::string PgmBinary8(const GreyPicture& p);
std::string PgmBinary16(const GreyPicture& p);   // samples value x 257
std::string PgmText(const GreyPicture& p);
std::string Bmp24(const GreyPicture& p);          // R = G = B
std::string PngGrey8(const GreyPicture& p);      // stored (uncompressed) deflate blocks
std::string TiffGrey16(const GreyPicture& p, bool bigEndian);   // samples value x 257

}  // namespace masktest
