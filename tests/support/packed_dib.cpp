/*
 * Sizes the pixel buffer from the header just filled in, with a negative height counting as that
 * many rows.
 */
#include "packed_dib.h"

namespace zfctest {

PackedDib::PackedDib(LONG width, LONG height, WORD bitCount, BYTE fill) {
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    LONG rows = height < 0 ? -height : height;
    bits.assign(stride() * (rows > 0 ? rows : 1), fill);
}

size_t PackedDib::stride() const {
    LONG w = header.biWidth > 0 ? header.biWidth : 1;
    // 7 pixels at 24 bits take 21 bytes; 21 + 3 = 24, which the mask leaves at 24.
    return (static_cast<size_t>(w) * header.biBitCount / 8 + 3) & ~static_cast<size_t>(3);
}

}  // namespace zfctest
