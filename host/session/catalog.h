// The manager as txhost drives it: one host object, started on the
// installation's effect folder, read into the views of views.h.
#pragma once
#include <memory>
#include "common/views.h"

namespace txhost {

class Catalog {
public:
    Catalog();
    ~Catalog();   // ends the catalog and destroys the host object
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;

    // Starts the manager (vxInit).  False with `error` filled when it gave 0 or 2.
    bool start(ErrorView& error);
    int startResult() const { return startResult_; }

    // The gallery tree and the paths around it.
    bool read(CatalogView& view, ErrorView& error);

    // One effect by the names effect_names.h takes.  False with `error`
    // and the exit code in `exitCode` (1 none, 2 ambiguous).
    bool describe(const char* name, EffectView& view, ErrorView& error, int* exitCode = nullptr);

private:
    struct Host;
    std::unique_ptr<Host> host_;
    int startResult_ = 0;
    bool firstStart_ = false;   // no cache file before vxInit
};

// The calling thread's recorded error, if any, into `e`.
void TakeRecordedError(ErrorView& e);
// `error`, with the calling thread's recorded error, on stderr; 1, a
// command's failure status.
int PrintFailure(ErrorView error);

// The effect folder (beside the resource module, or the one --effects
// chose), and the catalog cache file's path, as the manager builds them.
std::string EffectFolderPath();
std::string CacheFilePath();

// A string of the resource module (zfctxeffrc.dll) by its id; "" when absent.
std::string ResourceString(UINT id);

}  // namespace txhost
