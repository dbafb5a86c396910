// DIB rules and conversions: row lengths, header filling, where the rows
// are, capturing bitmaps, and the grey conversion.
#include <gtest/gtest.h>
#include <string.h>
#include <vector>
#include "image/dib.h"
#include "image/image_state.h"
#include "test_support.h"

using namespace zfc;
using zfctest::CurrentError;

namespace {

// Callers clear the error before the step under test, so a match here cannot come from an earlier
// case. A mismatch is reported without ending the test.
void ExpectError(DWORD code, DWORD flag, DWORD site) {
    EXPECT_TRUE(zfctest::HasRecordedError(code, flag, 26u, site));
}

// A 24-bit DIB in a locked block whose pixel (x, y) is given by `fill`.
template <class Fill>
BITMAPINFOHEADER* Make24(WORD width, WORD height, Fill fill) {
    // The stride includes padding: a width of 5 needs 15 bytes of pixels and gets rows of 16.
    DWORD row = DIBRowBytes(width, 24);
    // The 40 bytes are the header. A 24-bit DIB has no colour table, so the rows follow at once.
    // The caller owns the block and gives it back with FreeLockedBlock.
    auto* h = static_cast<BITMAPINFOHEADER*>(AllocLockedBlock(kBlockFlags, 40 + row * height));
    InitDIBHeader(h, width, height, 24);
    // The header has to be filled first, because DIBBits works out the position of the rows from
    // its fields.
    BYTE* bits = DIBBits(h);
    // Here y counts rows in memory order, and with a positive height row 0 is the bottom of the
    // picture. `fill` gets a pointer to three bytes in the order B, G, R; padding bytes are not
    // passed to it.
    for (WORD y = 0; y < height; ++y)
        for (WORD x = 0; x < width; ++x) fill(x, y, bits + y * row + 3 * x);
    return h;
}

// Owns the GDI bitmap and deletes it on scope exit, so a failed ASSERT that returns early does not
// leak the handle.
class ScopedBitmap {
public:
    explicit ScopedBitmap(HBITMAP b) : b_(b) {}
    ~ScopedBitmap() { if (b_) DeleteObject(b_); }
    HBITMAP get() const { return b_; }
private:
    HBITMAP b_;
};

}  // namespace

TEST(DibRows, RowBytesPadToFourBytes) {
    struct Case { DWORD width, bits, bytes; };
    // Width 33 at 24 bits has 99 bytes of pixels, padded to 100; width 4 at 8 bits is already a
    // multiple of four and gets nothing added.
    const Case cases[] = {{0, 24, 0}, {1, 24, 4}, {4, 24, 12}, {5, 24, 16}, {33, 24, 100},
                          {1, 8, 4}, {5, 8, 8}, {33, 8, 36}, {4, 8, 4}};
    for (const Case& c : cases) EXPECT_EQ(c.bytes, DIBRowBytes(c.width, c.bits)) << c.width << "x" << c.bits;
}

TEST(DibHeader, InitFillsSizesByTheRowRule) {
    struct Case { WORD width, height, bits; DWORD clrUsed, sizeImage; };
    // An 8-bit row of 33 takes 36 bytes, so two rows give 72. The last case needs a size of 65536,
    // which no longer fits in 16 bits. An empty picture has size 0, but at 8 bits it still claims
    // its 256 colours.
    const Case cases[] = {{33, 2, 24, 0, 200}, {33, 2, 8, 256, 72}, {0, 2, 24, 0, 0},
                          {5, 0, 8, 256, 0}, {65535, 1, 8, 256, 65536}};
    for (const Case& c : cases) {
        BITMAPINFOHEADER h;
        // Filling the header with a non-zero pattern first exposes a checked field that
        // InitDIBHeader leaves unwritten.
        memset(&h, 0xCD, sizeof h);
        InitDIBHeader(&h, c.width, c.height, c.bits);
        EXPECT_EQ(40u, h.biSize);
        EXPECT_EQ(static_cast<LONG>(c.width), h.biWidth);
        EXPECT_EQ(static_cast<LONG>(c.height), h.biHeight);
        EXPECT_EQ(1, h.biPlanes);
        EXPECT_EQ(c.bits, h.biBitCount);
        EXPECT_EQ(0u, h.biCompression);
        EXPECT_EQ(c.clrUsed, h.biClrUsed) << c.width;
        EXPECT_EQ(c.sizeImage, h.biSizeImage) << c.width;
        EXPECT_EQ(0, h.biXPelsPerMeter);
        EXPECT_EQ(0u, h.biClrImportant);
    }
}

