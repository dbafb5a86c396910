// ReadImageFile on files written by the tests: every format and depth, then
// damaged, truncated and oversized files, each a definite failure.
#include <gtest/gtest.h>
#include <string.h>
#include "image_files.h"
#include "image_reasons.h"
#include "svcFile.h"
#include "svcImage.h"
#include "test_support.h"

using namespace svctest;
using namespace svcreasons;
using namespace zfctest;

namespace {

// Writes the bytes to a file, reads it with GetFileData and ReadImageFile.
const SVCIMAGE* ReadFile(const Bytes& bytes, const char* name = "image.bin") {
    // The folder object stays alive until the return value has been worked out, so it covers the
    // whole read.
    ScratchFolder dir("svcread");
    // A failed write gives null, which the tests report like a failed read.
    if (!WriteBytes(dir / name, bytes.data(), bytes.size())) return nullptr;
    return ReadBlock(GetFileData((dir / name).c_str(), 0));
}

// Steps by the image's own stride, so padded rows work. A pixel is 3 bytes for Rgb24, 2 for Gray16
// and 1 for the rest. Neither x nor y is checked; the tests compare the size first.
const BYTE* Pixel(const SVCIMAGE* im, int x, int y) {
    return im->pPixels + size_t(y) * im->dwStride + size_t(x) * (im->dwFormat == kSvcImageRgb24 ? 3 : im->dwFormat == kSvcImageGray16 ? 2 : 1);
}

// A grey reading: an 8-bit grey pixel, or a colour one with equal samples.
int GreyAt(const SVCIMAGE* im, int x, int y) {
    // Unequal colour samples give -1, which no expected grey equals, so a tinted pixel fails the
    // comparison.
    const BYTE* p = Pixel(im, x, y);
    if (im->dwFormat == kSvcImageGray8) return p[0];
    if (im->dwFormat == kSvcImageGray16) return *reinterpret_cast<const WORD*>(p);
    return p[0] == p[1] && p[1] == p[2] ? p[0] : -1;
}

// Pictures whose every value each format holds exactly.
const Grey kRamp = GreyRamp(7, 5, 36, 255);            // 0, 36, ... 252 and halves per row
// Most values need both bytes, and the two differ: 9000 is 0x2328, so a swapped byte order would
// be noticed.
const Grey kRamp16 = GreyRamp(7, 5, 9000, 65535);
// Six pixels of 3 bytes are 18, not a multiple of 4, so 24-bit BMP rows carry padding that a
// reader has to skip.
const Colour kColours = ColourPattern(6, 4);

// For 4 bits the step is 255 / 15 = 17, so i = 1 gives 5 * 17 = 85 and i = 4 gives (20 % 16) * 17
// = 68. For 1 bit the values alternate between 0 and 255. Nine columns make a 1-bit row spill into
// a second byte and a 4-bit row end in half a byte.
Grey Levels(int bits) {   // values that a palette of 2^bits greys holds
    Grey g{9, 3, {}};
    const int top = (1 << bits) - 1;
    for (int i = 0; i < 27; ++i) g.v.push_back((i * 5 % (top + 1)) * (255 / top));
    return g;
}

// One file with the reading it must give. Files with a palette are expected as Rgb24 even when
// their colours are grey, which GreyAt allows for.
struct GreyCase {
    const char* label;
    Bytes file;
    DWORD format;   // format the reader gives
    Grey expect;    // in the format's range
};

TEST(ReadImageFile, GreyFilesGiveTheirValues) {
    // The ramp's steps of 36 do not fit palettes of 2 or 16 greys, so these depths get pictures of
    // their own.
    const Grey one = Levels(1), four = Levels(4);
    const GreyCase cases[] = {
        {"PGM P5 8-bit", Pgm(kRamp, 255, false), kSvcImageGray8, kRamp},
        {"PGM P2 8-bit", Pgm(kRamp, 255, true), kSvcImageGray8, kRamp},
        {"PGM P5 16-bit", Pgm(kRamp16, 65535, false), kSvcImageGray16, kRamp16},
        {"PGM P2 16-bit", Pgm(kRamp16, 65535, true), kSvcImageGray16, kRamp16},
        {"PNG grey 8-bit", PngGrey(kRamp, 8), kSvcImageGray8, kRamp},
        {"PNG grey 16-bit", PngGrey(kRamp16, 16), kSvcImageGray16, kRamp16},
        {"BMP 1-bit", BmpIndexed(one, 1), kSvcImageRgb24, one},
        {"BMP 4-bit", BmpIndexed(four, 4), kSvcImageRgb24, four},
        {"BMP 8-bit", BmpIndexed(kRamp, 8), kSvcImageRgb24, kRamp},
        {"BMP 8-bit top-down", BmpIndexed(kRamp, 8, true), kSvcImageRgb24, kRamp},
        {"GIF", GifGrey(kRamp), kSvcImageRgb24, kRamp},
        {"TIFF grey", WicEncodeGrey(GUID_ContainerFormatTiff, kRamp), kSvcImageGray8, kRamp},
        {"TIFF grey, written by hand", TiffGrey(kRamp), kSvcImageGray8, kRamp},
    };
    for (const GreyCase& c : cases) {
        // An empty file means that a system encoder failed, so this tells a writer's failure from
        // the reader's.
        ASSERT_FALSE(c.file.empty()) << c.label;
        const SVCIMAGE* im = ReadFile(c.file);
        ASSERT_NE(nullptr, im) << c.label;
        EXPECT_EQ(kSvcImageMagic, im->dwMagic) << c.label;
        EXPECT_EQ(c.format, im->dwFormat) << c.label;
        // The loops below run over the expected size, so a wrong size has to stop the test before
        // pixels outside the image are read.
        ASSERT_EQ(DWORD(c.expect.width), im->dwWidth) << c.label;
        ASSERT_EQ(DWORD(c.expect.height), im->dwHeight) << c.label;
        for (int y = 0; y < c.expect.height; ++y)
            for (int x = 0; x < c.expect.width; ++x)
                ASSERT_EQ(c.expect.at(x, y), GreyAt(im, x, y)) << c.label << " at " << x << "," << y;
    }
}

// One file with the colours it must give. The picture is held by reference and has to outlive the
// table, as kColours and kFlat do.
struct ColourCase {
    const char* label;
    Bytes file;
    const Colour& expect;
    int tolerance;   // lossy formats
};

// One flat colour, which a lossy coder keeps within a few levels; it still
// tells red from blue.
const Colour kFlat{24, 16, std::vector<Rgb>(24 * 16, Rgb{200, 100, 50})};

TEST(ReadImageFile, ColourFilesGiveRedGreenBlue) {
    // The 16-bit PPM samples are 257 times the 8-bit ones, so bringing them back to 8 bits must
    // lose nothing and the tolerance stays 0. JPEG gets the flat picture, since a pattern that
    // changes at each pixel would not survive its compression closely enough.
    const ColourCase cases[] = {
        {"BMP 24-bit", BmpColour(kColours, 24), kColours, 0},
        {"BMP 24-bit top-down", BmpColour(kColours, 24, true), kColours, 0},
        {"BMP 32-bit", BmpColour(kColours, 32), kColours, 0},
        {"PPM P6 8-bit", Ppm(kColours, 255, false), kColours, 0},
        {"PPM P3 8-bit", Ppm(kColours, 255, true), kColours, 0},
        {"PPM P6 16-bit", Ppm(kColours, 65535, false), kColours, 0},
        {"PPM P3 16-bit", Ppm(kColours, 65535, true), kColours, 0},
        {"PNG colour", PngColour(kColours), kColours, 0},
        {"TIFF colour", WicEncode(GUID_ContainerFormatTiff, kColours), kColours, 0},
        {"JPEG colour", WicEncode(GUID_ContainerFormatJpeg, kFlat), kFlat, 6},
    };
    for (const ColourCase& c : cases) {
        ASSERT_FALSE(c.file.empty()) << c.label;
        const SVCIMAGE* im = ReadFile(c.file);
        ASSERT_NE(nullptr, im) << c.label;
        // 16-bit colour files are expected as Rgb24 too; unlike grey, colour has no 16-bit case
        // here.
        EXPECT_EQ(kSvcImageRgb24, im->dwFormat) << c.label;
        ASSERT_EQ(DWORD(c.expect.width), im->dwWidth) << c.label;
        ASSERT_EQ(DWORD(c.expect.height), im->dwHeight) << c.label;
        for (int y = 0; y < c.expect.height; ++y)
            for (int x = 0; x < c.expect.width; ++x) {
                // The image holds red, green and blue in this order, whatever order the file used.
                const BYTE* p = Pixel(im, x, y);
                Rgb e = c.expect.at(x, y);
                EXPECT_NEAR(e.r, p[0], c.tolerance) << c.label << " red at " << x << "," << y;
                EXPECT_NEAR(e.g, p[1], c.tolerance) << c.label << " green at " << x << "," << y;
                EXPECT_NEAR(e.b, p[2], c.tolerance) << c.label << " blue at " << x << "," << y;
            }
    }
}

// A maxval other than 255 or 65535 is stretched to the full range, rounded.
TEST(ReadImageFile, PnmMaxvalIsScaledToTheFullRange) {
    // A picture of one row with five samples. Maxval 256 is the smallest that gives 16-bit grey.
    // Rounding shows in 1 of 1000, 65.535 read as 66, and in 500 of 1000, 32767.5 read as 32768;
    // cutting off would give 65 and 32767.
    struct Case {
        const char* text;
        DWORD format;
        int expect[5];
    };
    const Case cases[] = {
        {"P2 5 1 1000 0 1 500 999 1000", kSvcImageGray16, {0, 66, 32768, 65469, 65535}},
        {"P2 5 1 15 0 1 7 8 15", kSvcImageGray8, {0, 17, 119, 136, 255}},
        {"P2 5 1 1 0 1 1 0 1", kSvcImageGray8, {0, 255, 255, 0, 255}},
        {"P2 5 1 256 0 1 128 255 256", kSvcImageGray16, {0, 256, 32768, 65279, 65535}},
    };
    for (const Case& c : cases) {
        // The terminating null is left out, so the file ends right after the last digit and the
        // reader must accept that as the end of a sample.
        const SVCIMAGE* im = ReadFile(Bytes(c.text, c.text + strlen(c.text)));
        ASSERT_NE(nullptr, im) << c.text;
        EXPECT_EQ(c.format, im->dwFormat) << c.text;
        for (int x = 0; x < 5; ++x) EXPECT_EQ(c.expect[x], GreyAt(im, x, 0)) << c.text << " at " << x;
    }
}

// A JPEG whose frame header claims width x height.
Bytes JpegClaiming(Bytes b, uint16_t w, uint16_t h) {
    // Starts after the two-byte start marker and looks for a baseline (C0) or progressive (C2)
    // frame header. Behind the marker come two bytes of length and one of precision, then height
    // before width, both high byte first. The bound keeps i + 8 inside the data; if no header is
    // found, the bytes come back unchanged.
    for (size_t i = 2; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
            b[i + 5] = BYTE(h >> 8);
            b[i + 6] = BYTE(h);
            b[i + 7] = BYTE(w >> 8);
            b[i + 8] = BYTE(w);
            break;
        }
    return b;
}

// Removes bytes from the end; drop must not exceed the size, or the subtraction wraps. On a PNG,
// 12 takes off exactly the IEND chunk, while 30 also takes the data chunk's CRC, the zlib sum and
// 10 scanline bytes. On the GIF, 3 takes the trailer, the closing zero length and the last data
// byte.
Bytes Cut(Bytes b, size_t drop) {
    b.resize(b.size() - drop);
    return b;
}

// Stops at the first null character, so a file written this way cannot contain a zero byte.
Bytes Text(const char* s) { return Bytes(s, s + strlen(s)); }

// Patches a 32-bit little-endian field.
Bytes Patch32(Bytes b, size_t at, uint32_t v) {
    // Copies the value as it lies in memory, which is little-endian on Windows. The four bytes
    // must lie inside b. In the BMP files width is at 18, height at 22 and compression at 30.
    memcpy(b.data() + at, &v, 4);
    return b;
}

// A PNG header chunk claiming width x height, with a correct check sum.
Bytes PngClaiming(uint32_t w, uint32_t h) {
    // A real 1 x 1 file whose header alone is changed, so its data is far too small for the
    // claimed size.
    Grey tiny{1, 1, {0}};
    Bytes b = PngGrey(tiny, 8);
    for (int i = 0; i < 4; ++i) {
        // The signature takes 8 bytes and the chunk's length and type 4 each, which puts the width
        // at 16 and the height at 20, high byte first.
        b[16 + i] = BYTE(w >> (24 - 8 * i));
        b[20 + i] = BYTE(h >> (24 - 8 * i));
    }
    uint32_t c = 0xFFFFFFFF;   // CRC of type and data, bytes 12..28
    // Summed again after the change, since a stale CRC could make the file fail as damaged before
    // its size is looked at.
    for (int i = 12; i < 29; ++i) {
        c ^= b[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    c = ~c;
    // The header's 13 data bytes end at 28, so its CRC is at 29.
    for (int i = 0; i < 4; ++i) b[29 + i] = BYTE(c >> (24 - 8 * i));
    return b;
}

// Damaged, truncated, oversized and unknown files fail with their reason
// recorded (more damage in image_damage_test.cpp).
TEST(ReadImageFile, DamagedTruncatedAndOversizedFilesFail) {
    constexpr DWORD D = kSvcImgDamaged, L = kSvcImgTooLarge, U = kSvcImgUnsupported;
    const Bytes bmp = BmpColour(kColours, 24), png = PngGrey(kRamp, 8), gif = GifGrey(kRamp);
    const Bytes jpeg = WicEncode(GUID_ContainerFormatJpeg, kColours);
    const Bytes tiff = WicEncode(GUID_ContainerFormatTiff, kColours);
    Bytes gifHuge = gif;
    // Bytes 6 to 9 are the screen size, low byte first; the image descriptor further on keeps its
    // 7 x 5. 46341 is the smallest side whose square, 2147488281, exceeds the largest signed
    // 32-bit number, so these cases would also catch an overflowing product.
    gifHuge[6] = gifHuge[8] = 0x85;   // 46341 = 0xB505 by 0xB505
    gifHuge[7] = gifHuge[9] = 0xB5;
    struct Case {
        const char* label;
        Bytes file;
        DWORD code, area, site;
    };
    // Each row damages one thing in an otherwise proper file or gives a short text, and names the
    // code, area and site expected. The hand-written TIFF ends with its strip, so cutting 5 bytes
    // leaves a stated size of 35 with 30 bytes present.
    const Case cases[] = {
        {"PGM P5 one byte short", Cut(Pgm(kRamp, 255, false), 1), D, kSvcAreaPnm, kSvcSiteTruncated},
        {"PGM P5 16-bit one byte short", Cut(Pgm(kRamp16, 65535, false), 1), D, kSvcAreaPnm, kSvcSiteTruncated},
        {"PGM P2 last sample missing", Text("P2 3 1 255 1 2"), D, kSvcAreaPnm, kSvcSiteTruncated},
        {"PGM P2 sample above maxval", Text("P2 3 1 100 1 2 101"), D, kSvcAreaPnm, kSvcSiteBadSample},
        {"PGM P2 letter in the raster", Text("P2 3 1 255 1 x 3"), D, kSvcAreaPnm, kSvcSiteBadSample},
        {"PGM maxval 0", Text("P5 1 1 0 \x01"), D, kSvcAreaPnm, kSvcSiteBadField},
        {"PGM maxval above 65535", Text("P2 1 1 65536 1"), D, kSvcAreaPnm, kSvcSiteBadField},
        {"PGM 46341 x 46341", Text("P5 46341 46341 255 \x01\x02\x03"), L, kSvcAreaPnm, kSvcSiteSideLimit},
        {"PGM 100000 x 1", Text("P5 100000 1 255 \x01\x02\x03"), L, kSvcAreaPnm, kSvcSiteSideLimit},
        {"PGM 8192 x 8192 (2^26 pixels)", Text("P5 8192 8192 255 \x01"), L, kSvcAreaPnm, kSvcSitePixelLimit},
        {"PGM width 0", Text("P2 0 1 255 "), D, kSvcAreaPnm, kSvcSiteBadField},
        {"PGM header only", Text("P5 2 2"), D, kSvcAreaPnm, kSvcSiteTruncated},
        {"PPM P6 one byte short", Cut(Ppm(kColours, 255, false), 1), D, kSvcAreaPnm, kSvcSiteTruncated},
        {"PBM P1 with a 2", Text("P1 2 1 0 2"), D, kSvcAreaPnm, kSvcSiteBadSample},
        {"BMP one byte short", Cut(bmp, 1), D, kSvcAreaBmp, kSvcSiteTruncated},
        {"BMP header only", Bytes(bmp.begin(), bmp.begin() + 54), D, kSvcAreaBmp, kSvcSiteTruncated},
        {"BMP 46341 x 46341", Patch32(Patch32(bmp, 18, 46341), 22, 46341), L, kSvcAreaBmp, kSvcSiteSideLimit},
        {"BMP 100000 x 1", Patch32(Patch32(bmp, 18, 100000), 22, 1), L, kSvcAreaBmp, kSvcSiteSideLimit},
        {"BMP height -2^31", Patch32(bmp, 22, 0x80000000u), L, kSvcAreaBmp, kSvcSiteSideLimit},
        {"BMP run-length", Patch32(bmp, 30, 1), U, kSvcAreaBmp, kSvcSiteRunLength},
        {"PNG without its end", Cut(png, 12), D, kSvcAreaPng, kSvcSiteTruncated},
        {"PNG cut in its data", Cut(png, 30), D, kSvcAreaPng, kSvcSiteTruncated},
        {"PNG 46341 x 46341", PngClaiming(46341, 46341), L, kSvcAreaPng, kSvcSiteSideLimit},
        {"PNG 100000 x 1", PngClaiming(100000, 1), L, kSvcAreaPng, kSvcSiteSideLimit},
        {"GIF without the data's end", Cut(gif, 3), D, kSvcAreaGif, kSvcSiteTruncated},
        {"GIF 46341 x 46341", gifHuge, L, kSvcAreaGif, kSvcSiteSideLimit},
        {"JPEG cut before its end", Cut(jpeg, 2), D, kSvcAreaJpeg, kSvcSiteTruncated},
        {"JPEG cut in half", Cut(jpeg, jpeg.size() / 2), D, kSvcAreaJpeg, kSvcSiteTruncated},
        {"JPEG 46341 x 46341", JpegClaiming(jpeg, 46341, 46341), L, kSvcAreaJpeg, kSvcSiteSideLimit},
        {"JPEG 65535 x 1", JpegClaiming(jpeg, 65535, 1), L, kSvcAreaJpeg, kSvcSiteSideLimit},
        {"TIFF cut in half", Cut(tiff, tiff.size() / 2), D, kSvcAreaTiff, kAnySite},
        {"TIFF 46341 x 46341", TiffGrey(kRamp, 46341, 46341), L, kSvcAreaTiff, kSvcSiteSideLimit},
        {"TIFF 100000 x 1", TiffGrey(kRamp, 100000, 1), L, kSvcAreaTiff, kSvcSiteSideLimit},
        {"TIFF strip cut short", Cut(TiffGrey(kRamp), 5), D, kSvcAreaTiff, kSvcSiteOutsideFile},
        {"TIFF header only", Bytes(tiff.begin(), tiff.begin() + 8), D, kSvcAreaTiff, kSvcSiteOutsideFile},
        {"unknown format", Text("not an image at all"), kSvcImgUnknownFormat, kSvcAreaNone, kSvcSiteNone},
        {"one byte", Text("P"), kSvcImgUnknownFormat, kSvcAreaNone, kSvcSiteNone},
    };
    // Its address stands for an output pointer that was not touched: a failed read must neither
    // store an image nor set the pointer to null.
    int sentinel = 0;
    for (const Case& c : cases) {
        ScratchFolder dir("svcbad");
        ASSERT_TRUE(WriteBytes(dir / "bad.bin", c.file.data(), c.file.size())) << c.label;
        // The block belongs to the test and is freed at the end of each turn.
        HGLOBAL data = GetFileData((dir / "bad.bin").c_str(), 0);
        ASSERT_NE(nullptr, data) << c.label;
        IMAGEREADREQUEST request = {data, 0, 0, 0, 1};
        void* image = &sentinel;
        // Cleared right before the read, so that a reason left by an earlier case cannot pass for
        // this one's.
        svcreasons::ClearError();
        // These checks do not stop the test, so the block is still freed and the remaining cases
        // still run.
        EXPECT_EQ(0, ReadImageFile(&request, &image)) << c.label;
        EXPECT_EQ(&sentinel, image) << c.label;
        EXPECT_TRUE(HasImageError(c.code, c.area, c.site)) << c.label;
        GlobalFree(data);
    }
}

TEST(ReadImageFile, RequestFieldsOtherThanTheKnownOnesFail) {
    // A proper file, so that the requests below can fail only for the field in which each differs
    // from the good one.
    HGLOBAL data = ToBlock(Pgm(kRamp, 255, false));
    ASSERT_NE(nullptr, data);
    const IMAGEREADREQUEST requests[] = {
        {data, 1, 0, 0, 1},     // an offset
        {data, 0, 1, 0, 1},     // a later frame
        {data, 0, 0, 0, 0},     // another output
        {nullptr, 0, 0, 0, 1},  // no data
    };
    // As in the test above, its address shows whether a failed call wrote to the output.
    int sentinel = 0;
    for (IMAGEREADREQUEST r : requests) {
        void* image = &sentinel;
        EXPECT_EQ(0, ReadImageFile(&r, &image));
        EXPECT_EQ(&sentinel, image);
    }
    // The counterpart to the failures: the same block with the usual fields. It must fail without
    // a place for the image and succeed with one, which also shows that the earlier failures left
    // the block usable.
    IMAGEREADREQUEST good = {data, 0, 0, 0, 1};
    EXPECT_EQ(0, ReadImageFile(&good, nullptr));
    void* image = nullptr;
    EXPECT_EQ(1, ReadImageFile(&good, &image));
    EXPECT_NE(nullptr, image);
    // Freed last, since the requests above share this one block.
    GlobalFree(data);
}

}  // namespace
