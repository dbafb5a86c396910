// The manager as txhost render and gallery drive it: started (vxInit) on the
// current folder, and ended (vxEnd) when the scope ends, started or not, so
// every way out of a command closes it after its error has been read.
#pragma once
#include "zfctxeff.h"

namespace txhost {

class FolderManager {
public:
    FolderManager();
    ~FolderManager() { fx.vxEnd(); }
    FolderManager(const FolderManager&) = delete;
    FolderManager& operator=(const FolderManager&) = delete;

    // vxInit gave 1.
    bool started() const { return started_; }

    CzTxEffect fx;

private:
    bool started_ = false;
};

}  // namespace txhost
