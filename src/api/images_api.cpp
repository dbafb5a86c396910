// Preview pictures.
#include "zfctxeff.h"
#include "catalog/effect_modules.h"
#include "image/preview_dibs.h"
#include "library/scoped_module.h"

int CzTxEffect::vxGetDefaultDIB(int nIndex, BITMAPINFOHEADER** ppDIB) {
    return zfc::GetDefaultDIB(nIndex, ppDIB);
}

// Success shows only in the out slot: the result is 0 on every path.  The
// DIB is new and belongs to the editor.
int CzTxEffect::vxGetHWDIB(GETEFF* pEff, BITMAPINFOHEADER** ppDIB) {
    zfc::ScopedModule module(
        zfc::LoadEffectModule(zfc::g_catalog.szEffectFolderBare, pEff->szFileName));
    if (module) zfc::LoadModulePreviewDIB(module.get(), ppDIB);
    return 0;
}
