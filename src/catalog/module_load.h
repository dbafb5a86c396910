// The one way an effect module is loaded: with the current directory
// switched to `folder` for the load, by its full path in `folder`, with the
// search order that finds the module's own dependencies beside it
// (LoadLibraryExA, LOAD_WITH_ALTERED_SEARCH_PATH).  `name` is a bare file
// name or a full path whose folder is `folder`; anything else leads outside
// the folder and loads nothing.  No error is recorded here: null with the
// system's reason in GetLastError.  Caller frees.
#pragma once
#include <windows.h>

namespace zfc {

HMODULE LoadModuleInFolder(const char* folder, const char* name);

}  // namespace zfc