TEST(DibBits, RowsFollowTheHeaderOrLieAtTheAddressGiven) {
    alignas(4) BYTE block[40 + 1024 + 16] = {};
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(block);
    InitDIBHeader(h, 2, 2, 24);
    EXPECT_EQ(block + 40, DIBBits(h));
    h->biClrImportant = 1;   // 0 and 1 are not addresses
    EXPECT_EQ(block + 40, DIBBits(h));
    BYTE outside[16];
    // The address travels in a 32-bit header field, so this relies on pointers that fit in a
    // DWORD.
    h->biClrImportant = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(outside));
    EXPECT_EQ(outside, DIBBits(h));
    // Filling the header anew sets biClrUsed to 256, and 256 entries of 4 bytes put the rows 1024
    // bytes after the header.
    InitDIBHeader(h, 2, 2, 8);
    EXPECT_EQ(block + 40 + 1024, DIBBits(h));
    h->biClrImportant = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(outside));
    EXPECT_EQ(block + 40 + 1024, DIBBits(h));   // only 24-bit headers carry an address
    // The table's length comes from biClrUsed, not from the bit depth: 16 entries of 4 bytes are
    // 64.
    h->biClrUsed = 16;
    EXPECT_EQ(block + 40 + 64, DIBBits(h));
}

TEST(LockedBlock, AllocResizeAndFree) {
    BYTE* p = static_cast<BYTE*>(AllocLockedBlock(kBlockFlags, 100));
    ASSERT_NE(nullptr, p);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(0, p[i]);
    memset(p, 0x3C, 100);
    // The block may move, so from here on only q is valid. The old 100 bytes must be kept and the
    // added ones must be zero.
    BYTE* q = static_cast<BYTE*>(ReAllocLockedBlock(p, 5000, kBlockFlags));
    ASSERT_NE(nullptr, q);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(0x3C, q[i]);
    for (int i = 100; i < 5000; ++i) ASSERT_EQ(0, q[i]) << i;
    EXPECT_EQ(1, FreeLockedBlock(q));
}

TEST(LockedBlock, FailedResizeKeepsTheBlock) {
    BYTE* p = static_cast<BYTE*>(AllocLockedBlock(kBlockFlags, 64));
    ASSERT_NE(nullptr, p);
    p[0] = 0x42;
    // A refused resize returns null and leaves the old block with the caller, who must still free
    // it. Overwriting the only pointer with the result would therefore lose the block.
    EXPECT_EQ(nullptr, ReAllocLockedBlock(p, 0xF0000000u, kBlockFlags));
    EXPECT_EQ(0x42, p[0]);
    EXPECT_EQ(1, FreeLockedBlock(p));
}

TEST(LockedBlock, FreeOfANonBlockGivesZero) {
    BYTE stack[64] = {};
    // Neither an address inside a stack array nor null belongs to a block; both must be answered
    // with 0.
    EXPECT_EQ(0, FreeLockedBlock(stack + 8));
    EXPECT_EQ(0, FreeLockedBlock(nullptr));
}

TEST(BitmapToDib, CapturesAtTheRequestedOrAutomaticDepth) {
    struct Case { int bitmapBits; int requested; WORD bits; DWORD clrUsed; };
    // A request of 0 or -1 chooses by the bitmap's own depth: 1, 4 and 8 bits become 8 with a full
    // table, 16 and 32 become 24.
    const Case cases[] = {{24, 24, 24, 0}, {32, 24, 24, 0}, {32, 0, 24, 0},
                          {16, 0, 24, 0}, {4, 0, 8, 256}, {1, -1, 8, 256}, {8, 0, 8, 256}};
    const int w = 7, h = 3;
    std::vector<BYTE> pixels(64 * 64, 0x99);
    for (const Case& c : cases) {
        ScopedBitmap bmp(CreateBitmap(w, h, 1, c.bitmapBits, pixels.data()));
        ASSERT_NE(nullptr, bmp.get()) << c.bitmapBits;
        zfctest::ClearError();
        BITMAPINFOHEADER* dib = BitmapToDIB(bmp.get(), c.requested);
        ASSERT_NE(nullptr, dib) << c.bitmapBits << " " << c.requested;
        EXPECT_FALSE(CurrentError().set);
        EXPECT_EQ(c.bits, dib->biBitCount) << c.bitmapBits;
        EXPECT_EQ(w, dib->biWidth);
        EXPECT_EQ(h, dib->biHeight);
        if (c.bits == 8) {
            EXPECT_EQ(c.clrUsed, dib->biClrUsed) << c.bitmapBits;
        }
        DWORD size = DIBRowBytes(w, c.bits) * h;
        EXPECT_EQ(size, dib->biSizeImage);
        // 1064 is the 40-byte header plus 256 table entries of 4 bytes. At width 7 and height 3
        // the rows add 24 bytes at 8 bits, or 72 at 24 bits.
        DWORD block = (c.bits == 8 ? 1064u : 40u) + size;
        EXPECT_EQ(block, GlobalSize(GlobalHandle(dib))) << c.bitmapBits;
        // The rows must end exactly where the block ends, with no gap after the table.
        EXPECT_EQ(reinterpret_cast<BYTE*>(dib) + block - size, DIBBits(dib));
        EXPECT_EQ(1, FreeLockedBlock(dib));
    }
}

