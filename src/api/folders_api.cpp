// The gallery folder tree.
#include "zfctxeff.h"
#include "catalog/folder_tree.h"

int CzTxEffect::vxCreateFolderInfo(DSEFFFOLDER** ppFolder) {
    return zfc::CreateFolderInfo(ppFolder);
}

int CzTxEffect::vxDeleteFolderInfo(DSEFFFOLDER* pFolder) {
    return zfc::DeleteFolderInfo(pFolder);
}
