// svcConvert.dll: images to buffers, buffers to 8-bit grey, grey buffers to
// packed DIBs; and the whole mask chain from a file.
#include <gtest/gtest.h>
#include <string.h>
#include "image_files.h"
#include "svcBase.h"
#include "svcConvert.h"
#include "svcImage.h"

using namespace svctest;

namespace {

// An image record over caller-owned rows, as ReadImageFile gives one.
struct TestImage {
    // Must stay declared before image: members are initialised in this order, and image takes its
    // pixel pointer from rows.data().
    std::vector<BYTE> rows;
    SVCIMAGE image;
    TestImage(DWORD format, DWORD w, DWORD h, DWORD stride, std::vector<BYTE> bytes)
        : rows(std::move(bytes)), image{kSvcImageMagic, format, w, h, stride, rows.data()} {}
};

// Image -> buffer -> grey buffer (when not grey already) -> DIB; the DIB's
// block is locked for the caller, who frees it with FreeDib.
struct Chain {
    // These stay null until a step succeeds, so the destructor can clean up after a Run that
    // stopped halfway. Use a Chain for one Run: a second would overwrite the pointers without
    // freeing what they held.
    void* buffer = nullptr;
    void* grey = nullptr;
    HGLOBAL dib = nullptr;
    BITMAPINFOHEADER* header = nullptr;
    int type = 0;
    bool Run(void* image) {
        // Both handles start non-null, so finding null afterwards proves that the call wrote its
        // output; Run fails on anything else.
        HGDIOBJ gdi = reinterpret_cast<HGDIOBJ>(1), greyGdi = reinterpret_cast<HGDIOBJ>(1);
        if (!DibToBuffer(image, &buffer, &gdi, &type, 0) || gdi) return false;
        void* from = buffer;
        // An image that is grey already skips the conversion: grey stays null and the DIB is made
        // straight from buffer.
        if (type != kSvcBufferGray8) {
            if (!ConvertBufferType(2, 0, type, kSvcBufferGray8, buffer, &grey, 0, gdi, &greyGdi, 0, 0) ||
                greyGdi)
                return false;
            from = grey;
        }
        if (!BufferToDib(from, &dib, nullptr, 0)) return false;
        header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
        return header != nullptr;
    }
    const BYTE* Row(int bottomUpRow) const {
        // The pixels start after a 40-byte header and 256 palette entries of 4 bytes, 1064 in all.
        // Rows are padded to a multiple of 4, so a width of 5 steps by 8. Row 0 is the bottom of
        // the picture, and this holds for 8-bit DIBs only.
        return reinterpret_cast<const BYTE*>(header) + 1064 + size_t(bottomUpRow) * ((header->biWidth + 3) & ~3);
    }
    // Unlocks and frees the DIB here, so header and Row pointers end with the Chain.
    ~Chain() {
        if (buffer) FreeImageBuffer(buffer);
        if (grey) FreeImageBuffer(grey);
        if (dib) {
            GlobalUnlock(dib);
            GlobalFree(dib);
        }
    }
};

// The manager's grey weights, worked by hand: red (76 r + 128) >> 8, green
// (150 g + 128) >> 8, blue (29 b + 128) >> 8, summed; equal samples kept.
TEST(Convert, ColourBecomesGreyWithTheManagersWeights) {
    struct Case {
        Rgb in;
        int grey;
    };
    // Each product is rounded before the sum: 10, 20, 30 gives 3 + 12 + 3 = 18. White would sum to
    // 76 + 149 + 29 = 254, so its 255 checks that equal samples bypass the weights.
    const Case cases[] = {
        {{255, 0, 0}, 76},      {{0, 255, 0}, 149},  {{0, 0, 255}, 29},   {{255, 255, 255}, 255},
        {{0, 0, 0}, 0},         {{10, 20, 30}, 18},  {{200, 100, 50}, 124}, {{255, 255, 0}, 225},
        {{128, 128, 128}, 128}, {{1, 2, 3}, 1},
    };
    std::vector<BYTE> rgb;
    for (const Case& c : cases) rgb.insert(rgb.end(), {c.in.r, c.in.g, c.in.b});
    // All the cases form one row, which makes it both top and bottom: Row(0) lists them in order.
    TestImage im(kSvcImageRgb24, DWORD(std::size(cases)), 1, DWORD(rgb.size()), rgb);
    Chain chain;
    ASSERT_TRUE(chain.Run(&im.image));
    EXPECT_EQ(kSvcBufferRgb24, chain.type);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].grey, chain.Row(0)[i]) << i;
}

