// The mask pack the build draws into the installation's MASKS folder: every
// mask in the three forms, 1920 x 1080, spanning the whole grey range so a
// mask wipe starts and ends on whole frames.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>
#include <vector>
#include "test_support.h"

namespace {

// build/tests/effect_tests/ -> build/dist/MASKS/
std::string packFolder() { return zfctest::ProgramFolder() + "..\\..\\dist\\MASKS\\"; }

// False means the file could not be opened; an empty file gives true with data empty, so callers
// check the size themselves.
bool readFile(const std::string& path, std::vector<unsigned char>& data) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    data.clear();
    unsigned char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + n);
    fclose(f);
    return true;
}

struct Pgm {
    unsigned width = 0, height = 0, top = 0;
    size_t offset = 0;   // first sample
};

bool parsePgm(const std::vector<unsigned char>& d, Pgm& p) {
    int used = 0;
    // The file's bytes have no terminating zero, so at most 40 of them are copied into a string
    // that sscanf can read safely to its end.
    const std::string head(d.begin(), d.begin() + (d.size() < 40 ? d.size() : 40));
    // The %n is not counted in the result, so a full match returns 3, and used stays 0 if the scan
    // stops before reaching it. The header lines "P5", "1920 1080" and "255" take 3 + 10 + 4
    // bytes, giving an offset of 17.
    if (sscanf(head.c_str(), "P5\n%u %u\n%u\n%n", &p.width, &p.height, &p.top, &used) != 3 || used == 0)
        return false;
    p.offset = (size_t)used;
    return true;
}

const char* const kMasks[] = {"RADIAL", "CLOCK", "DIAMOND", "SPIRAL", "BLINDS", "BARS", "CLOUDS"};

TEST(MaskPack, EightAndSixteenBitGreyFromBlackToWhite) {
    for (const char* name : kMasks)
        for (int bits : {8, 16}) {
            // Six letters at most are kept before the "16", so DIAMOND becomes DIAMON16.PGM while
            // BARS becomes BARS16.PGM.
            const std::string file = bits == 8 ? std::string(name) + ".PGM"
                                               : std::string(name).substr(0, 6) + "16.PGM";
            std::vector<unsigned char> d;
            ASSERT_TRUE(readFile(packFolder() + file, d)) << file;
            Pgm p;
            ASSERT_TRUE(parsePgm(d, p)) << file;
            EXPECT_EQ(1920u, p.width) << file;
            EXPECT_EQ(1080u, p.height) << file;
            ASSERT_EQ(bits == 8 ? 255u : 65535u, p.top) << file;
            // 1920 x 1080 samples take 2073600 bytes at 8 bits and 4147200 at 16. The exact size
            // match rules out a short file or trailing bytes, and keeps d[i + 1] in range below.
            const size_t bytes = (size_t)p.width * p.height * (bits / 8);
            ASSERT_EQ(p.offset + bytes, d.size()) << file;
            // Each starts at the opposite extreme, so the first sample replaces both.
            unsigned lo = 65535, hi = 0;
            for (size_t i = p.offset; i < d.size(); i += bits / 8) {
                const unsigned v = bits == 8 ? d[i] : (d[i] << 8 | d[i + 1]);   // big-endian
                lo = v < lo ? v : lo;
                hi = v > hi ? v : hi;
            }
            EXPECT_EQ(0u, lo) << file;
            EXPECT_EQ(p.top, hi) << file;
        }
}

TEST(MaskPack, PngIsEightBitGrey) {
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const char* name : kMasks) {
        std::vector<unsigned char> d;
        ASSERT_TRUE(readFile(packFolder() + name + ".PNG", d)) << name;
        // The signature (8) and the whole IHDR chunk (4 length, 4 type, 13 data, 4 CRC) make 33
        // bytes, which covers every index read below.
        ASSERT_GT(d.size(), 33u);
        EXPECT_EQ(0, memcmp(d.data(), signature, 8)) << name;
        EXPECT_EQ(0, memcmp(d.data() + 12, "IHDR", 4)) << name;
        // PNG integers are big-endian. IHDR's data starts at byte 16 with the width, then the
        // height at 20.
        auto be32 = [&](size_t at) { return (unsigned)d[at] << 24 | d[at + 1] << 16 | d[at + 2] << 8 | d[at + 3]; };
        EXPECT_EQ(1920u, be32(16)) << name;
        EXPECT_EQ(1080u, be32(20)) << name;
        EXPECT_EQ(8, d[24]) << name;   // bit depth
        EXPECT_EQ(0, d[25]) << name;   // colour type: grey
    }
}

}  // namespace
