// The seven default DIBs built by vxInit: preview DIBs 0..5 and the 8-bit
// grey default mask, kept in the image state.
#pragma once
#include <windows.h>
#include "image_state.h"

namespace zfc {


// The mask's place in the release orders below.
constexpr int kDefaultMaskSlot = -1;

// Frees each held default DIB in the given order of slots (0..5, or
// kDefaultMaskSlot) and clears its pointer.
void ReleaseDefaultDIBs(const int* order, int n);

}  // namespace zfc
