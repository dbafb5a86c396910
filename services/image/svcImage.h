// svcImage.dll: image file reading.  All exports are undecorated cdecl.  The
// PFN_ types are the functions' own types, for callers that bind them at run
// time; with SVC_TYPES_ONLY defined only those are declared.
//
// Formats: BMP (1, 4, 8, 24, 32 bits, uncompressed or bit fields), PNG,
// JPEG (baseline and progressive), GIF (first frame), PGM/PPM (P2, P3, P5,
// P6; any maxval up to 65535, scaled to the full range) and TIFF.  TIFF goes
// through the system's imaging component (COM), started only for a TIFF
// file, since its first start in a process costs seconds.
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

// The image that ReadImageFile delivers (dwOutput 1).  Rows are top-down,
// dwStride bytes apart; 16-bit samples are in the processor's byte order and
// span the full 0..65535 range; kSvcImageRgb24 pixels are red, green, blue.
// The format code is also the buffer type DibToBuffer (svcConvert.dll) gives.
constexpr DWORD kSvcImageMagic = 0x49435653;   // "SVCI"
constexpr DWORD kSvcImageRgb24 = 24;
constexpr DWORD kSvcImageGray8 = 32;
constexpr DWORD kSvcImageGray16 = 33;
struct SVCIMAGE {
    DWORD dwMagic;    // kSvcImageMagic
    DWORD dwFormat;   // kSvcImageRgb24, kSvcImageGray8 or kSvcImageGray16
    DWORD dwWidth;    // pixels, 1..kSvcMaxImageSide
    DWORD dwHeight;   // pixels, 1..kSvcMaxImageSide
    DWORD dwStride;   // bytes from one row to the next
    BYTE* pPixels;    // first (top) row
};
static_assert(sizeof(SVCIMAGE) == 24);
static_assert(offsetof(SVCIMAGE, pPixels) == 20);

// Size limits of a decoded image, checked from the file's header before
// anything is allocated: each side at most 16384 pixels and at most 2^25
// pixels in all (8K UHD, 7680 x 4320, fits), so no byte size of an image or
// of a buffer made from it comes near 2^32.  A mask needs far less.
constexpr DWORD kSvcMaxImageSide = 16384;
constexpr DWORD kSvcMaxImagePixels = 1u << 25;

// True when a width x height image is within the limits above.
inline bool SvcImageSizeValid(DWORD width, DWORD height) {
    return width >= 1 && height >= 1 && width <= kSvcMaxImageSide &&
           height <= kSvcMaxImageSide && width * height <= kSvcMaxImagePixels;
}

// Bytes a pixel of `format` takes: 3, 1 or 2; 0 for an unknown format.
inline DWORD SvcImageFormatBytes(DWORD format) {
    switch (format) {
        case kSvcImageRgb24: return 3;
        case kSvcImageGray8: return 1;
        case kSvcImageGray16: return 2;
        default: return 0;
    }
}

// Decodes the request's data into an image, whose address goes to *image.
// The image (an SVCIMAGE) belongs to this library: it stays valid until the
// next successful ReadImageFile call of the process, which releases it, or
// until the library is unloaded.  Exactly 1 is success; any other result is
// failure (an unknown, damaged, truncated or oversized file, or no memory)
// and leaves *image as it was.  dwOffset, dwFrame must be 0 and dwOutput 1.
typedef int(__cdecl* PFN_ReadImageFile)(IMAGEREADREQUEST* request, void** image);

#ifndef SVC_TYPES_ONLY

#ifdef SVCIMAGE_BUILD
#define SVCIMAGE_API extern "C" __declspec(dllexport)
#else
#define SVCIMAGE_API extern "C" __declspec(dllimport)
#endif

SVCIMAGE_API int __cdecl ReadImageFile(IMAGEREADREQUEST* request, void** image);

#endif  // SVC_TYPES_ONLY
