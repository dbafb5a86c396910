#include "default_dibs.h"
#include "dib.h"

namespace zfc {

void ReleaseDefaultDIBs(const int* order, int n) {
    for (int i = 0; i < n; ++i) {
        BITMAPINFOHEADER*& dib =
            order[i] == kDefaultMaskSlot ? g_image.pDefaultMask : g_image.pDefaultDIB[order[i]];
        if (dib) FreeLockedBlock(dib);
        dib = nullptr;
    }
}

}  // namespace zfc
