// The companion resource module: loaded at attach, kept for the process.
#pragma once
#include <windows.h>
#include "resource_ids.h"
#include "library_state.h"

namespace zfc {

constexpr char kResourceModuleName[] = "zfctxeffrc.dll";

// Loads string `id` into buffer (size characters, NUL included); a missing
// string reads as empty.  Returns the length.
int LoadResString(UINT id, char* buffer, int size);

}  // namespace zfc