TEST(Convert, SixteenBitGreyIsRoundedToEightBits) {
    // The values sit on both sides of rounding steps of v / 257: 128 is just under a half and
    // gives 0, 129 is just over and gives 1. Likewise 65406 / 257 is about 254.498 and 65407 / 257
    // about 254.502.
    const WORD in[] = {0, 128, 129, 32767, 32768, 65406, 65407, 65535};
    const int expect[] = {0, 0, 1, 127, 128, 254, 255, 255};
    std::vector<BYTE> rows(reinterpret_cast<const BYTE*>(in), reinterpret_cast<const BYTE*>(in) + sizeof in);
    TestImage im(kSvcImageGray16, 8, 1, sizeof in, rows);
    Chain chain;
    ASSERT_TRUE(chain.Run(&im.image));
    EXPECT_EQ(kSvcBufferGray16, chain.type);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(expect[i], chain.Row(0)[i]) << in[i];
}

// A 5 x 3 grey image with a row stride of 7: the DIB has the packed form
// the manager copies, rows bottom-up and padded to 8 bytes with zeros.
TEST(Convert, GreyBufferBecomesAPackedBottomUpDib) {
    // The 0xEE bytes lie beyond the width; if the source padding were copied along, they would
    // show up where the DIB must have zeros.
    std::vector<BYTE> rows = {
        10, 11, 12, 13, 14, 0xEE, 0xEE,   // top row
        20, 21, 22, 23, 24, 0xEE, 0xEE,
        30, 31, 32, 33, 34, 0xEE, 0xEE,   // bottom row
    };
    TestImage im(kSvcImageGray8, 5, 3, 7, rows);
    Chain chain;
    ASSERT_TRUE(chain.Run(&im.image));
    EXPECT_EQ(kSvcBufferGray8, chain.type);
    EXPECT_EQ(nullptr, chain.grey);   // no conversion needed
    // GlobalLock on a fixed block returns the handle's own value, so a different pointer shows a
    // movable one.
    EXPECT_NE(static_cast<void*>(chain.dib), static_cast<void*>(chain.header));   // movable
    // A lower bound, because GlobalSize may report more than was asked for.
    EXPECT_GE(GlobalSize(chain.dib), SIZE_T(1064 + 3 * 8));
    const BITMAPINFOHEADER& h = *chain.header;
    EXPECT_EQ(40u, h.biSize);
    EXPECT_EQ(5, h.biWidth);
    EXPECT_EQ(3, h.biHeight);
    EXPECT_EQ(1, h.biPlanes);
    EXPECT_EQ(8, h.biBitCount);
    EXPECT_EQ(DWORD(BI_RGB), h.biCompression);
    EXPECT_EQ(24u, h.biSizeImage);
    EXPECT_EQ(256u, h.biClrUsed);
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(chain.header + 1);
    // Steps of 51 take in both ends of the palette, 0 and 255.
    for (int i = 0; i < 256; i += 51) {
        EXPECT_EQ(i, table[i].rgbBlue);
        EXPECT_EQ(i, table[i].rgbGreen);
        EXPECT_EQ(i, table[i].rgbRed);
        EXPECT_EQ(0, table[i].rgbReserved);
    }
    const BYTE expect[3][8] = {{30, 31, 32, 33, 34, 0, 0, 0}, {20, 21, 22, 23, 24, 0, 0, 0},
                               {10, 11, 12, 13, 14, 0, 0, 0}};
    for (int r = 0; r < 3; ++r) EXPECT_EQ(0, memcmp(expect[r], chain.Row(r), 8)) << "DIB row " << r;
}

