// TIFF structure: the header, the first directory, its value arrays, and
// the strips (or tiles) of the first image, each inside the file, past the
// header and the directory, and not empty.  The system's imaging component
// decodes what passes; the layout names the variant it may refuse.
#include "format_checks.h"

namespace svcimage {

namespace {

constexpr DWORD area = kSvcAreaTiff;

// Neither read checks bounds, so a caller must first prove that at plus 2 or 4 bytes lies inside
// size. CheckTiff does this for the header, the directory and each value array before reading
// them.
struct Reader {
    const BYTE* d;
    size_t size;
    bool be;
    DWORD u16(size_t at) const { return be ? Be16(d + at) : Le16(d + at); }
    DWORD u32(size_t at) const { return be ? Be32(d + at) : Le32(d + at); }
};

// Returns 0 for a type code it does not know, which makes CheckTiff skip the entry.
DWORD TypeBytes(DWORD type) {
    switch (type) {
        case 1: case 2: case 6: case 7: return 1;
        case 3: case 8: return 2;
        case 4: case 9: case 11: case 13: return 4;
        case 5: case 10: case 12: return 8;
        default: return 0;
    }
}

// One directory entry's values (SHORT or LONG), where they lie.
struct Values {
    bool present = false;
    DWORD type = 0, count = 0;
    size_t at = 0;   // first value's byte
    // Treats everything but type 3 as 4 bytes wide, so only entries of type 3 or 4 may be stored
    // here, and i must stay below count.
    DWORD get(const Reader& r, DWORD i) const {
        return type == 3 ? r.u16(at + 2 * size_t(i)) : r.u32(at + 4 * size_t(i));
    }
};

enum Tag : DWORD {
    kWidth = 256, kHeight = 257, kBits = 258, kCompression = 259, kPhotometric = 262,
    kStripOffsets = 273, kSamples = 277, kRowsPerStrip = 278, kStripBytes = 279, kPlanar = 284,
    kTileWidth = 322, kTileLength = 323, kTileOffsets = 324, kTileBytes = 325,
};

// The order fixes each tag's slot in CheckTiff's v array. A tag looked up there must be listed
// here, or TagIndex gives -1 and the lookup falls outside the array.
constexpr DWORD kTags[] = {kWidth, kHeight, kBits, kCompression, kPhotometric, kStripOffsets, kSamples,
                           kRowsPerStrip, kStripBytes, kPlanar, kTileWidth, kTileLength, kTileOffsets, kTileBytes};
constexpr int kTagCount = sizeof kTags / sizeof kTags[0];

int TagIndex(DWORD tag) {
    for (int i = 0; i < kTagCount; ++i)
        if (kTags[i] == tag) return i;
    return -1;
}

}  // namespace

bool CheckTiff(const BYTE* d, size_t size, TiffLayout& layout, Failure& f) {
    if (size < 8) return Damaged(f, area, kSvcSiteTruncated, 0);
    // One letter is enough, as only files starting with II or MM are sent here.
    Reader r{d, size, d[0] == 'M'};
    layout.bigEndian = r.be;
    if (r.u16(2) == 43) return Unsupported(f, area, kSvcSiteHeaderKind, 43);   // BigTIFF
    const DWORD ifd = r.u32(4);
    if (ifd < 8) return Damaged(f, area, kSvcSiteOffsetInHeader, 4);
    if (uint64_t(ifd) + 2 > size) return Damaged(f, area, kSvcSiteOutsideFile, 4);
    const DWORD entries = r.u16(ifd);
    // Entry count, 12 bytes an entry, then the 4-byte link to the next directory. With ifd 8 and 8
    // entries this is 8 + 2 + 96 + 4 = 110, the first byte free for data.
    const uint64_t ifdEnd = uint64_t(ifd) + 2 + 12 * uint64_t(entries) + 4;
    if (entries == 0) return Damaged(f, area, kSvcSiteStructure, ifd);
    if (ifdEnd > size) return Damaged(f, area, kSvcSiteTruncated, ifd);
    // Data placed inside the header or the first directory.
    auto inHeaders = [&](uint64_t at, uint64_t bytes) { return at < 8 || (at < ifdEnd && at + bytes > ifd); };

    Values v[kTagCount];
    for (DWORD e = 0; e < entries; ++e) {
        const size_t entry = ifd + 2 + 12 * size_t(e);
        const int index = TagIndex(r.u16(entry));
        const DWORD type = r.u16(entry + 2), count = r.u32(entry + 4), bytes = TypeBytes(type);
        if (index < 0 || bytes == 0) continue;   // tags the check does not need
        if (type != 3 && type != 4) return Damaged(f, area, kSvcSiteBadField, entry);
        const uint64_t total = uint64_t(count) * bytes;
        // Values of up to 4 bytes in total sit in the entry itself; longer ones are replaced by
        // their offset. Two SHORTs (4 bytes) are read in place, three (6 bytes) through the
        // offset.
        size_t at = entry + 8;
        if (total > 4) {
            at = r.u32(entry + 8);
            if (uint64_t(at) + total > size) return Damaged(f, area, kSvcSiteOutsideFile, entry + 8);
            if (inHeaders(at, total)) return Damaged(f, area, kSvcSiteOffsetInHeader, entry + 8);
        }
        if (count == 0) return Damaged(f, area, kSvcSiteBadField, entry);
        // If a tag is repeated, the later entry wins.
        v[index] = Values{true, type, count, at};
    }
    // Takes the first value only, so bits of 8, 8, 8 count as 8.
    auto value = [&](DWORD tag, DWORD fallback) {
        const Values& x = v[TagIndex(tag)];
        return x.present ? x.get(r, 0) : fallback;
    };
    if (!v[TagIndex(kWidth)].present || !v[TagIndex(kHeight)].present) return Damaged(f, area, kSvcSiteStructure, ifd);
    // The layout outlives this check: ReadWithWic uses it to name the likely variant when the
    // component refuses the file.
    layout.width = value(kWidth, 0);
    layout.height = value(kHeight, 0);
    layout.bits = value(kBits, 1);
    layout.samples = value(kSamples, 1);
    layout.compression = value(kCompression, 1);
    layout.photometric = value(kPhotometric, 1);
    if (!SizeAllowed(layout.width, layout.height, area, ifd + 2, f)) return false;
    if (layout.samples == 0 || layout.samples > 8) return Damaged(f, area, kSvcSiteBadField, ifd);

    // Strips, or tiles: one offset and one byte count per piece.
    const bool tiled = v[TagIndex(kTileOffsets)].present;
    const Values& offsets = v[TagIndex(tiled ? kTileOffsets : kStripOffsets)];
    const Values& counts = v[TagIndex(tiled ? kTileBytes : kStripBytes)];
    // Equal counts let one index serve both arrays in the loop below.
    if (!offsets.present || !counts.present || offsets.count != counts.count)
        return Damaged(f, area, kSvcSiteStructure, ifd);
    // Planar value 2 stores each sample in pieces of its own, which multiplies the number of
    // pieces.
    const DWORD planes = value(kPlanar, 1) == 2 ? layout.samples : 1;
    uint64_t pieces, pieceRows, pieceWidth;
    if (tiled) {
        const uint64_t tw = value(kTileWidth, 0), tl = value(kTileLength, 0);
        if (tw == 0 || tl == 0) return Damaged(f, area, kSvcSiteBadField, ifd);
        // Partial tiles at the right and bottom count as whole ones: width 100 with 64-pixel tiles
        // needs 2 across.
        pieces = ((layout.width + tw - 1) / tw) * ((layout.height + tl - 1) / tl) * planes;
        pieceRows = tl;
        pieceWidth = tw;
    } else {
        // Without the tag the whole image is one strip, as the default is cut to the height.
        uint64_t rows = value(kRowsPerStrip, 0xFFFFFFFF);
        if (rows == 0) return Damaged(f, area, kSvcSiteBadField, ifd);
        if (rows > layout.height) rows = layout.height;
        pieces = ((layout.height + rows - 1) / rows) * planes;
        pieceRows = rows;
        pieceWidth = layout.width;
    }
    // Surplus entries are accepted but never looked at. This test also keeps pieces within a DWORD
    // for the loop and each index inside both arrays.
    if (offsets.count < pieces) return Damaged(f, area, kSvcSiteStructure, offsets.at);
    // Uncompressed pieces must hold their rows (the last strip may be shorter).
    const uint64_t sampleBits = uint64_t(layout.bits) * (planes == 1 ? layout.samples : 1);
    // Each row is rounded up to whole bytes: 10 one-bit pixels take (10 + 7) / 8 = 2 bytes.
    const uint64_t pieceBytes = (pieceWidth * sampleBits + 7) / 8 * pieceRows;
    for (DWORD i = 0; i < DWORD(pieces); ++i) {
        // Both values are at most 32 bits wide, so their 64-bit sum cannot wrap in the tests
        // below.
        const uint64_t at = offsets.get(r, i), bytes = counts.get(r, i);
        if (bytes == 0) return Damaged(f, area, kSvcSiteEmptyStrip, at);
        if (inHeaders(at, bytes)) return Damaged(f, area, kSvcSiteOffsetInHeader, at);
        if (at + bytes > size) return Damaged(f, area, kSvcSiteOutsideFile, at);
        // Strips run plane after plane, so each plane has its own last one. Height 100 with 40
        // rows a strip gives 3 strips a plane; with 3 planes i = 2, 5 and 8 are last.
        const bool last = !tiled && (i + 1) % (pieces / planes) == 0;
        if (layout.compression == 1 && !last && bytes < pieceBytes) return Damaged(f, area, kSvcSiteTruncated, at);
    }
    return true;
}

}  // namespace svcimage
