// PNG structure: the chunk sequence from IHDR to IEND, each chunk inside the
// file, the CRC of every critical chunk, and header fields a decoder would
// otherwise take on trust.  Ancillary chunks' CRCs are not checked (none is
// used) and bytes after IEND are ignored.
#include "format_checks.h"
#include <string.h>

namespace svcimage {

namespace {

struct CrcTable {
    uint32_t v[256];
};

constexpr CrcTable MakeCrcTable() {
    CrcTable t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
        t.v[n] = c;
    }
    return t;
}

constexpr CrcTable kCrc = MakeCrcTable();   // constant: the library runs no constructors

uint32_t Crc32(const BYTE* p, size_t n) {
    uint32_t c = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) c = kCrc.v[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return ~c;
}

// The fuzzing build's PNG target takes files with any check sum, so that its
// mutations reach the decoder (fuzz/CMakeLists.txt).
#ifdef SVC_FUZZ_ANY_CHECKSUM
constexpr bool kCheckSums = false;
#else
constexpr bool kCheckSums = true;
#endif

bool Is(const BYTE* type, const char* name) { return memcmp(type, name, 4) == 0; }

// Bit depth and colour type as the format allows them together.
bool ValidDepth(DWORD depth, DWORD colour) {
    switch (colour) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2: case 4: case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

}  // namespace

bool CheckPng(const BYTE* d, size_t size, Failure& f) {
    constexpr DWORD area = kSvcAreaPng;
    size_t at = 8;
    bool header = false, palette = false, data = false;
    DWORD colour = 0;
    while (true) {
        if (at + 12 > size) return Damaged(f, area, kSvcSiteTruncated, at);
        const DWORD length = Be32(d + at);
        const BYTE* type = d + at + 4;
        if (length > 0x7FFFFFFF) return Damaged(f, area, kSvcSiteBadField, at);
        if (size - at - 12 < length) return Damaged(f, area, kSvcSiteTruncated, at);
        const bool critical = !(type[0] & 0x20);
        if (critical && kCheckSums && Crc32(type, length + 4) != Be32(type + 4 + length))
            return Damaged(f, area, kSvcSiteChecksum, at);
        const BYTE* body = type + 4;
        if (!header) {
            // IHDR first (after the CgBI chunk of iPhone-made files).
            if (Is(type, "CgBI")) {
                at += 12 + length;
                continue;
            }
            if (!Is(type, "IHDR")) return Damaged(f, area, kSvcSiteStructure, at);
            if (length != 13) return Damaged(f, area, kSvcSiteBadField, at);
            if (!SizeAllowed(Be32(body), Be32(body + 4), area, at + 8, f)) return false;
            colour = body[9];
            if (!ValidDepth(body[8], colour)) return Damaged(f, area, kSvcSiteBadField, at + 16);
            if (body[10] != 0 || body[11] != 0 || body[12] > 1) return Damaged(f, area, kSvcSiteBadField, at + 18);
            header = true;
        } else if (Is(type, "IHDR")) {
            return Damaged(f, area, kSvcSiteStructure, at);
        } else if (Is(type, "PLTE")) {
            if (length == 0 || length % 3 != 0 || length > 768 || data) return Damaged(f, area, kSvcSiteBadField, at);
            palette = true;
        } else if (Is(type, "IDAT")) {
            if (colour == 3 && !palette) return Damaged(f, area, kSvcSiteStructure, at);
            data = true;
        } else if (Is(type, "IEND")) {
            if (!data) return Damaged(f, area, kSvcSiteStructure, at);
            return true;
        }
        at += 12 + length;
    }
}

}  // namespace svcimage
