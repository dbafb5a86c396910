#include "default_dibs.h"
#include "dib.h"

namespace zfc {

BITMAPINFOHEADER* g_pDefaultDIB[kDefaultPreviews] = {};
BITMAPINFOHEADER* g_pDefaultMask = nullptr;

void ReleaseDefaultDIBs(const int* order, int n) {
    for (int i = 0; i < n; ++i) {
        BITMAPINFOHEADER*& dib = order[i] == kDefaultMaskSlot ? g_pDefaultMask : g_pDefaultDIB[order[i]];
        if (dib) FreeLockedBlock(dib);
        dib = nullptr;
    }
}

}  // namespace zfc
