// svcConvert.dll: image buffers and DIBs.  All exports are undecorated cdecl.
// The PFN_ types are the functions' own types, for callers that bind them at
// run time; with SVC_TYPES_ONLY defined only those are declared.
//
// An image buffer is a block of the process heap made by this library and
// released with FreeImageBuffer (svcBase.dll).  Buffer type codes: 32 is an
// 8-bit grey image (its DIB has a 256-entry colour table), 24 colour (8 bits
// per sample), 33 16-bit grey; each equals the format code of the image it
// comes from (svcImage.h).  A GDI object that comes with a buffer may be
// null (this library makes none); its receiver deletes it with DeleteObject.
// Every function fails (0) with its outputs as they were, on a bad argument
// or without memory.
#pragma once
#include <windows.h>

constexpr int kSvcBufferRgb24 = 24;
constexpr int kSvcBufferGray8 = 32;
constexpr int kSvcBufferGray16 = 33;

// Turns an image of ReadImageFile (svcImage.dll) into a new image buffer:
// the buffer, the GDI object that comes with it and the buffer's type code.
// `reserved` must be 0.  Non-zero success, 0 failure.
typedef int(__cdecl* PFN_DibToBuffer)(void* image, void** buffer, HGDIOBJ* gdiObject,
                                       int* type, int reserved);
// Converts `buffer` (type `fromType`) into a new buffer of type `toType`.
// Conversions: 24, 33 and 32 to 32 (grey with the manager's luma weights; 16
// bits rounded to 8).  mode 2: the input buffer is left as it is and a new
// buffer made; `fromType` must be the buffer's type; `flags`,
// `reserved1`, `reserved2` and `reserved3` must be 0.  `gdiObject` is the
// input buffer's GDI object (may be null); the new buffer's goes to
// *outGdiObject.  Non-zero success, 0 failure.
typedef int(__cdecl* PFN_ConvertBufferType)(int mode, int flags, int fromType, int toType,
                                             void* buffer, void** outBuffer, int reserved1,
                                             HGDIOBJ gdiObject, HGDIOBJ* outGdiObject,
                                             int reserved2, int reserved3);
// Makes a packed DIB (40-byte header, colour table, bottom-up rows padded to
// 4 bytes) of a type-32 buffer in a new movable global block; the caller
// frees it with GlobalFree.  `reserved` must be 0.  Non-zero success, 0
// failure.
typedef int(__cdecl* PFN_BufferToDib)(void* buffer, HGLOBAL* dib, HGDIOBJ gdiObject,
                                       int reserved);

#ifndef SVC_TYPES_ONLY

#ifdef SVCCONVERT_BUILD
#define SVCCONVERT_API extern "C" __declspec(dllexport)
#else
#define SVCCONVERT_API extern "C" __declspec(dllimport)
#endif

SVCCONVERT_API int __cdecl ConvertBufferType(int mode, int flags, int fromType, int toType,
                                             void* buffer, void** outBuffer, int reserved1,
                                             HGDIOBJ gdiObject, HGDIOBJ* outGdiObject,
                                             int reserved2, int reserved3);
SVCCONVERT_API int __cdecl DibToBuffer(void* image, void** buffer, HGDIOBJ* gdiObject,
                                       int* type, int reserved);
SVCCONVERT_API int __cdecl BufferToDib(void* buffer, HGLOBAL* dib, HGDIOBJ gdiObject,
                                       int reserved);

#endif  // SVC_TYPES_ONLY
