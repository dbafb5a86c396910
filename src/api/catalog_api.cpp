// vxInit and vxEnd: the product's start and end (lifecycle.cpp).
#include "zfctxeff.h"
#include "api/host_call.h"
#include "api/lifecycle.h"

int CzTxEffect::vxInit(char* pszFolder, int nOption) {
    return zfc::StartProduct(pszFolder, nOption);
}

int CzTxEffect::vxEnd() {
    zfc::EndProduct();
    return 1;
}

extern "C" {

int vxInit(ZFCTXHOST* pHost, char* pszFolder, int nOption) {
    return zfc::CallHost(pHost, &CzTxEffect::vxInit, pszFolder, nOption);
}

int vxEnd(ZFCTXHOST* pHost) { return zfc::CallHost(pHost, &CzTxEffect::vxEnd); }

}  // extern "C"
