// Default pictures copied from the resource's packed DIB against the GDI way
// (a device bitmap read back by BitmapToDIB): the same block, byte for byte,
// and the cases the copy leaves to the GDI way.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "image/dib.h"
#include "image/resource_dib.h"
#include "test_support.h"

using namespace zfc;

namespace {

// A packed 24-bit DIB with pseudo-random pixels and non-zero row padding,
// which the copy must not carry over.
std::vector<BYTE> MakePacked(LONG width, LONG height) {
    const DWORD row = DIBRowBytes(static_cast<DWORD>(width), 24);
    std::vector<BYTE> packed(40 + row * static_cast<DWORD>(height), 0xAB);
    BITMAPINFOHEADER h = {};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biXPelsPerMeter = 2835;   // resolutions the GDI way drops
    h.biYPelsPerMeter = 2835;
    memcpy(packed.data(), &h, sizeof h);
    unsigned seed = static_cast<unsigned>(width * 7919 + height);
    for (LONG y = 0; y < height; ++y)
        for (DWORD i = 0; i < static_cast<DWORD>(width) * 3; ++i) {
            seed = seed * 1103515245u + 12345u;
            packed[40 + y * row + i] = static_cast<BYTE>(seed >> 16);
        }
    return packed;
}

// What vxInit got before: a device bitmap of the screen's format, read back.
BITMAPINFOHEADER* ThroughGdi(const std::vector<BYTE>& packed) {
    const auto* info = reinterpret_cast<const BITMAPINFO*>(packed.data());
    HDC dc = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, packed.data() + 40, info,
                                    DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    BITMAPINFOHEADER* dib = BitmapToDIB(bitmap, 24);
    DeleteObject(bitmap);
    return dib;
}

SIZE_T BlockSize(const void* p) { return GlobalSize(GlobalHandle(p)); }

void ExpectSameBlock(const BITMAPINFOHEADER* expected, const BITMAPINFOHEADER* actual) {
    ASSERT_NE(nullptr, expected);
    ASSERT_NE(nullptr, actual);
    ASSERT_EQ(BlockSize(expected), BlockSize(actual));
    EXPECT_EQ(0, memcmp(expected, actual, BlockSize(expected)));
}

}  // namespace

TEST(ResourceDib, CopyEqualsTheGdiWayByteForByte) {
    struct Case { LONG width, height; };
    const Case cases[] = {{1, 1}, {2, 3}, {3, 2}, {5, 4}, {33, 7}, {96, 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        std::vector<BYTE> packed = MakePacked(c.width, c.height);
        BITMAPINFOHEADER* gdi = ThroughGdi(packed);
        BITMAPINFOHEADER* copy = CopyPackedDIB24(packed.data(), static_cast<DWORD>(packed.size()));
        ExpectSameBlock(gdi, copy);
        if (gdi) FreeLockedBlock(gdi);
        if (copy) FreeLockedBlock(copy);
    }
}

TEST(ResourceDib, ShippedDefaultBitmapsEqualTheGdiWay) {
    HMODULE rc = LoadLibraryA("zfctxeffrc.dll");
    ASSERT_NE(nullptr, rc);
    const ResourceBitmapReader reader;
    // The seven default pictures: previews 4021..4026 and the mask 4032.
    for (UINT id : {4021u, 4022u, 4023u, 4024u, 4025u, 4026u, 4032u}) {
        SCOPED_TRACE(id);
        HBITMAP bitmap = LoadBitmapA(rc, MAKEINTRESOURCEA(id));
        ASSERT_NE(nullptr, bitmap);
        BITMAPINFOHEADER* gdi = BitmapToDIB(bitmap, 24);
        DeleteObject(bitmap);
        bool missing = true;
        BITMAPINFOHEADER* read = reader.read(rc, id, &missing);
        EXPECT_FALSE(missing);
        ExpectSameBlock(gdi, read);
        // The shipped pictures are of the form that is copied, not read back.
        HRSRC found = FindResourceA(rc, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_BITMAP));
        ASSERT_NE(nullptr, found);
        const void* packed = LockResource(LoadResource(rc, found));
        BITMAPINFOHEADER* copy = CopyPackedDIB24(packed, SizeofResource(rc, found));
        ExpectSameBlock(gdi, copy);
        for (BITMAPINFOHEADER* dib : {gdi, read, copy})
            if (dib) FreeLockedBlock(dib);
    }
    FreeLibrary(rc);
}

TEST(ResourceDib, MissingBitmapIsToldAndNothingReported) {
    HMODULE rc = LoadLibraryA("zfctxeffrc.dll");
    ASSERT_NE(nullptr, rc);
    zfctest::ClearError();
    bool missing = false;
    EXPECT_EQ(nullptr, ResourceBitmapReader().read(rc, 4999, &missing));
    EXPECT_TRUE(missing);
    EXPECT_FALSE(zfctest::CurrentError().set);
    FreeLibrary(rc);
}

TEST(ResourceDib, OtherPackedFormsAreLeftToTheGdiWay) {
    struct Case { const char* what; LONG offset; DWORD value; DWORD size; };
    const std::vector<BYTE> good = MakePacked(4, 3);   // rows of 12 bytes: 76 bytes
    const Case cases[] = {
        {"8 bits", 14, 8, 76},
        {"compressed", 16, BI_RLE8, 76},
        {"top-down", 8, static_cast<DWORD>(-3), 76},
        {"colour table", 32, 16, 76},
        {"other header size", 0, 108, 76},
        {"rows cut short", 0, 40, 75},
        {"header cut short", 0, 40, 39},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> packed = good;
        if (c.what == std::string("8 bits"))
            memcpy(packed.data() + c.offset, &c.value, 2);   // biBitCount is 16 bits
        else
            memcpy(packed.data() + c.offset, &c.value, 4);
        EXPECT_EQ(nullptr, CopyPackedDIB24(packed.data(), c.size)) << c.what;
    }
    EXPECT_EQ(nullptr, CopyPackedDIB24(nullptr, 76));
}
