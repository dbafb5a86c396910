// Catalog start-up and end.
#include "zfctxeff.h"
#include "api/host_call.h"
#include "catalog/catalog_startup.h"
#include "render/frame_mask.h"

int CzTxEffect::vxInit(char* pszFolder, int nOption) {
    return zfc::StartCatalog(pszFolder, nOption);
}

int CzTxEffect::vxEnd() {
    zfc::ReleaseFrameMask();   // the mask blocks of renders the apply pool held
    zfc::EndCatalog();
    return 1;
}

extern "C" {

int vxInit(ZFCTXHOST* pHost, char* pszFolder, int nOption) {
    return zfc::CallHost(pHost, &CzTxEffect::vxInit, pszFolder, nOption);
}

int vxEnd(ZFCTXHOST* pHost) { return zfc::CallHost(pHost, &CzTxEffect::vxEnd); }

}  // extern "C"
