// Completeness checks run before stb's readers, which read zeros past the
// end of the data instead of failing.  Each walks only the structure the
// reader will depend on, bounded by the data's size.
#include "image_record.h"
#include <stdint.h>
#include <string.h>

namespace svcimage {

namespace {

DWORD Le16(const BYTE* p) { return p[0] | (DWORD(p[1]) << 8); }
DWORD Le32(const BYTE* p) { return Le16(p) | (Le16(p + 2) << 16); }
DWORD Be16(const BYTE* p) { return (DWORD(p[0]) << 8) | p[1]; }

}  // namespace

// Uncompressed or bit-field BMP: header, known depth, sane size, and every
// pixel row present after the pixel offset.  Run-length BMPs are refused.
bool BmpComplete(const BYTE* d, size_t size) {
    if (size < 26 || d[0] != 'B' || d[1] != 'M') return false;
    const DWORD offset = Le32(d + 10), hsz = Le32(d + 14);
    int64_t width, height;
    DWORD bpp, compression = 0;
    if (hsz == 12) {
        width = Le16(d + 18);
        height = Le16(d + 20);
        bpp = Le16(d + 24);
    } else {
        if (hsz < 40 || size < 14 + 40) return false;
        width = int32_t(Le32(d + 18));
        height = int32_t(Le32(d + 22));
        bpp = Le16(d + 28);
        compression = Le32(d + 30);
    }
    if (height < 0) height = -height;   // top-down rows
    if (width <= 0 || height <= 0 || width > kSvcMaxImageSide || height > kSvcMaxImageSide ||
        !SvcImageSizeValid(DWORD(width), DWORD(height)))
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    if (compression != 0 && compression != 3 && compression != 6) return false;
    const uint64_t row = ((uint64_t(width) * bpp + 31) / 32) * 4;
    return uint64_t(offset) + row * uint64_t(height) <= size;
}

// GIF: header, colour tables and blocks up to the end of the first image's
// data (its zero-length block), which is all the reader decodes.
bool GifComplete(const BYTE* d, size_t size) {
    if (size < 13 || (memcmp(d, "GIF87a", 6) != 0 && memcmp(d, "GIF89a", 6) != 0)) return false;
    size_t at = 13;
    if (d[10] & 0x80) at += 3u << ((d[10] & 7) + 1);
    auto skipBlocks = [&]() {   // sub-blocks up to and including the terminator
        while (at < size) {
            BYTE n = d[at++];
            if (n == 0) return true;
            at += n;
        }
        return false;
    };
    while (at < size) {
        BYTE kind = d[at++];
        if (kind == 0x21) {   // extension: label, then sub-blocks
            if (++at > size || !skipBlocks()) return false;
        } else if (kind == 0x2C) {   // image: descriptor, local table, code size, data
            if (at + 9 > size) return false;
            BYTE packed = d[at + 8];
            at += 9;
            if (packed & 0x80) at += 3u << ((packed & 7) + 1);
            if (++at > size) return false;
            return skipBlocks();
        } else {
            return false;   // the trailer before any image, or garbage
        }
    }
    return false;
}

// JPEG: marker segments by their lengths, entropy-coded data up to the next
// marker, until the end-of-image marker.  Thumbnails sit inside APPn
// segments and are skipped with them, so their own end marker is not taken.
bool JpegComplete(const BYTE* d, size_t size) {
    if (size < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
    size_t at = 2;
    bool scan = false;   // inside entropy-coded data
    while (at + 1 < size) {
        if (scan) {
            if (d[at] != 0xFF) { ++at; continue; }
            BYTE m = d[at + 1];
            if (m == 0x00 || (m >= 0xD0 && m <= 0xD7) || m == 0xFF) { ++at; continue; }
            scan = false;
        }
        if (d[at] != 0xFF) return false;
        BYTE m = d[at + 1];
        if (m == 0xFF) { ++at; continue; }   // fill byte
        at += 2;
        if (m == 0xD9) return true;
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;   // markers without a length
        if (at + 2 > size) return false;
        DWORD length = Be16(d + at);
        if (length < 2) return false;
        at += length;
        if (m == 0xDA) scan = true;
    }
    return false;
}

}  // namespace svcimage
