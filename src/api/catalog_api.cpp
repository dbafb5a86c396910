// vxInit and vxEnd: the product's start and end (lifecycle.cpp).
#include "zfctxeff.h"
#include "api/host_call.h"
#include "api/lifecycle.h"
#include "zfcerrors.h"

// zfctx.h names the error record's codes and areas for C; they are
// zfcerrors.h's, number for number.
static_assert(VXERR_BAD_ARGUMENT == zfc::kErrBadArgument && VXERR_NO_MEMORY == zfc::kErrNoMemory &&
              VXERR_BAD_CALL == zfc::kErrBadCall && VXERR_NO_BITMAP == zfc::kErrNoBitmap &&
              VXERR_BAD_MASK_SOURCE == zfc::kErrBadMaskSource && VXERR_OPEN_FILE == zfc::kErrOpenFile &&
              VXERR_MODULE_LOAD == zfc::kErrModuleLoad && VXERR_MODULE_SET_ASIDE == zfc::kErrModuleSetAside &&
              VXERR_MODULE_OVERRUN == zfc::kErrModuleOverrun && VXERR_MODULE_PATH == zfc::kErrModulePath &&
              VXERR_MASK_CONVERT == zfc::kErrMaskConvert && sizeof zfc::kErrorCodes / sizeof zfc::kErrorCodes[0] == 11);
static_assert(VXAREA_INIT == zfc::kAreaInit && VXAREA_MODULE_LOAD == zfc::kAreaModuleLoad &&
              VXAREA_APPLY_BEGIN == zfc::kAreaApplyBegin && VXAREA_APPLY == zfc::kAreaApply &&
              VXAREA_APPLY_EXTRA == zfc::kAreaApplyExtra && VXAREA_FOLDER_TREE == zfc::kAreaFolderTree &&
              VXAREA_CLIP_ADD == zfc::kAreaClipAdd && VXAREA_HW_DIB == zfc::kAreaHWDIB &&
              VXAREA_UNPACK == zfc::kAreaUnpack && VXAREA_GET_MASK == zfc::kAreaGetMask &&
              VXAREA_IS_HW == zfc::kAreaIsHW && VXAREA_IMAGE == zfc::kAreaImage &&
              sizeof zfc::kErrorAreas / sizeof zfc::kErrorAreas[0] == 12);

int CzTxEffect::vxInit(char* pszFolder, int nOption) {
    return zfc::StartProduct(pszFolder, nOption);
}

int CzTxEffect::vxEnd() {
    zfc::EndProduct();
    return 1;
}

extern "C" {

// The member's text arguments are char* for the editor's ABI; it only reads them.
int vxInit(ZFCTXHOST* pHost, const char* pszFolder, int nOption) {
    return zfc::CallHost(pHost, &CzTxEffect::vxInit, const_cast<char*>(pszFolder), nOption);
}

int vxEnd(ZFCTXHOST* pHost) { return zfc::CallHost(pHost, &CzTxEffect::vxEnd); }

}  // extern "C"
