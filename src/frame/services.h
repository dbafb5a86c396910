// The one seam through which the manager calls the in-house service
// libraries.  Every call site uses these declarations; how they are bound to
// the libraries is decided here and in the matching source only.
#pragma once
#include <windows.h>

extern "C" {
// svcCommon.dll
int __cdecl SetModuleErrorInfo(DWORD zero, DWORD code, DWORD flag, DWORD module,
                               DWORD area, DWORD site);
int __cdecl ResetModuleErrorInfo(void);
int __cdecl GetAppDataFolder(char* buffer, DWORD size, int a, int create);
int __cdecl GetAppIniPath(char* buffer, DWORD size);
}

namespace zfc {

// This module's number in every error record.
constexpr DWORD kModuleNumber = 19151;

// Records a failure of this module: code, flag (0 or 2), area, site.
inline void ReportError(DWORD code, DWORD flag, DWORD area, DWORD site) {
    SetModuleErrorInfo(0, code, flag, kModuleNumber, area, site);
}

}  // namespace zfc
