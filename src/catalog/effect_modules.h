// The effect folder and the only two ways to reach an effect module.
#pragma once
#include <windows.h>
#include "catalog_state.h"

namespace zfc {

// Loads an effect module with the current directory switched to `folder`
// for the duration of the load.  `name` is a bare 8.3 file name or a full
// path.  A name that is not an absolute path is taken in `folder` and loaded
// by its full path, so that no file of the same name earlier in the system's
// search order (the editor's own folder first) is loaded in its place; the
// module's own dependencies are looked for in its folder first.
// Records (4029, 0, area 3, site 3) on failure.  Caller frees.
HMODULE LoadEffectModule(const char* folder, const char* name);

// The entry point named by string resource `id` in `module`, or null.
FARPROC GetEffectEntry(HMODULE module, UINT id);

}  // namespace zfc
