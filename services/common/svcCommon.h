// svcCommon.dll: per-thread error records and the application's folders.
// All exports are undecorated cdecl.  The PFN_ types are the functions' own
// types, for callers that bind them at run time; with SVC_TYPES_ONLY defined
// only those are declared.
#pragma once
#include <windows.h>

typedef int(__cdecl* PFN_SetModuleErrorInfo)(DWORD zero, DWORD code, DWORD flag, DWORD module,
                                              DWORD area, DWORD site);
typedef int(__cdecl* PFN_ResetModuleErrorInfo)(void);
typedef int(__cdecl* PFN_GetModuleErrorInfo)(DWORD* code, DWORD* flag, DWORD* module,
                                              DWORD* area, DWORD* site);
typedef int(__cdecl* PFN_GetAppDataFolder)(char* buffer, DWORD size, int a, int create);
typedef int(__cdecl* PFN_GetAppIniPath)(char* buffer, DWORD size);

#ifndef SVC_TYPES_ONLY

#ifdef SVCCOMMON_BUILD
#define SVCCOMMON_API extern "C" __declspec(dllexport)
#else
#define SVCCOMMON_API extern "C" __declspec(dllimport)
#endif

// Records an error for the calling thread, replacing any earlier one.
SVCCOMMON_API int __cdecl SetModuleErrorInfo(DWORD zero, DWORD code, DWORD flag,
                                             DWORD module, DWORD area, DWORD site);
// Withdraws the calling thread's error record.
SVCCOMMON_API int __cdecl ResetModuleErrorInfo(void);
// 1 and the five values when the calling thread holds a recorded error, else 0.
SVCCOMMON_API int __cdecl GetModuleErrorInfo(DWORD* code, DWORD* flag, DWORD* module,
                                             DWORD* area, DWORD* site);
// Writes the application data folder, ending in a backslash, into buffer
// (size bytes).  a = 1: folder of the ini file, a = 0: folder of the catalog
// cache file (the same folder).  create != 0 creates it when missing.
// ZFCTX_APPDATA_DIR, when set, names the folder.  1 ok, 0 when it does not
// fit or cannot be had (the buffer then holds an empty text).
SVCCOMMON_API int __cdecl GetAppDataFolder(char* buffer, DWORD size, int a, int create);
// Writes the application ini file's name, "zfctx.ini".
SVCCOMMON_API int __cdecl GetAppIniPath(char* buffer, DWORD size);

#endif  // SVC_TYPES_ONLY
