// svcBase.dll: image buffers and resampling.  All exports are undecorated
// cdecl.  The PFN_ types are the functions' own types, for callers that bind
// them at run time; with SVC_TYPES_ONLY defined only those are declared.
//
// Resampling scales 8-bit DIB rows: area average when shrinking, bilinear
// when enlarging, an exact copy at the same size; bottom-up rows stay
// bottom-up (a top-down source, negative biHeight, is turned bottom-up).
// Sizes: each side 1..16384 pixels, at most 2^25 pixels, source and target.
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
// Prepares `job` (its address names the prepared state until ResampleEnd;
// up to 64 jobs at once: a 65th takes over a slot in turn, and the job
// displaced then fails to run, so jobs never ended cannot use it up).  The
// source must be an uncompressed 8-bit DIB header and dwBytesPerEntry 4.
// Non-zero success, 0 failure (a bad job or size, or no memory).
typedef int(__cdecl* PFN_ResampleInit)(RESAMPLEJOB* job);
// Scales the 8-bit pixel rows at `sourceBits` (header `sourceHeader`, rows
// (biWidth + 3) & ~3 bytes apart) to width x height rows at `targetBits`,
// (width + 3) & ~3 bytes apart; padding bytes are not written.  `sourceMode`
// and `targetMode` are 4.  The header, width and height must be those the
// job was prepared with.  Non-zero success, 0 failure (nothing written).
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
