// The one seam through which the manager calls the in-house service
// libraries.  Call sites use only the functions of namespace zfc::svc below;
// how they are bound to the libraries is decided here and in the matching
// source only.
#pragma once
#include <windows.h>

extern "C" {
// svcCommon.dll
__declspec(dllimport) int __cdecl SetModuleErrorInfo(DWORD zero, DWORD code, DWORD flag,
                                                     DWORD module, DWORD area, DWORD site);
__declspec(dllimport) int __cdecl ResetModuleErrorInfo(void);
__declspec(dllimport) int __cdecl GetAppDataFolder(char* buffer, DWORD size, int a, int create);
__declspec(dllimport) int __cdecl GetAppIniPath(char* buffer, DWORD size);
}

namespace zfc {
namespace svc {

inline int SetModuleErrorInfo(DWORD zero, DWORD code, DWORD flag, DWORD module, DWORD area,
                              DWORD site) {
    return ::SetModuleErrorInfo(zero, code, flag, module, area, site);
}
inline int ResetModuleErrorInfo() { return ::ResetModuleErrorInfo(); }
inline int GetAppDataFolder(char* buffer, DWORD size, int a, int create) {
    return ::GetAppDataFolder(buffer, size, a, create);
}
inline int GetAppIniPath(char* buffer, DWORD size) { return ::GetAppIniPath(buffer, size); }

}  // namespace svc

// This module's number in every error record.
constexpr DWORD kModuleNumber = 19151;

// Records a failure of this module: code, flag (0 or 2), area, site.
inline void ReportError(DWORD code, DWORD flag, DWORD area, DWORD site) {
    svc::SetModuleErrorInfo(0, code, flag, kModuleNumber, area, site);
}

}  // namespace zfc
