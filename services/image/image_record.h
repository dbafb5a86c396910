// The decoded images of svcImage.dll and the readers that make them.  Each
// reader takes the file's bytes and gives a new image, or null for a file it
// cannot decode completely (never a partial image).
#pragma once
#include "svcImage.h"
#include <stddef.h>

namespace svcimage {

// A new image of the given format and size (rows 16-byte aligned, contents
// undefined) in one block of the process heap; null when the size is beyond
// the limits or there is no memory.
SVCIMAGE* NewImage(DWORD format, DWORD width, DWORD height);
// An image over packed rows of the process heap (stride width x bytes per
// pixel), which it frees with itself; null (rows not taken) on failure.
SVCIMAGE* AdoptImage(DWORD format, DWORD width, DWORD height, BYTE* rows);
void FreeImage(SVCIMAGE* image);

SVCIMAGE* ReadPnm(const BYTE* data, size_t size);    // P2, P3, P5, P6
SVCIMAGE* ReadWithStb(const BYTE* data, size_t size);   // BMP, PNG, JPEG, GIF
SVCIMAGE* ReadWithWic(const BYTE* data, size_t size);   // TIFF

// Checks that stb's readers lack: they read zeros past the end of the data
// and deliver a partial image, so a truncated file is caught beforehand.
bool BmpComplete(const BYTE* data, size_t size);
bool GifComplete(const BYTE* data, size_t size);
bool JpegComplete(const BYTE* data, size_t size);

}  // namespace svcimage
