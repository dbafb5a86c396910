// Transition masks: the mask an instance asks for (none, the default mask
// or a mask image file) and the one-entry cache of the last mask file read
// (kept in the image state).
// The cache lives for the process: vxEnd leaves it, the host object's
// destructor empties it.  Nothing here is synchronised.
#pragma once
#include <windows.h>
#include "zfctxeff.h"
#include "image_state.h"

namespace zfc {

// The mask for `inst`, into *out (always written).  1 with null when the
// instance is no mask effect, 1 with the default or the file's mask, 0
// with the default mask (or null when there is none) on failure.
int GetMask(GETEFF* inst, void** out);

// Reads, converts and caches the mask file at `path` (shorter than
// kMaskNameSize).  The cached mask, or null when the file cannot be read
// or converted; the cache is changed only once the image has been read.
BITMAPINFOHEADER* LoadMaskFile(const char* path);

// Frees the cached mask and forgets its name.
void ReleaseMaskCache();

}  // namespace zfc
