// svcImage.dll: image file reading.  All exports are undecorated cdecl.  The
// PFN_ types are the functions' own types, for callers that bind them at run
// time; with SVC_TYPES_ONLY defined only those are declared.
//
// Known gap: no image format is decoded yet; ReadImageFile fails (0) and
// writes nothing.
#pragma once
#include <windows.h>
#include <stddef.h>

// What to read.  Fields not listed as read are left to the caller.
struct IMAGEREADREQUEST {
    HGLOBAL hData;       // movable block holding the image file's bytes (GetFileData)
    DWORD dwOffset;      // 0: the file starts at the block's first byte
    DWORD dwFrame;       // 0: the first frame or page
    DWORD dwReserved;    // not read
    DWORD dwOutput;      // 1: deliver the image for DibToBuffer (svcConvert.dll)
};
static_assert(sizeof(IMAGEREADREQUEST) == 20);
static_assert(offsetof(IMAGEREADREQUEST, dwOutput) == 16);

// Decodes the request's data into an image, whose address goes to *image.
// The image belongs to this library.  Exactly 1 is success; any other
// result is failure and leaves *image as it was.
typedef int(__cdecl* PFN_ReadImageFile)(IMAGEREADREQUEST* request, void** image);

#ifndef SVC_TYPES_ONLY

#ifdef SVCIMAGE_BUILD
#define SVCIMAGE_API extern "C" __declspec(dllexport)
#else
#define SVCIMAGE_API extern "C" __declspec(dllimport)
#endif

SVCIMAGE_API int __cdecl ReadImageFile(IMAGEREADREQUEST* request, void** image);

#endif  // SVC_TYPES_ONLY
