#include "library_state.h"

namespace zfc {

library::State g_library;

}  // namespace zfc
