// The seven default DIBs built by vxInit: preview DIBs 0..5 and the 8-bit
// grey default mask.  Each is a locked DIB pointer or null.
#pragma once
#include <windows.h>

namespace zfc {

constexpr int kDefaultPreviews = 6;
extern BITMAPINFOHEADER* g_pDefaultDIB[kDefaultPreviews];
extern BITMAPINFOHEADER* g_pDefaultMask;

}  // namespace zfc
