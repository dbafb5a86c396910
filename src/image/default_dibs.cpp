#include "default_dibs.h"
#include "dib.h"
#include "library/resource_module.h"
#include "library/services.h"
#include "resource_dib.h"

namespace zfc {

namespace {

namespace sites = site::init;

struct DefaultBitmap {
    UINT id;
    int slot;                // default preview index, or kDefaultMaskSlot
    ErrorCode missingCode;   // recorded with site when the bitmap cannot be loaded
    DWORD site;
};

// The codes differ from bitmap to bitmap as the editor knows them.
const DefaultBitmap kDefaultBitmaps[] = {
    {IDB_PREVIEW_0, 0, kErrNoBitmap, sites::kPreview0},
    {IDB_PREVIEW_1, 1, kErrNoMemory, sites::kPreview1},
    {IDB_PREVIEW_4, 4, kErrNoBitmap, sites::kPreview4},
    {IDB_PREVIEW_5, 5, kErrNoMemory, sites::kPreview5},
    {IDB_DEFAULT_MASK, kDefaultMaskSlot, kErrNoMemory, sites::kDefaultMask},
    {IDB_PREVIEW_2, 2, kErrNoBitmap, sites::kPreview2},
    {IDB_PREVIEW_3, 3, kErrNoMemory, sites::kPreview3},
};

// A start-up that follows one which left the effect table empty is not
// refused and finds that start-up's DIBs still held.  They come from the same
// resource module, so each is kept as it is: rebuilding would either lose the
// old block or free a picture the editor may still be showing.
bool buildDefaultDIB(const ResourceBitmapReader& reader, const DefaultBitmap& b) {
    BITMAPINFOHEADER*& slot =
        b.slot == kDefaultMaskSlot ? g_image.pDefaultMask : g_image.pDefaultDIB[b.slot];
    if (slot) return true;
    bool missing = false;
    BITMAPINFOHEADER* dib = reader.read(g_library.hResourceModule, b.id, &missing);
    if (missing) {
        ReportError(b.missingCode, kFlagNone, kAreaInit, b.site);
        return false;
    }
    if (!dib) return false;
    if (b.slot != kDefaultMaskSlot) {
        slot = dib;
        return true;
    }
    BITMAPINFOHEADER* grey = nullptr;
    DIBToGray8(dib, &grey);
    FreeLockedBlock(dib);
    slot = grey;
    return grey != nullptr;
}

}  // namespace

bool BuildDefaultDIBs() {
    const ResourceBitmapReader reader;
    for (const DefaultBitmap& b : kDefaultBitmaps)
        if (!buildDefaultDIB(reader, b)) return false;
    return true;
}


void ReleaseDefaultDIBs(const int* order, int n) {
    for (int i = 0; i < n; ++i) {
        BITMAPINFOHEADER*& dib =
            order[i] == kDefaultMaskSlot ? g_image.pDefaultMask : g_image.pDefaultDIB[order[i]];
        if (dib) FreeLockedBlock(dib);
        dib = nullptr;
    }
}

}  // namespace zfc
