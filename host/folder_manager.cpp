/*
 * Starts the effect catalog on the process's current folder and keeps whether vxInit returned 1.
 */
#include "folder_manager.h"
#include "svcCommon.h"

namespace txhost {

FolderManager::FolderManager() {
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    ResetModuleErrorInfo();
    started_ = fx.vxInit(folder, 0) == 1;
}

}  // namespace txhost
