// The mask path's grey conversion (svcConvert.dll) and the manager's own
// DIBToGray8 give the same bytes for the same 24-bit picture.
#include <gtest/gtest.h>
#include <string.h>
#include <vector>
#include "image/dib.h"
#include "svcBase.h"
#include "svcConvert.h"
#include "svcImage.h"

namespace {

// 256 x 256 pixels: every red and green level against each other, blue
// from both, and a diagonal of equal samples (kept exact by both).
TEST(GreyAgreement, ServiceConversionEqualsTheManagers) {
    const int w = 256, h = 256, row = w * 3;
    std::vector<BYTE> dib(40 + size_t(row) * h);
    BITMAPINFOHEADER* src = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    zfc::InitDIBHeader(src, w, h, 24);
    BYTE* bits = dib.data() + 40;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = bits + size_t(y) * row + x * 3;   // blue, green, red
            p[2] = BYTE(x);
            p[1] = BYTE(y);
            p[0] = x == y ? BYTE(x) : BYTE((x * 7 + y * 13) & 0xFF);
        }
    BITMAPINFOHEADER* mine = nullptr;
    ASSERT_NE(nullptr, zfc::DIBToGray8(src, &mine));

    // The same picture as an image of the reader: top row first, red first.
    std::vector<BYTE> rgb(size_t(row) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const BYTE* p = bits + size_t(h - 1 - y) * row + x * 3;
            BYTE* q = rgb.data() + size_t(y) * row + x * 3;
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        }
    SVCIMAGE image = {kSvcImageMagic, kSvcImageRgb24, w, h, DWORD(row), rgb.data()};
    void* buffer = nullptr;
    void* grey = nullptr;
    HGDIOBJ gdi = nullptr, greyGdi = nullptr;
    int type = 0;
    HGLOBAL block = nullptr;
    ASSERT_EQ(1, DibToBuffer(&image, &buffer, &gdi, &type, 0));
    ASSERT_EQ(1, ConvertBufferType(2, 0, type, kSvcBufferGray8, buffer, &grey, 0, gdi, &greyGdi, 0, 0));
    ASSERT_EQ(1, BufferToDib(grey, &block, greyGdi, 0));
    const BYTE* theirs = static_cast<const BYTE*>(GlobalLock(block));
    ASSERT_NE(nullptr, theirs);
    EXPECT_EQ(0, memcmp(theirs, mine, 1064 - 1024)) << "headers";   // same 40 bytes
    EXPECT_EQ(0, memcmp(theirs + 1064, zfc::DIBBits(mine), size_t(w) * h)) << "pixels";
    GlobalUnlock(block);
    GlobalFree(block);
    FreeImageBuffer(buffer);
    FreeImageBuffer(grey);
    zfc::FreeLockedBlock(mine);
    zfc::ReleaseLuminanceTables();
}

}  // namespace
