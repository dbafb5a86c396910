// svcFile.dll: file data.  All exports are undecorated cdecl.  The PFN_ types
// are the functions' own types, for callers that bind them at run time; with
// SVC_TYPES_ONLY defined only those are declared.
#pragma once
#include <windows.h>

// Reads the whole file at `path` into a new movable global memory block and
// gives its handle; the caller frees it with GlobalFree.  `flags` must be 0
// (no other reading mode exists).  0 when the file cannot be opened or read,
// is empty, is 4 GB or larger, or there is no memory; the system error is
// then the thread's last error.
typedef HGLOBAL(__cdecl* PFN_GetFileData)(const char* path, DWORD flags);

#ifndef SVC_TYPES_ONLY

#ifdef SVCFILE_BUILD
#define SVCFILE_API extern "C" __declspec(dllexport)
#else
#define SVCFILE_API extern "C" __declspec(dllimport)
#endif

SVCFILE_API HGLOBAL __cdecl GetFileData(const char* path, DWORD flags);

#endif  // SVC_TYPES_ONLY
