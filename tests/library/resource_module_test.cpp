// Every string and bitmap of the resource module, at the buffer sizes the
// manager loads them with.
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>
#include <vector>
#include "resource_ids.h"
#include "library/resource_module.h"

namespace {

// Loads strings and bitmaps from the resource module and checks their text, size and pixels, then
// checks how LoadResString handles short buffers and missing strings. The handle is looked up
// without taking a reference, so the module must already be loaded in this process and is not
// freed here.
HMODULE resources() { return GetModuleHandleA("zfctxeffrc.dll"); }

struct StringCase {
    UINT id;
    // Size passed to the load call, with room for the terminator included.
    int buffer;
    const char* text;
};

// The render entry appears twice because it is loaded with two buffer sizes. The extension fits
// exactly: 4 characters and the terminator in 5 bytes.
const StringCase kStrings[] = {
    {TXE_STRING_CACHE_FILE_NAME, 30, "TXCACHE.DAT"},
    {TXE_STRING_EFFECT_FOLDER, 11, "EFFECTS\\"},
    {TXE_STRING_EFFECT_EXTENSION, 5, ".TXE"},
    {TXE_ENTRY_INFO, 32, "TxEffectInfo"},
    {TXE_ENTRY_RENDER, 32, "TxEffectRender"},
    {TXE_ENTRY_RENDER, 260, "TxEffectRender"},
    {TXE_ENTRY_DEFAULTS, 25, "TxEffectDefaults"},
    {TXE_ENTRY_PARAMS, 32, "TxEffectParams"},
};

}  // namespace

TEST(ResourceModule, StringsLoadWhole) {
    ASSERT_NE(nullptr, resources());
    for (const StringCase& c : kStrings) {
        char buf[260];
        memset(buf, 'x', sizeof buf);
        // The count leaves out the terminator, so a text cut by a small buffer would come back
        // shorter than expected.
        int n = LoadStringA(resources(), c.id, buf, c.buffer);
        EXPECT_EQ((int)strlen(c.text), n) << c.id;
        EXPECT_STREQ(c.text, buf) << c.id;
    }
}

TEST(ResourceModule, CacheFileNameFitsTheHeader) {
    char buf[30];
    // The name is exactly 11 characters long, so a longer one would break the limit.
    EXPECT_LE(LoadStringA(resources(), TXE_STRING_CACHE_FILE_NAME, buf, sizeof buf), 11);
}

TEST(ResourceModule, BitmapsLoad) {
    const UINT ids[] = {IDB_PREVIEW_2, IDB_PREVIEW_3, IDB_PREVIEW_0, IDB_PREVIEW_1,
                        IDB_PREVIEW_4, IDB_PREVIEW_5, IDB_DEFAULT_MASK};
    for (UINT id : ids) {
        HBITMAP bmp = LoadBitmapA(resources(), MAKEINTRESOURCEA(id));
        ASSERT_NE(nullptr, bmp) << id;
        BITMAP info = {};
        ASSERT_NE(0, GetObjectA(bmp, sizeof info, &info));
        EXPECT_GT(info.bmWidth, 16) << id;
        EXPECT_GT(info.bmHeight, 16) << id;
        DeleteObject(bmp);
    }
}

TEST(ResourceModule, DefaultMaskIsAFullRamp) {
    // The default wipe must start on pure black and end on pure white.
    HBITMAP bmp = LoadBitmapA(resources(), MAKEINTRESOURCEA(IDB_DEFAULT_MASK));
    ASSERT_NE(nullptr, bmp);
    BITMAP info = {};
    GetObjectA(bmp, sizeof info, &info);
    // A positive height gives bottom-up rows, so px starts with the bottom row of the picture.
    BITMAPINFOHEADER bih = {sizeof bih, info.bmWidth, info.bmHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> px(((info.bmWidth * 3 + 3) & ~3) * info.bmHeight);
    HDC dc = GetDC(nullptr);
    ASSERT_EQ(info.bmHeight, GetDIBits(dc, bmp, 0, info.bmHeight, px.data(),
                                       reinterpret_cast<BITMAPINFO*>(&bih), DIB_RGB_COLORS));
    ReleaseDC(nullptr, dc);
    DeleteObject(bmp);
    EXPECT_EQ(0, px[0]);
    // First byte of the last pixel in that row. The loop below steps 3 bytes at a time, and equal
    // neighbours are allowed, but no step may get darker.
    EXPECT_EQ(255, px[(info.bmWidth - 1) * 3]);
    for (int x = 1; x < info.bmWidth; ++x) EXPECT_GE(px[x * 3], px[(x - 1) * 3]);
}

TEST(ResourceModule, LoadResStringCutsLongTextsAndReadsMissingOnesAsEmpty) {
    // LoadResString takes its module from this shared record, so it must be set before the first
    // call.
    zfc::g_library.hResourceModule = resources();
    struct Case {
        UINT id;
        int size;
        int length;
        const char* text;   // null: the buffer is not touched
    };
    // Size 5 leaves room for 4 characters and the terminator, hence "TxEf". Size 0 has no room
    // even for a terminator, so nothing is written.
    const Case cases[] = {
        {TXE_ENTRY_RENDER, 32, 14, "TxEffectRender"},
        {TXE_ENTRY_RENDER, 5, 4, "TxEf"},
        {40099, 32, 0, ""},      // no such string
        {TXE_ENTRY_INFO, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        char buf[40];
        memset(buf, 'x', sizeof buf);
        EXPECT_EQ(c.length, zfc::LoadResString(c.id, buf, c.size)) << c.id << "/" << c.size;
        if (c.text)
            EXPECT_STREQ(c.text, buf) << c.id << "/" << c.size;
        else
            EXPECT_EQ('x', buf[0]);
        // The first byte behind the given size must keep its fill: buf[5] for size 5, buf[32] for
        // size 32, both inside the 40 bytes.
        EXPECT_EQ('x', buf[c.size > 0 ? c.size : 0]);   // nothing past the buffer
    }
}