TEST(BitmapToDib, KeepsThePixels) {
    // A 24-bit DIB section: rows bottom-up, B G R.
    BITMAPINFO bi = {};
    InitDIBHeader(&bi.bmiHeader, 3, 2, 24);
    // The section's memory belongs to the bitmap and goes away with it, so it is not freed
    // separately.
    void* bits = nullptr;
    ScopedBitmap bmp(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_NE(nullptr, bmp.get());
    BYTE* b = static_cast<BYTE*>(bits);
    for (int i = 0; i < 24; ++i) b[i] = static_cast<BYTE>(i * 10);
    BITMAPINFOHEADER* dib = BitmapToDIB(bmp.get(), 24);
    ASSERT_NE(nullptr, dib);
    // Each row is 12 bytes, 9 of pixels and 3 of padding. Only the pixels are compared, which is
    // why the second row is checked separately from offset 12.
    EXPECT_EQ(0, memcmp(b, DIBBits(dib), 9));
    EXPECT_EQ(0, memcmp(b + 12, DIBBits(dib) + 12, 9));
    FreeLockedBlock(dib);
}

TEST(BitmapToDib, RefusesANullBitmapAndDepthsWithoutRoomForTheirTable) {
    zfctest::ClearError();
    EXPECT_EQ(nullptr, BitmapToDIB(nullptr, 24));
    ExpectError(3000, 0, 1);
    ScopedBitmap bmp(CreateBitmap(4, 4, 1, 32, nullptr));
    // The bitmap is valid, so the refusal must come from the depth. Unlike 0 and -1, these
    // requests are not replaced by an automatic choice.
    for (int depth : {1, 4, 2, 48}) {
        zfctest::ClearError();
        EXPECT_EQ(nullptr, BitmapToDIB(bmp.get(), depth)) << depth;
        ExpectError(3000, 0, 1);
    }
}

TEST(GrayConversion, GreyValuesByTheLumaTables) {
    struct Case { BYTE b, g, r, grey; };
    const Case cases[] = {{255, 255, 255, 255}, {0, 0, 255, 76}, {0, 255, 0, 149},
                          {255, 0, 0, 29}, {0, 0, 0, 0}, {128, 128, 128, 128},
                          {10, 20, 30, 22}};
    for (const Case& c : cases) {
        BITMAPINFOHEADER* src = Make24(1, 1, [&](WORD, WORD, BYTE* p) { p[0] = c.b; p[1] = c.g; p[2] = c.r; });
        BITMAPINFOHEADER* out = nullptr;
        BITMAPINFOHEADER* grey = DIBToGray8(src, &out);
        ASSERT_NE(nullptr, grey);
        EXPECT_EQ(grey, out);
        EXPECT_EQ(c.grey, DIBBits(grey)[0]) << int(c.b) << "," << int(c.g) << "," << int(c.r);
        // The result is a block of its own; the conversion leaves the source to the caller, so
        // both are freed.
        FreeLockedBlock(grey);
        FreeLockedBlock(src);
    }
    ASSERT_NE(nullptr, g_image.pLuminance);
    // The tables lie one after another, 256 entries each: red, green, blue. The last entry of each
    // matches the single-colour cases above.
    EXPECT_EQ(76, g_image.pLuminance[255]);
    EXPECT_EQ(149, g_image.pLuminance[256 + 255]);
    EXPECT_EQ(29, g_image.pLuminance[512 + 255]);
    // The added 128 rounds: 280 >> 8 is 1, where 152 >> 8 would be 0.
    EXPECT_EQ(1, g_image.pLuminance[2]);   // (76 * 2 + 128) >> 8
}

TEST(GrayConversion, HeaderTableAndRowLengths) {
    // Width 5: source rows of 16 bytes, grey rows of 8; rows keep their order.
    BITMAPINFOHEADER* src = Make24(5, 3, [](WORD x, WORD y, BYTE* p) {
        // Equal channels keep their value as grey, and all fifteen pixels differ, so swapped rows
        // or a wrong stride would show.
        p[0] = p[1] = p[2] = static_cast<BYTE>(10 * y + x);
    });
    // InitDIBHeader leaves this at 0, so the value can reach the grey header only by being taken
    // over from the source.
    src->biXPelsPerMeter = 2835;
    BITMAPINFOHEADER* out = nullptr;
    BITMAPINFOHEADER* grey = DIBToGray8(src, &out);
    ASSERT_NE(nullptr, grey);
    EXPECT_EQ(40u, grey->biSize);
    EXPECT_EQ(5, grey->biWidth);
    EXPECT_EQ(3, grey->biHeight);
    EXPECT_EQ(8, grey->biBitCount);
    EXPECT_EQ(24u, grey->biSizeImage);
    EXPECT_EQ(256u, grey->biClrUsed);
    EXPECT_EQ(2835, grey->biXPelsPerMeter);
    EXPECT_EQ(1064u + 24u, GlobalSize(GlobalHandle(grey)));
    // The table starts right after the 40-byte header and maps each index to itself, so a pixel's
    // byte is its grey level.
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<BYTE*>(grey) + 40);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(i, table[i].rgbBlue);
        ASSERT_EQ(i, table[i].rgbGreen);
        ASSERT_EQ(i, table[i].rgbRed);
        ASSERT_EQ(0, table[i].rgbReserved);
    }
    const BYTE* rows = DIBBits(grey);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(10 * y + x, rows[8 * y + x]) << x << "," << y;
    FreeLockedBlock(grey);
    FreeLockedBlock(src);
}

