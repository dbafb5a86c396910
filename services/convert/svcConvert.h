// svcConvert.dll: image buffers and DIBs.  All exports are undecorated cdecl.
// The PFN_ types are the functions' own types, for callers that bind them at
// run time; with SVC_TYPES_ONLY defined only those are declared.
//
// An image buffer is a block of the process heap made by this library and
// released with FreeImageBuffer (svcBase.dll).  Buffer type codes: 32 is an
// 8-bit grey image (its DIB has a 256-entry colour table).  A GDI object that
// comes with a buffer may be null; its receiver deletes it with DeleteObject.
//
// Known gap: no conversion is built yet.  Every function fails (0) and
// leaves its outputs as they were.
#pragma once
#include <windows.h>

constexpr int kSvcBufferGray8 = 32;

// Turns an image of ReadImageFile (svcImage.dll) into a new image buffer:
// the buffer, the GDI object that comes with it and the buffer's type code.
// `reserved` must be 0.  Non-zero success, 0 failure.
typedef int(__cdecl* PFN_DibToBuffer)(void* image, void** buffer, HGDIOBJ* gdiObject,
                                       int* type, int reserved);
// Converts `buffer` (type `fromType`) into a new buffer of type `toType`.
// mode 2: the input buffer is left as it is and a new buffer made; `flags`,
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
