// Everything the image subsystem keeps for the process: the default DIBs
// that vxInit builds, the luminance tables of the grey conversion and the
// mask file cache.
#pragma once
#include <windows.h>

namespace zfc {

constexpr int kDefaultPreviews = 6;

// Room for a path and its NUL, as the editor's own file paths.
constexpr size_t kMaskNameSize = 260;

namespace image {

// The one-entry cache of the last mask file read (mask_cache.h).
struct MaskCache {
    BITMAPINFOHEADER* mask = nullptr;   // locked 8-bit DIB of the last file read, or null
    char name[kMaskNameSize] = "";      // the path it was read from ("" at start)
    DWORD generation = 0;               // changes whenever the cached mask changes
};

struct State {
    // Default preview DIBs 0..5 and the 8-bit grey default mask, each a
    // locked DIB pointer or null (default_dibs.h).
    BITMAPINFOHEADER* pDefaultDIB[kDefaultPreviews] = {};
    BITMAPINFOHEADER* pDefaultMask = nullptr;
    // 768 bytes (red, green, blue weights), built on the first grey
    // conversion (dib.h).
    BYTE* pLuminance = nullptr;
    // Lives for the process: vxEnd leaves it, the host object's destructor
    // empties it.
    MaskCache maskCache;
};

}  // namespace image

extern image::State g_image;

}  // namespace zfc
