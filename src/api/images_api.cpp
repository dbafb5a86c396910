// Preview pictures.
#include "zfctxeff.h"
#include "api/host_call.h"
#include "catalog/effect_modules.h"
#include "image/dib.h"
#include "image/preview_dibs.h"
#include "library/scoped_module.h"

int CzTxEffect::vxGetDefaultDIB(int nIndex, BITMAPINFOHEADER** ppDIB) {
    if (!ppDIB) return 0;
    return zfc::GetDefaultDIB(nIndex, ppDIB);
}

// Success shows only in the out slot: the result is 0 on every path.  The
// DIB is new and belongs to the editor.
int CzTxEffect::vxGetHWDIB(GETEFF* pEff, BITMAPINFOHEADER** ppDIB) {
    if (!pEff || !ppDIB) return 0;   // nothing loaded, nothing written
    zfc::ScopedModule module(
        zfc::LoadEffectModule(zfc::g_catalog.szEffectFolderBare, pEff->szFileName));
    if (module) zfc::LoadModulePreviewDIB(module.get(), ppDIB);
    return 0;
}

extern "C" {

int vxGetDefaultDIB(ZFCTXHOST* pHost, int nIndex, BITMAPINFOHEADER** ppDIB) {
    return zfc::CallHost(pHost, &CzTxEffect::vxGetDefaultDIB, nIndex, ppDIB);
}

int vxGetHWDIB(ZFCTXHOST* pHost, GETEFF* pEff, BITMAPINFOHEADER** ppDIB) {
    return zfc::CallHost(pHost, &CzTxEffect::vxGetHWDIB, pEff, ppDIB);
}

// vxGetHWDIB's DIB is a locked block: a C editor gives it back here rather
// than to a runtime of its own.  Only a DIB vxGetHWDIB handed out and not
// yet given back is freed.
int vxReleaseDIB(BITMAPINFOHEADER* pDIB) { return zfc::ReleaseIssuedDIB(pDIB); }

}  // extern "C"
