#include "folder_manager.h"
#include "common/paths.h"
#include "common/wide_files.h"
#include "svcCommon.h"

namespace txhost {

FolderManager::FolderManager() {
    // The installation's folder, wherever txhost was started from.
    std::string folder = AnsiPath(InstallFolder());   // the manager takes ANSI paths
    ResetModuleErrorInfo();
    started_ = fx.vxInit(&folder[0], 0) == 1;
}

}  // namespace txhost
