// svcCommon.dll: per-thread error records and the application's folders.
#define SVCCOMMON_BUILD
#include "svcCommon.h"
#include <shlobj.h>
#include <string.h>
#include <type_traits>

// Each thread owns one error record, which a set replaces whole, a reset clears and a get copies
// out, so no lock is needed. The folder query builds its path in a local array, from an
// environment variable or else from the user's application data folder, creates the directories on
// request, and only then copies the text to the caller. The asserts stop the build when an
// export's signature drifts from its pointer type.
static_assert(std::is_same_v<decltype(&SetModuleErrorInfo), PFN_SetModuleErrorInfo>);
static_assert(std::is_same_v<decltype(&ResetModuleErrorInfo), PFN_ResetModuleErrorInfo>);
static_assert(std::is_same_v<decltype(&GetModuleErrorInfo), PFN_GetModuleErrorInfo>);
static_assert(std::is_same_v<decltype(&GetAppDataFolder), PFN_GetAppDataFolder>);
static_assert(std::is_same_v<decltype(&GetAppIniPath), PFN_GetAppIniPath>);

namespace {

// `set` tells a recorded error from none, so a record whose five values are all 0 still counts.
struct ErrorRecord {
    bool  set;
    DWORD code, flag, module, area, site;
};

thread_local ErrorRecord t_error;

const char kProductFolder[] = "ZfcTx";
const char kIniName[] = "zfctx.ini";

// `size` includes the terminator: the 9 characters of "zfctx.ini" need 10, and with 9 the caller
// gets an empty text, not a cut one.
bool copyText(char* dst, DWORD size, const char* src) {
    size_t n = strlen(src);
    if (!dst || size == 0) return false;
    if (n >= size) { dst[0] = 0; return false; }
    memcpy(dst, src, n + 1);
    return true;
}

// A failed folder query answers 0 with an empty buffer.
int failEmpty(char* buffer, DWORD size) {
    if (buffer && size) buffer[0] = 0;
    return 0;
}

// Creates every missing folder of a path that ends in a backslash.
bool createFolders(const char* path) {
    char part[MAX_PATH];
    size_t n = strlen(path);
    if (n >= sizeof part) return false;
    for (size_t i = 0; i < n; ++i) {
        // A leading backslash or one after a drive colon ends no folder name: "C:\a\b\" creates
        // "C:\a", then "C:\a\b".
        if (path[i] != '\\' || i == 0 || path[i - 1] == ':') continue;
        memcpy(part, path, i);
        part[i] = 0;
        if (!CreateDirectoryA(part, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return true;
}

}  // namespace

SVCCOMMON_API int __cdecl SetModuleErrorInfo(DWORD, DWORD code, DWORD flag, DWORD module,
                                             DWORD area, DWORD site) {
    t_error = ErrorRecord{true, code, flag, module, area, site};
    return 1;
}

SVCCOMMON_API int __cdecl ResetModuleErrorInfo(void) {
    t_error = ErrorRecord{};
    return 1;
}

SVCCOMMON_API int __cdecl GetModuleErrorInfo(DWORD* code, DWORD* flag, DWORD* module,
                                             DWORD* area, DWORD* site) {
    if (!t_error.set) return 0;
    if (code) *code = t_error.code;
    if (flag) *flag = t_error.flag;
    if (module) *module = t_error.module;
    if (area) *area = t_error.area;
    if (site) *site = t_error.site;
    return 1;
}

SVCCOMMON_API int __cdecl GetAppDataFolder(char* buffer, DWORD size, int, int create) {
    char path[MAX_PATH + 2];
    DWORD n = GetEnvironmentVariableA("ZFCTX_APPDATA_DIR", path, MAX_PATH);
    // 0 means unset or empty and leads to the default folder; a value too long for the array fails
    // instead of falling back.
    if (n == 0 || n >= MAX_PATH) {
        if (n >= MAX_PATH || FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, path)))
            return failEmpty(buffer, size);
        n = (DWORD)strlen(path);
        // The longest n let through is 254: separator and name bring it to 260, and the closing
        // backslash and terminator fill bytes 260 and 261, the last of `path`.
        if (n == 0 || n + sizeof kProductFolder + 1 >= sizeof path)   // no folder: nothing to build on
            return failEmpty(buffer, size);
        if (path[n - 1] != '\\') path[n++] = '\\';
        memcpy(path + n, kProductFolder, sizeof kProductFolder);
        n += sizeof kProductFolder - 1;
    }
    if (path[n - 1] != '\\' && path[n - 1] != '/') { path[n++] = '\\'; path[n] = 0; }
    if (create && !createFolders(path))
        return failEmpty(buffer, size);
    return copyText(buffer, size, path) ? 1 : 0;
}

SVCCOMMON_API int __cdecl GetAppIniPath(char* buffer, DWORD size) {
    return copyText(buffer, size, kIniName) ? 1 : 0;
}
