// Everything the image subsystem keeps for the process: the default DIBs
// that vxInit builds and the luminance tables of the grey conversion.
#pragma once
#include <windows.h>

namespace zfc {

constexpr int kDefaultPreviews = 6;

namespace image {

struct State {
    // Default preview DIBs 0..5 and the 8-bit grey default mask, each a
    // locked DIB pointer or null (default_dibs.h).
    BITMAPINFOHEADER* pDefaultDIB[kDefaultPreviews] = {};
    BITMAPINFOHEADER* pDefaultMask = nullptr;
    // 768 bytes (red, green, blue weights), built on the first grey
    // conversion (dib.h).
    BYTE* pLuminance = nullptr;
};

}  // namespace image

extern image::State g_image;

}  // namespace zfc
