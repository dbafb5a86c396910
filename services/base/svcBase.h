// svcBase.dll: image buffers and resampling.  All exports are undecorated
// cdecl.  The PFN_ types are the functions' own types, for callers that bind
// them at run time; with SVC_TYPES_ONLY defined only those are declared.
//
// Known gap: resampling is not built yet; the three resampling calls fail (0)
// and write nothing.
#pragma once
#include <windows.h>
#include <stddef.h>

// A resampling job, passed by address to the three resampling calls.
struct RESAMPLEJOB {
    const BITMAPINFOHEADER* pSource;   // the source DIB, header first
    DWORD dwWidth;                     // target width in pixels
    DWORD dwHeight;                    // target height in pixels
    DWORD dwBytesPerEntry;             // 4: size of a colour-table entry
};
static_assert(sizeof(RESAMPLEJOB) == 16);
static_assert(offsetof(RESAMPLEJOB, dwWidth) == 4);
static_assert(offsetof(RESAMPLEJOB, dwHeight) == 8);
static_assert(offsetof(RESAMPLEJOB, dwBytesPerEntry) == 12);

// Releases an image buffer made by svcConvert.dll (a block of the process
// heap).  1 released, 0 for null or a block the heap refuses.
typedef int(__cdecl* PFN_FreeImageBuffer)(void* buffer);
// Prepares `job`.  Non-zero success, 0 failure.
typedef int(__cdecl* PFN_ResampleInit)(RESAMPLEJOB* job);
// Scales the 8-bit pixel rows at `sourceBits` (header `sourceHeader`) to
// width x height rows at `targetBits`, rows padded to 4 bytes.  `sourceMode`
// and `targetMode` are 4, as in the job.  Non-zero success, 0 failure.
typedef int(__cdecl* PFN_ResampleRun)(int sourceMode, const void* sourceBits,
                                       const BITMAPINFOHEADER* sourceHeader, void* targetBits,
                                       DWORD width, DWORD height, int targetMode,
                                       RESAMPLEJOB* job);
// Ends `job`.  Non-zero when a prepared job was ended, 0 otherwise.
typedef int(__cdecl* PFN_ResampleEnd)(RESAMPLEJOB* job);

#ifndef SVC_TYPES_ONLY

#ifdef SVCBASE_BUILD
#define SVCBASE_API extern "C" __declspec(dllexport)
#else
#define SVCBASE_API extern "C" __declspec(dllimport)
#endif

SVCBASE_API int __cdecl FreeImageBuffer(void* buffer);
SVCBASE_API int __cdecl ResampleInit(RESAMPLEJOB* job);
SVCBASE_API int __cdecl ResampleRun(int sourceMode, const void* sourceBits,
                                    const BITMAPINFOHEADER* sourceHeader, void* targetBits,
                                    DWORD width, DWORD height, int targetMode, RESAMPLEJOB* job);
SVCBASE_API int __cdecl ResampleEnd(RESAMPLEJOB* job);

#endif  // SVC_TYPES_ONLY
