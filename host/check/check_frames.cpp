/*
 * Allocates frames with guard bytes before and after the pixels, paints them by formula, and
 * describes in words where two of them differ. The drawing and comparing functions reach a row as
 * bits() plus y times stride(), so y counts rows in memory order, the first being the picture's
 * lowest. The comparisons take their dimensions from one frame and need the other to have the same
 * size and depth. They answer with an empty string when nothing differs.
 */
#include "check_frames.h"
#include <stdio.h>
#include <string.h>

namespace txhost {

namespace {

constexpr BYTE kGuardByte = 0xA7;

std::string pixelText(const BYTE* p, WORD bitCount) {
    char text[32];
    if (bitCount == 8) snprintf(text, sizeof text, "%u", p[0]);
    else snprintf(text, sizeof text, "%u %u %u", p[0], p[1], p[2]);
    return text;
}

}  // namespace

Frame::Frame(LONG width, LONG height, WORD bitCount) {
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biCompression = BI_RGB;
    // Rounds the row up to a multiple of 4 bytes, as a DIB needs: 5 pixels at 24 bits take 15
    // bytes, and (15 + 3) & ~3 gives 16.
    stride_ = ((size_t)width * (bitCount / 8) + 3) & ~(size_t)3;
    header.biSizeImage = (DWORD)(stride_ * (size_t)height);
    // Must come after the header and stride_ are set, because size() is computed from both.
    store_.assign(kGuard + size() + kGuard, kGuardByte);
}

bool Frame::guardsIntact() const {
    const BYTE* end = bits() + size();
    for (size_t i = 0; i < kGuard; ++i)
        if (store_[i] != kGuardByte || end[i] != kGuardByte) return false;
    return true;
}

void Frame::fill(BYTE value) { memset(bits(), value, size()); }
// The byte count is this frame's, so the other frame must hold at least as many.
void Frame::copyFrom(const Frame& other) { memcpy(bits(), other.bits(), size()); }
bool Frame::samePixels(const Frame& other) const { return memcmp(bits(), other.bits(), size()) == 0; }

void DrawPictureA(Frame& f) {
    for (LONG y = 0; y < f.height(); ++y) {
        BYTE* row = f.bits() + (size_t)y * f.stride();
        for (LONG x = 0; x < f.width(); ++x) {
            // Ramps from 0 at the left to 255 at the right: a width of 5 gives 0, 63, 127, 191,
            // 255. The inner choice keeps a frame one pixel wide from dividing by zero.
            row[x * 3 + 0] = (BYTE)(x * 255 / (f.width() > 1 ? f.width() - 1 : 1));
            row[x * 3 + 1] = (BYTE)(y * 255 / (f.height() > 1 ? f.height() - 1 : 1));
            row[x * 3 + 2] = (BYTE)(((x ^ y) & 0x3F) * 2 + 1);   // odd: never equals B's
        }
    }
}

void DrawPictureB(Frame& f) {
    for (LONG y = 0; y < f.height(); ++y) {
        BYTE* row = f.bits() + (size_t)y * f.stride();
        for (LONG x = 0; x < f.width(); ++x) {
            row[x * 3 + 0] = (BYTE)((x * 7 + y * 13) & 0xFF);
            row[x * 3 + 1] = (BYTE)(255 - (x + 2 * y) % 256);
            row[x * 3 + 2] = (BYTE)((((x / 8) + (y / 8)) & 0x3F) * 2 + 128);   // even
        }
    }
}

void DrawPattern(Frame& f) {
    // Runs over size(), so the row padding is patterned as well as the pixels.
    for (size_t i = 0; i < f.size(); ++i) f.bits()[i] = (BYTE)(0x5A ^ (i * 31));
}

// Averages a horizontal and a vertical ramp: 0 at pixel (0, 0), and (255 + 255) / 2 = 255 at the
// opposite corner when both sides exceed one pixel.
void DrawMask(Frame& m) {
    const LONG w = m.width(), h = m.height();
    for (LONG y = 0; y < h; ++y)
        for (LONG x = 0; x < w; ++x)
            m.bits()[(size_t)y * m.stride() + x] =
                (BYTE)((x * 255 / (w > 1 ? w - 1 : 1) + y * 255 / (h > 1 ? h - 1 : 1)) / 2);
}

std::vector<Tile> ManagerTiles(LONG width, LONG height, LONG columns, LONG rows) {
    return zfc::TileGrid(width, height, columns, rows).all();
}

std::string ChangedOutside(const Frame& before, const Frame& after, const Tile& t) {
    const size_t bpp = before.header.biBitCount / 8, stride = before.stride();
    // The tile's byte range within a row, right end excluded: x 2 and width 3 at 24 bits give
    // bytes 6 up to 15.
    const size_t left = (size_t)t.x * bpp, right = (size_t)(t.x + t.width) * bpp;
    for (LONG y = 0; y < before.height(); ++y) {
        const BYTE* a = before.bits() + (size_t)y * stride;
        const BYTE* b = after.bits() + (size_t)y * stride;
        const bool inRows = y >= t.y && y < t.y + t.height;
        for (size_t i = 0; i < stride; ++i) {
            if (inRows && i >= left && i < right) {
                // Lands on the tile's last byte, and the loop's ++i then steps to the first byte
                // after it.
                i = right - 1;
                continue;
            }
            if (a[i] == b[i]) continue;
            char text[160];
            if (i >= (size_t)before.width() * bpp)
                snprintf(text, sizeof text, "row %ld's padding byte %u", (long)y, (unsigned)i);
            else
                snprintf(text, sizeof text, "pixel (%u, %ld)", (unsigned)(i / bpp), (long)y);
            return text;
        }
    }
    return "";
}

// Compares whole pixels in memory order and never looks at the row padding, unlike ChangedOutside.
std::string FirstDifference(const Frame& got, const Frame& expected) {
    const size_t bpp = got.header.biBitCount / 8;
    for (LONG y = 0; y < got.height(); ++y) {
        const BYTE* a = got.bits() + (size_t)y * got.stride();
        const BYTE* b = expected.bits() + (size_t)y * got.stride();
        for (LONG x = 0; x < got.width(); ++x)
            if (memcmp(a + x * bpp, b + x * bpp, bpp) != 0) {
                char text[64];
                snprintf(text, sizeof text, "pixel (%ld, %ld) is ", (long)x, (long)y);
                return text + pixelText(a + x * bpp, got.header.biBitCount) + ", expected " +
                       pixelText(b + x * bpp, got.header.biBitCount) + " (B G R)";
            }
    }
    return "";
}

}  // namespace txhost
