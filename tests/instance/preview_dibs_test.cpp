// Default preview DIBs by index and an effect module's hardware preview.
#include <gtest/gtest.h>
#include <vector>
#include "started_catalog.h"

namespace {

// Checks the picture blocks that the manager hands to an editor: the six default previews, the
// hardware preview taken from an effect module, and vxReleaseDIB's choice of which blocks to free.
// Each test starts a catalog through the fixture, passes a slot to a query, then judges the return
// value and the slot separately, because the two do not always agree. Expected default pixels are
// read from the resource module itself. Hardware previews belong to the caller, who ends them with
// FreeEditorDIB or vxReleaseDIB, while default pictures and the default mask stay with the
// manager.
class PreviewDIBs : public zfctest::CatalogTest {};

// Neither null nor a real block, so a slot left alone can be told from one set to null. It is only
// compared, never read through.
BITMAPINFOHEADER* const kSentinel = reinterpret_cast<BITMAPINFOHEADER*>(0x5EED0104);

// The pixels of a resource module bitmap as a 24-bit bottom-up DIB would
// hold them.
std::vector<BYTE> ResourcePixels(int id, LONG* width, LONG* height) {
    // GetModuleHandleA adds no reference, so the module must already be loaded and is not freed
    // here.
    HMODULE rc = GetModuleHandleA("zfctxeffrc.dll");
    HBITMAP bitmap = LoadBitmapA(rc, MAKEINTRESOURCEA(id));
    std::vector<BYTE> bits;
    // An empty result means the bitmap is missing; width and height are then left unset, so
    // callers check for empty first.
    if (!bitmap) return bits;
    BITMAP info;
    GetObjectA(bitmap, sizeof info, &info);
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof h;
    h.biWidth = *width = info.bmWidth;
    // A positive height asks GetDIBits for bottom-up rows, the order the comparison relies on.
    h.biHeight = *height = info.bmHeight;
    h.biPlanes = 1;
    h.biBitCount = 24;
    // Rows are padded to a multiple of 4 bytes: a width of 21 needs 63 bytes and takes 64, a width
    // of 20 takes exactly 60.
    bits.resize(((info.bmWidth * 3 + 3) & ~3) * info.bmHeight);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bitmap, 0, info.bmHeight, bits.data(), reinterpret_cast<BITMAPINFO*>(&h),
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(bitmap);
    return bits;
}

TEST_F(PreviewDIBs, EachIndexGivesItsBitmap) {
    startWith({"PLAIN"});
    // The ids do not follow the index order: index 0 is 4023, but index 2 is 4021.
    const int kBitmapOfIndex[6] = {4023, 4024, 4021, 4022, 4025, 4026};
    for (int i = 0; i < 6; ++i) {
        BITMAPINFOHEADER* dib = kSentinel;
        ASSERT_EQ(1, fx_->vxGetDefaultDIB(i, &dib)) << i;
        ASSERT_NE(nullptr, dib);
        ASSERT_NE(kSentinel, dib);
        EXPECT_EQ(24, dib->biBitCount) << i;
        LONG w = 0, h = 0;
        std::vector<BYTE> expect = ResourcePixels(kBitmapOfIndex[i], &w, &h);
        ASSERT_FALSE(expect.empty());
        EXPECT_EQ(w, dib->biWidth);
        EXPECT_EQ(h, dib->biHeight);
        // A 24-bit DIB without a colour table has its pixels directly behind the header.
        const BYTE* bits = reinterpret_cast<const BYTE*>(dib) + dib->biSize;
        EXPECT_EQ(0, memcmp(expect.data(), bits, expect.size())) << "index " << i;
    }
}

TEST_F(PreviewDIBs, IndexOutOfRangeGivesOneAndLeavesTheSlot) {
    startWith({"PLAIN"});
    // 6 is the first index past the valid range 0 to 5. The answer 1 is the same as for success,
    // so only the untouched slot shows that nothing was given.
    for (int i : {6, -1, 1000}) {
        BITMAPINFOHEADER* dib = kSentinel;
        EXPECT_EQ(1, fx_->vxGetDefaultDIB(i, &dib)) << i;
        EXPECT_EQ(kSentinel, dib);
    }
}

TEST_F(PreviewDIBs, AfterEndEveryIndexGivesNull) {
    startWith({"PLAIN"});
    // Once the catalog is stopped, the same indexes answer 0 and the slot is overwritten with
    // null, unlike an out-of-range index, which leaves it alone.
    stop();
    for (int i = 0; i < 6; ++i) {
        BITMAPINFOHEADER* dib = kSentinel;
        EXPECT_EQ(0, fx_->vxGetDefaultDIB(i, &dib)) << i;
        EXPECT_EQ(nullptr, dib);
    }
}

// Frees a locked global block from its pointer: the handle is looked up, its lock dropped, then
// the memory freed. The pointer is invalid afterwards.
void FreeEditorDIB(BITMAPINFOHEADER* dib) {
    HGLOBAL h = GlobalHandle(dib);
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST_F(PreviewDIBs, HardwarePreviewOfTheModule) {
    startWith({"PLAIN", "NORENDER"});
    GETEFF r = Add("PLAIN");
    for (int round = 0; round < 3; ++round) {
        BITMAPINFOHEADER* dib = kSentinel;
        zfctest::ClearError();
        // The answer is 0 even when a picture is delivered, so success is read from the slot and
        // the absence of a recorded error.
        EXPECT_EQ(0, fx_->vxGetHWDIB(&r, &dib));
        ASSERT_NE(kSentinel, dib);
        ASSERT_NE(nullptr, dib);
        EXPECT_EQ(24, dib->biBitCount);
        EXPECT_EQ(20, dib->biWidth);
        EXPECT_EQ(10, dib->biHeight);
        EXPECT_FALSE(zfctest::CurrentError().set);
        EXPECT_FALSE(IsLoaded("PLAIN"));
        FreeEditorDIB(dib);
    }
    fx_->vxClipDelete(&r);
}

TEST_F(PreviewDIBs, ModuleWithoutBitmap104) {
    startWith({"PLAIN", "NORENDER"});
    GETEFF r = Add("NORENDER");
    BITMAPINFOHEADER* dib = kSentinel;
    zfctest::ClearError();
    EXPECT_EQ(0, fx_->vxGetHWDIB(&r, &dib));
    EXPECT_EQ(kSentinel, dib);
    EXPECT_TRUE(zfctest::HasRecordedError(3002u, 0u, 17u, 2u));
    EXPECT_FALSE(IsLoaded("NORENDER"));
    fx_->vxClipDelete(&r);
}

TEST_F(PreviewDIBs, ModuleThatCannotBeLoaded) {
    startWith({"PLAIN"});
    GETEFF r = Add("PLAIN");
    // Removed only after the instance exists, so the failure arises in vxGetHWDIB and not in Add.
    Remove("PLAIN");
    BITMAPINFOHEADER* dib = kSentinel;
    zfctest::ClearError();
    EXPECT_EQ(0, fx_->vxGetHWDIB(&r, &dib));
    EXPECT_EQ(kSentinel, dib);
    EXPECT_TRUE(zfctest::HasRecordedError(4029u, 0u, 3u, 3u));
    fx_->vxClipDelete(&r);
}

}  // namespace

namespace release {

// A DIB-shaped block the editor allocated, in each allocator it may use.
struct Foreign {
    const char* what;
    BITMAPINFOHEADER* (*make)();
    void (*free)(BITMAPINFOHEADER*);
};

// Writes only the header fields, so the block must be non-null and hold at least 40 bytes. The 2
// by 2 picture it describes needs 40 + 2 * 8 = 56 bytes, which fits the 64 allocated below.
BITMAPINFOHEADER* Shaped(void* p) {
    auto* h = static_cast<BITMAPINFOHEADER*>(p);
    h->biSize = 40;
    h->biWidth = h->biHeight = 2;
    h->biPlanes = 1;
    h->biBitCount = 24;
    return h;
}

// Each entry pairs an allocation with its own way of freeing. A fixed global block's pointer is
// also its handle, but the movable one must go through FreeEditorDIB to recover its handle.
const Foreign kForeign[] = {
    {"process heap", [] { return Shaped(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 64)); },
     [](BITMAPINFOHEADER* p) { HeapFree(GetProcessHeap(), 0, p); }},
    {"GlobalAlloc fixed", [] { return Shaped(GlobalAlloc(GPTR, 64)); },
     [](BITMAPINFOHEADER* p) { GlobalFree(p); }},
    {"GlobalAlloc movable, locked", [] { return Shaped(GlobalLock(GlobalAlloc(GHND, 64))); },
     [](BITMAPINFOHEADER* p) { FreeEditorDIB(p); }},
    {"LocalAlloc", [] { return Shaped(LocalAlloc(LPTR, 64)); },
     [](BITMAPINFOHEADER* p) { LocalFree(p); }},
};

TEST_F(PreviewDIBs, ReleaseRefusesEveryDIBNotHandedOutByGetHWDIB) {
    startWith({"PLAIN", "MASKWIPE"});
    EXPECT_EQ(0, vxReleaseDIB(nullptr));
    for (const Foreign& f : kForeign) {
        BITMAPINFOHEADER* dib = f.make();
        ASSERT_NE(nullptr, dib) << f.what;
        EXPECT_EQ(0, vxReleaseDIB(dib)) << f.what;
        EXPECT_EQ(40u, dib->biSize) << f.what;   // still the editor's, still readable
        f.free(dib);
    }
    // The manager's own pictures and default mask stay handed out, unharmed.
    for (int i = 0; i < 6; ++i) {
        BITMAPINFOHEADER* dib = nullptr;
        ASSERT_EQ(1, fx_->vxGetDefaultDIB(i, &dib));
        EXPECT_EQ(0, vxReleaseDIB(dib)) << "default picture " << i;
        BITMAPINFOHEADER* again = nullptr;
        fx_->vxGetDefaultDIB(i, &again);
        // The same pointer must come back, and a non-zero GlobalSize shows that the block behind
        // it still exists.
        EXPECT_EQ(dib, again);
        EXPECT_NE(0u, GlobalSize(GlobalHandle(again))) << i;
    }
    GETEFF mask = Add("MASKWIPE");
    void* pMask = nullptr;
    ASSERT_EQ(1, fx_->vxGetMask(&mask, &pMask));
    ASSERT_NE(nullptr, pMask);
    EXPECT_EQ(0, vxReleaseDIB(static_cast<BITMAPINFOHEADER*>(pMask)));
    EXPECT_NE(0u, GlobalSize(GlobalHandle(pMask)));
    fx_->vxClipDelete(&mask);
}

TEST_F(PreviewDIBs, ReleaseFreesAHardwareDIBOnce) {
    startWith({"PLAIN"});
    GETEFF r = Add("PLAIN");
    BITMAPINFOHEADER* dib = nullptr;
    EXPECT_EQ(0, fx_->vxGetHWDIB(&r, &dib));
    ASSERT_NE(nullptr, dib);
    EXPECT_EQ(1, vxReleaseDIB(dib));
    EXPECT_EQ(0, vxReleaseDIB(dib));   // given back already
    // An editor that freed one itself may get the same address again.
    BITMAPINFOHEADER* first = nullptr;
    fx_->vxGetHWDIB(&r, &first);
    // This bypasses vxReleaseDIB, so the manager is not told. If the second preview lands on the
    // same address, it must still be released exactly once: 1, then 0.
    FreeEditorDIB(first);
    BITMAPINFOHEADER* second = nullptr;
    fx_->vxGetHWDIB(&r, &second);
    EXPECT_EQ(1, vxReleaseDIB(second));
    EXPECT_EQ(0, vxReleaseDIB(second));
    fx_->vxClipDelete(&r);
}

}  // namespace release
