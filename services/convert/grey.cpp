// Grey conversions.  The colour weights are the manager's, as 256-entry
// tables of BT.601 luma in 1/256 units, (76 i + 128) >> 8 for red,
// (150 i + 128) >> 8 for green and (29 i + 128) >> 8 for blue, so that a mask
// converted here equals the manager's own grey conversion of the same
// 24-bit picture, byte for byte.
#include "image_buffer.h"

namespace svcconvert {

namespace {

struct LumaTables {
    BYTE red[256], green[256], blue[256];
};

constexpr LumaTables MakeTables() {
    LumaTables t{};
    for (int i = 0; i < 256; ++i) {
        t.red[i] = static_cast<BYTE>((76 * i + 128) >> 8);
        t.green[i] = static_cast<BYTE>((150 * i + 128) >> 8);
        t.blue[i] = static_cast<BYTE>((29 * i + 128) >> 8);
    }
    return t;
}

// Constant-initialised: the library has no start-up code to run constructors.
constexpr LumaTables kLuma = MakeTables();
static_assert(kLuma.red[255] == 76 && kLuma.green[255] == 149 && kLuma.blue[255] == 29);

}  // namespace

void RgbToGray8(BYTE* d, const BYTE* p, DWORD n) {
    for (DWORD x = 0; x < n; ++x, p += 3) {
        // Equal samples keep their value: the tables would make white 254.
        d[x] = (p[0] == p[1] && p[1] == p[2])
                   ? p[0]
                   : static_cast<BYTE>(kLuma.red[p[0]] + kLuma.green[p[1]] + kLuma.blue[p[2]]);
    }
}

void Gray16ToGray8(BYTE* d, const WORD* s, DWORD n) {
    for (DWORD x = 0; x < n; ++x) d[x] = static_cast<BYTE>((s[x] * 255u + 32767u) / 65535u);
}

}  // namespace svcconvert
