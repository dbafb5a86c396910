// Preview pictures: the six default preview DIBs by index, the callback
// that offers two of them to effect modules, and an effect module's own
// hardware preview bitmap (resource 104).
#include "preview_dibs.h"
#include "zfctxmodule.h"
#include "default_dibs.h"
#include "dib.h"
#include "library/services.h"

namespace zfc {

DWORD __cdecl PreviewDIBCallback(DWORD dwSelector, DWORD, DWORD, DWORD dwRequest) {
    if (dwRequest != kPreviewRequestDIB) return 1;
    return reinterpret_cast<DWORD>(g_image.pDefaultDIB[dwSelector ? 1 : 0]);
}

int GetDefaultDIB(int nIndex, BITMAPINFOHEADER** ppDIB) {
    if (nIndex < 0 || nIndex >= kDefaultPreviews) return 1;
    *ppDIB = g_image.pDefaultDIB[nIndex];
    return *ppDIB ? 1 : 0;
}

void LoadModulePreviewDIB(HMODULE module, BITMAPINFOHEADER** ppDIB) {
    HBITMAP bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(TXE_BITMAP_HWPREVIEW));
    if (!bitmap) {
        ReportError(kErrNoBitmap, kFlagNone, kAreaHWDIB, site::hw_dib::kNoBitmap);
        return;
    }
    *ppDIB = BitmapToDIB(bitmap, 24);
    DeleteObject(bitmap);
}

}  // namespace zfc