TEST(GrayConversion, ReadsPixelsFromTheAddressInTheHeader) {
    BYTE outside[4] = {0, 0, 255, 0};   // one red pixel
    // A bare header with no rows behind it: the pixel can come only from the address in
    // biClrImportant.
    BITMAPINFOHEADER src;
    InitDIBHeader(&src, 1, 1, 24);
    src.biClrImportant = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(outside));
    BITMAPINFOHEADER* out = nullptr;
    BITMAPINFOHEADER* grey = DIBToGray8(&src, &out);
    ASSERT_NE(nullptr, grey);
    EXPECT_EQ(76, DIBBits(grey)[0]);
    FreeLockedBlock(grey);
}

TEST(GrayConversion, RefusesWhatItCannotConvert) {
    // Not 24 bits, too wide for the 16-bit row arithmetic, top-down, empty.
    struct Case { WORD bits; LONG width, height; };
    // Width 21845 is the first one too wide: 3 * 21845 + 3 = 65538, past the 16-bit limit of
    // 65535.
    const Case cases[] = {{8, 4, 4}, {32, 4, 4}, {24, 21845, 1}, {24, 70000, 1}, {24, 4, -4},
                          {24, 0, 4}, {24, 4, 0}};
    for (const Case& c : cases) {
        BITMAPINFOHEADER src;
        InitDIBHeader(&src, 1, 1, c.bits);
        // Width and height are set directly because InitDIBHeader takes WORDs, which can hold
        // neither 70000 nor -4.
        src.biWidth = c.width;
        src.biHeight = c.height;
        BITMAPINFOHEADER sentinel;
        // On refusal the caller's pointer must stay untouched, which a null start value could not
        // show. There are no rows behind src either, so the checks have to come before any pixel
        // is read.
        BITMAPINFOHEADER* out = &sentinel;
        zfctest::ClearError();
        EXPECT_EQ(nullptr, DIBToGray8(&src, &out)) << c.bits << " " << c.width << "x" << c.height;
        EXPECT_EQ(&sentinel, out);
        ExpectError(1001, 0, 5);
    }
}

TEST(GrayConversion, WidestConvertibleSource) {
    const WORD w = 21844;   // 3 * w + 3 = 65535: the last row length that fits
    BITMAPINFOHEADER* src = Make24(w, 2, [](WORD x, WORD, BYTE* p) { p[0] = p[1] = p[2] = static_cast<BYTE>(x); });
    BITMAPINFOHEADER* out = nullptr;
    BITMAPINFOHEADER* grey = DIBToGray8(src, &out);
    ASSERT_NE(nullptr, grey);
    // The last pixel of the second row, at index 21844 + 21843. Its value is the low byte of
    // 21843, which is 83.
    EXPECT_EQ(static_cast<BYTE>(w - 1), DIBBits(grey)[DIBRowBytes(w, 8) + w - 1]);
    FreeLockedBlock(grey);
    FreeLockedBlock(src);
}
