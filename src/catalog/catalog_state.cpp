#include "catalog_state.h"

namespace zfc {

// Constant-initialised: ready before any start-up code of the module runs.
catalog::State g_catalog;

}  // namespace zfc
