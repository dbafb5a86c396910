// The gallery folder tree (vxCreateFolderInfo, vxDeleteFolderInfo).
#pragma once
#include "zfctxeff.h"

namespace zfc {

// A new tree in *ppFolder, which must be null: 1, or 0 (nothing built).
int CreateFolderInfo(DSEFFFOLDER** ppFolder);
// Frees a tree made by CreateFolderInfo: 1, or 0 for null.
int DeleteFolderInfo(DSEFFFOLDER* pFolder);

}  // namespace zfc
