// Preview pictures: the six default preview DIBs by index, the callback
// that offers two of them to effect modules, and an effect module's own
// hardware preview bitmap (resource 104).
#include "preview_dibs.h"
#include "zfctxeff.h"
#include "catalog/effect_modules.h"
#include "library/scoped_module.h"
#include "library/services.h"
#include "image/default_dibs.h"
#include "image/dib.h"

namespace zfc {

namespace {
constexpr DWORD kAreaHWDIB = 17;
constexpr DWORD kSiteNoBitmap = 2;
}  // namespace

DWORD __cdecl PreviewDIBCallback(DWORD dwSelector, DWORD, DWORD, DWORD dwRequest) {
    if (dwRequest != kPreviewRequestDIB) return 1;
    return reinterpret_cast<DWORD>(g_pDefaultDIB[dwSelector ? 1 : 0]);
}

}  // namespace zfc

using namespace zfc;

int CzTxEffect::vxGetDefaultDIB(int nIndex, BITMAPINFOHEADER** ppDIB) {
    if (nIndex < 0 || nIndex >= kDefaultPreviews) return 1;
    *ppDIB = g_pDefaultDIB[nIndex];
    return *ppDIB ? 1 : 0;
}

// Success shows only in the out slot: the result is 0 on every path.  The
// DIB is new and belongs to the editor.
int CzTxEffect::vxGetHWDIB(GETEFF* pEff, BITMAPINFOHEADER** ppDIB) {
    ScopedModule module(LoadEffectModule(g_szEffectFolderBare, pEff->szFileName));
    if (!module) return 0;
    HBITMAP bitmap = LoadBitmapA(module.get(), MAKEINTRESOURCEA(TXE_BITMAP_HWPREVIEW));
    if (!bitmap) {
        ReportError(3002, 0, kAreaHWDIB, kSiteNoBitmap);
        return 0;
    }
    *ppDIB = BitmapToDIB(bitmap, 24);
    DeleteObject(bitmap);
    return 0;
}
