// Catalog start-up and end.
#include "zfctxeff.h"
#include "catalog/catalog_startup.h"

int CzTxEffect::vxInit(char* pszFolder, int nOption) {
    return zfc::StartCatalog(pszFolder, nOption);
}

int CzTxEffect::vxEnd() {
    zfc::EndCatalog();
    return 1;
}
