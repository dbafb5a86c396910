// Everything the library basics keep for the process: the resource module
// and the handle pool registry.  The service-library binding tables are not
// here: they are initialised data that the binding descriptors point into
// (services.h).
#pragma once
#include <windows.h>
#include "handle_pool.h"

namespace zfc {

namespace library {

struct State {
    // The companion resource module, loaded at attach and kept for the
    // process (resource_module.h).
    HINSTANCE hResourceModule = nullptr;
    // The registered handle pools (handle_pool.h).
    HANDLEPOOL pools[kMaxPools] = {};
    int nPools = 0;
};

}  // namespace library

extern library::State g_library;

}  // namespace zfc
