// Structure checks of BMP and GIF, run before stb's readers, which read
// zeros past the end of the data instead of failing and take a pixel offset
// inside the headers for a place to read pixels from.
#include "format_checks.h"

namespace svcimage {

// Uncompressed or bit-field BMP: known header and depth, sane size, the
// palette between the headers and the pixels, and every pixel row present
// after the pixel offset.
bool CheckBmp(const BYTE* d, size_t size, Failure& f) {
    constexpr DWORD area = kSvcAreaBmp;
    if (size < 18) return Damaged(f, area, kSvcSiteTruncated, 0);
    const DWORD offset = Le32(d + 10), hsz = Le32(d + 14);
    if (hsz != 12 && hsz != 40 && hsz != 56 && hsz != 108 && hsz != 124)
        return Unsupported(f, area, kSvcSiteHeaderKind, hsz);
    if (14 + hsz > size) return Damaged(f, area, kSvcSiteTruncated, 14);
    long long width, height;
    DWORD bpp, compression = 0, colours = 0;
    if (hsz == 12) {
        width = Le16(d + 18);
        height = Le16(d + 20);
        bpp = Le16(d + 24);
    } else {
        width = int32_t(Le32(d + 18));
        height = int32_t(Le32(d + 22));
        bpp = Le16(d + 28);
        compression = Le32(d + 30);
        colours = Le32(d + 46);
    }
    if (height < 0) height = -height;   // top-down rows
    if (width < 0) return Damaged(f, area, kSvcSiteBadField, 18);
    if (!SizeAllowed(uint64_t(width), uint64_t(height), area, 18, f)) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return Unsupported(f, area, kSvcSiteBitDepth, bpp);
    if (compression == 1 || compression == 2) return Unsupported(f, area, kSvcSiteRunLength, compression);
    if (compression == 4 || compression == 5) return Unsupported(f, area, kSvcSiteEmbedded, compression);
    if (compression != 0 && compression != 3) return Unsupported(f, area, kSvcSiteCompression, compression);
    if (compression == 3 && bpp != 16 && bpp != 32) return Damaged(f, area, kSvcSiteBadField, 30);
    // The headers end after the colour masks that follow a 40-byte header.
    uint64_t headers = 14 + hsz + (hsz == 40 && compression == 3 ? 12 : 0);
    if (headers > size) return Damaged(f, area, kSvcSiteTruncated, 14 + hsz);
    if (bpp <= 8) {
        const uint64_t most = 1u << bpp, entry = hsz == 12 ? 3 : 4;
        const uint64_t entries = colours ? colours : most;
        if (headers + entries * entry > size) return Damaged(f, area, kSvcSitePaletteTooLarge, 46);
        if (entries > most) return Damaged(f, area, kSvcSiteBadField, 46);
        headers += entries * entry;
    }
    if (offset < headers) return Damaged(f, area, kSvcSiteOffsetInHeader, 10);
    const uint64_t row = ((uint64_t(width) * bpp + 31) / 32) * 4;
    if (uint64_t(offset) + row * uint64_t(height) > size) return Damaged(f, area, kSvcSiteTruncated, offset);
    return true;
}

// GIF: header, colour tables and blocks up to the end of the first image's
// data (its zero-length block), which is all the reader decodes.
bool CheckGif(const BYTE* d, size_t size, Failure& f) {
    constexpr DWORD area = kSvcAreaGif;
    if (size < 13) return Damaged(f, area, kSvcSiteTruncated, 0);
    if (!SizeAllowed(Le16(d + 6), Le16(d + 8), area, 6, f)) return false;
    size_t at = 13;
    if (d[10] & 0x80) at += 3u << ((d[10] & 7) + 1);
    if (at > size) return Damaged(f, area, kSvcSiteTruncated, 13);
    // Sub-blocks up to and including the terminator.
    auto skipBlocks = [&]() {
        const size_t start = at;
        while (at < size) {
            BYTE n = d[at++];
            if (n == 0) return true;
            at += n;
        }
        return Damaged(f, area, kSvcSiteTruncated, start);
    };
    while (at < size) {
        const size_t block = at;
        BYTE kind = d[at++];
        if (kind == 0x21) {   // extension: label, then sub-blocks
            if (++at > size) return Damaged(f, area, kSvcSiteTruncated, block);
            if (!skipBlocks()) return false;
        } else if (kind == 0x2C) {   // image: descriptor, local table, code size, data
            if (at + 9 > size) return Damaged(f, area, kSvcSiteTruncated, block);
            const DWORD left = Le16(d + at), top = Le16(d + at + 2);
            const DWORD w = Le16(d + at + 4), h = Le16(d + at + 6);
            if (w == 0 || h == 0 || left + w > Le16(d + 6) || top + h > Le16(d + 8))
                return Damaged(f, area, kSvcSiteBadField, block + 1);
            BYTE packed = d[at + 8];
            at += 9;
            if (packed & 0x80) at += 3u << ((packed & 7) + 1);
            if (!(packed & 0x80) && !(d[10] & 0x80)) return Damaged(f, area, kSvcSiteStructure, block);
            if (++at > size) return Damaged(f, area, kSvcSiteTruncated, block);
            return skipBlocks();
        } else {
            // The trailer before any image, or garbage.
            return Damaged(f, area, kSvcSiteStructure, block);
        }
    }
    return Damaged(f, area, kSvcSiteTruncated, at);
}

}  // namespace svcimage