// Each refusal leaves every output as it was.
TEST(Convert, BadArgumentsFailAndWriteNothing) {
    TestImage colour(kSvcImageRgb24, 2, 1, 6, {1, 2, 3, 4, 5, 6});
    void* buffer = nullptr;
    HGDIOBJ gdi = nullptr;
    int type = 0;
    // A valid colour buffer comes first, so that the refusals below are due to the argument under
    // test.
    ASSERT_EQ(1, DibToBuffer(&colour.image, &buffer, &gdi, &type, 0));
    int sentinel = 0;
    // The address of a local serves as a value no call would produce, so an output still equal to
    // it was not written.
    void* const mark = &sentinel;
    struct Call {
        const char* label;
        int mode, flags, from, to, r1, r2, r3;
    };
    // Each row departs in one number from 2, 0, 24, 32, 0, 0, 0, which keeps the cause of a
    // refusal unambiguous. Keep that when adding rows.
    const Call calls[] = {
        {"mode 1", 1, 0, 24, 32, 0, 0, 0},      {"flags", 2, 1, 24, 32, 0, 0, 0},
        {"wrong from type", 2, 0, 33, 32, 0, 0, 0}, {"to colour", 2, 0, 24, 24, 0, 0, 0},
        {"to 16 bits", 2, 0, 24, 33, 0, 0, 0},  {"reserved 1", 2, 0, 24, 32, 1, 0, 0},
        {"reserved 3", 2, 0, 24, 32, 0, 0, 1},
    };
    for (const Call& c : calls) {
        void* out = mark;
        HGDIOBJ outGdi = reinterpret_cast<HGDIOBJ>(mark);
        EXPECT_EQ(0, ConvertBufferType(c.mode, c.flags, c.from, c.to, buffer, &out, c.r1, nullptr, &outGdi,
                                       c.r2, c.r3))
            << c.label;
        EXPECT_EQ(mark, out) << c.label;
        EXPECT_EQ(mark, static_cast<void*>(outGdi)) << c.label;
    }
    HGLOBAL dib = reinterpret_cast<HGLOBAL>(mark);
    EXPECT_EQ(0, BufferToDib(buffer, &dib, nullptr, 0));   // colour: no DIB of it
    EXPECT_EQ(0, BufferToDib(&sentinel, &dib, nullptr, 0));   // not a buffer
    EXPECT_EQ(0, BufferToDib(nullptr, &dib, nullptr, 0));
    EXPECT_EQ(mark, static_cast<void*>(dib));

    // The copy's pixel pointer still leads into colour.rows, which outlives it; the magic is the
    // one difference.
    TestImage wrongMagic = colour;
    wrongMagic.image.dwMagic = 0;
    // 46341 squared is 2147488281, just above the largest signed 32-bit value, 2147483647. One
    // byte backs the claimed size, so the refusal has to come before any pixels are read.
    TestImage huge(kSvcImageGray8, 46341, 46341, 46341, {0});
    TestImage unknown(7, 2, 1, 6, {1, 2, 3, 4, 5, 6});
    for (TestImage* im : {&wrongMagic, &huge, &unknown}) {
        void* out = mark;
        int outType = 77;
        EXPECT_EQ(0, DibToBuffer(&im->image, &out, &gdi, &outType, 0));
        EXPECT_EQ(mark, out);
        EXPECT_EQ(77, outType);
    }
    // Refused calls leave the buffer with the caller, who still has to free it.
    EXPECT_EQ(1, FreeImageBuffer(buffer));
}

// From a file to the mask DIB: a 16-bit PGM and a colour PNG.
TEST(Convert, FilesBecomeGreyMaskDibs) {
    // The samples are multiples of 257, so they reduce to 8 bits without rounding: 32896 is 128 *
    // 257 and 65021 is 253 * 257.
    Grey g{3, 2, {0, 32896, 65535, 257, 514, 65021}};   // 0, 128, 255 / 1, 2, 253
    Colour c{2, 1, {{255, 0, 0}, {10, 20, 30}}};
    struct Case {
        const char* label;
        Bytes file;
        int width;
        std::vector<int> bottomRowFirst;
    };
    const Case cases[] = {
        {"PGM 16-bit", Pgm(g, 65535, false), 3, {1, 2, 253, 0, 128, 255}},
        {"PNG colour", PngColour(c), 2, {76, 18}},
    };
    for (const Case& k : cases) {
        HGLOBAL data = ToBlock(k.file);
        IMAGEREADREQUEST request = {data, 0, 0, 0, 1};
        void* image = nullptr;
        ASSERT_EQ(1, ReadImageFile(&request, &image)) << k.label;
        Chain chain;
        ASSERT_TRUE(chain.Run(image)) << k.label;
        // Fatal on purpose: the loop below finds its pixels by this width, and Row takes its
        // stride from the header.
        ASSERT_EQ(k.width, chain.header->biWidth) << k.label;
        // Splits the flat list into rows from the bottom up: with width 3, i = 4 is row 1, column
        // 1, the 128 of the picture's top row.
        for (size_t i = 0; i < k.bottomRowFirst.size(); ++i)
            EXPECT_EQ(k.bottomRowFirst[i], chain.Row(int(i) / k.width)[i % k.width]) << k.label << " " << i;
        GlobalFree(data);
    }
}

}  // namespace
