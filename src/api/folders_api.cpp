// The gallery folder tree.
#include "zfctxeff.h"
#include "api/host_call.h"
#include "catalog/folder_tree.h"

// Builds and frees the gallery's folder tree by handing the arguments on unchanged. The plain
// exports go through CallHost, so a null host gives 0 before the tree code runs.
int CzTxEffect::vxCreateFolderInfo(DSEFFFOLDER** ppFolder) {
    return zfc::CreateFolderInfo(ppFolder);
}

int CzTxEffect::vxDeleteFolderInfo(DSEFFFOLDER* pFolder) {
    return zfc::DeleteFolderInfo(pFolder);
}

extern "C" {

int vxCreateFolderInfo(ZFCTXHOST* pHost, DSEFFFOLDER** ppFolder) {
    return zfc::CallHost(pHost, &CzTxEffect::vxCreateFolderInfo, ppFolder);
}

int vxDeleteFolderInfo(ZFCTXHOST* pHost, DSEFFFOLDER* pFolder) {
    return zfc::CallHost(pHost, &CzTxEffect::vxDeleteFolderInfo, pFolder);
}

}  // extern "C"
