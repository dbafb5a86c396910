// The seven default DIBs built by vxInit: preview DIBs 0..5 and the 8-bit
// grey default mask, kept in the image state.
#pragma once
#include <windows.h>
#include "image_state.h"

namespace zfc {

// The mask's place in the release orders below.
constexpr int kDefaultMaskSlot = -1;

// vxInit's first building step: loads the seven default bitmaps from the
// resource module in their fixed order, keeping any DIB a start-up that left
// the effect table empty already built.  False after a missing bitmap
// (reported) or a failed conversion (reported by the conversion).
bool BuildDefaultDIBs();

// Frees each held default DIB in the given order of slots (0..5, or
// kDefaultMaskSlot) and clears its pointer.
void ReleaseDefaultDIBs(const int* order, int n);

}  // namespace zfc
