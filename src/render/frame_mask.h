// The mask of one frame of a mask transition: the instance's mask resampled
// to the frame size, handed to the module as a fresh copy for this frame.
// The module contract says the mask is the manager's: read it, do not write
// it (sdk/MODULES.md); every tile of the frame reads the same rows.  The
// fresh copy keeps a module that writes anyway from spoiling the cached
// mask or the next frame.
//
// The blocks are kept for the frames of one render: the mask copy and the
// resampled mask are made again only when the mask or the frame size
// changes, and every frame copies the resampled mask into the block the
// module receives.  They are freed by vxApplyEnd of their render, by vxEnd
// (with the apply pool) and by the host object's destructor.
#pragma once
#include <windows.h>
#include "zfctxeff.h"
#include "zfcerrors.h"

namespace zfc {

// Prepares the mask of apply state `handle` at width x height (both checked
// by the caller: 1 to 65535): sets the instance's mask flag, gets its mask
// and gives the pixel rows for the block, or null on failure, after a
// report in `area` where the failure is the frame's own.
BYTE* PrepareFrameMask(DWORD handle, GETEFF* image, LONG width, LONG height, ErrorArea area);

// Frees the kept blocks if they belong to `handle` (vxApplyEnd).
void ReleaseFrameMaskOf(DWORD handle);
// Frees the kept blocks (vxEnd, the host object's destructor).
void ReleaseFrameMask();

}  // namespace zfc
