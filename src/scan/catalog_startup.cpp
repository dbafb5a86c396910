// The catalog's part of vxInit and vxEnd: the effect folder paths, and the
// effect table from the cache file or from registering every module file of
// the effect folder.
#include "catalog_startup.h"
#include <string.h>
#include "cache_file.h"
#include "catalog/effect_modules.h"
#include "catalog/effect_table.h"
#include "library/resource_module.h"
#include "library/services.h"
#include "catalog/module_files.h"
#include "module_cache/module_cache.h"
#include "module_guard.h"
#include "module_search.h"

namespace zfc {

namespace {

namespace sites = site::init;

// Appends `text` to `path` (kEffectPathMax); false when it would pass 143
// characters.
bool appendPath(char* path, const char* text) {
    size_t n = strlen(path), m = strlen(text);
    if (n + m >= static_cast<size_t>(kEffectPathMax)) return false;
    memcpy(path + n, text, m + 1);
    return true;
}

// The folder named by ZFCTX_EFFECTS_DIR (TXE_EFFECTS_DIR_VARIABLE), with
// its closing backslash, into `effects`: a module author's folder tried in
// place of the installed one.  Absent: false with `effects` empty.  Present
// but not an absolute path (a relative one would follow the current
// directory, which module loading moves) or too long: true with `effects`
// empty, a bad module path.
bool chosenEffectFolder(char* effects) {
    effects[0] = 0;
    char folder[kEffectPathMax + 1];
    const DWORD n = GetEnvironmentVariableA(TXE_EFFECTS_DIR_VARIABLE, folder, sizeof folder);
    if (n == 0) return false;
    if (n >= kEffectPathMax) return true;
    for (DWORD i = 0; i < n; ++i)
        if (folder[i] == '/') folder[i] = '\\';
    const bool absolute = (n >= 3 && folder[1] == ':' && folder[2] == '\\') ||
                          (n >= 3 && folder[0] == '\\' && folder[1] == '\\');
    if (!absolute) return true;
    if (folder[n - 1] != '\\' && !appendPath(folder, "\\")) return true;
    lstrcpyA(effects, folder);
    return true;
}

// The effect folder (both forms) and the search pattern from the resource
// module's own path, or from ZFCTX_EFFECTS_DIR.  Also refuses a module path
// that GetModuleFileNameA had to cut, whose folder would be a wrong one.
bool buildEffectPaths() {
    char sub[11], ext[5];
    LoadResString(TXE_STRING_EFFECT_FOLDER, sub, sizeof sub);
    LoadResString(TXE_STRING_EFFECT_EXTENSION, ext, sizeof ext);
    char effects[kEffectPathMax], pattern[kEffectPathMax];
    if (chosenEffectFolder(effects)) {
        if (!effects[0]) return false;
    } else {
        char folder[kEffectPathMax];
        DWORD n = GetModuleFileNameA(g_library.hResourceModule, folder, sizeof folder);
        char* slash = (n > 0 && n < sizeof folder) ? strrchr(folder, '\\') : nullptr;
        if (!slash || slash == folder) return false;
        slash[1] = 0;
        lstrcpyA(effects, folder);
        if (!appendPath(effects, sub)) return false;
    }
    lstrcpyA(pattern, effects);
    if (!appendPath(pattern, "*") || !appendPath(pattern, ext)) return false;
    lstrcpyA(g_catalog.szEffectFolder, effects);
    lstrcpyA(g_catalog.szEffectFolderBare, effects);
    size_t len = strlen(g_catalog.szEffectFolderBare);
    if (len) g_catalog.szEffectFolderBare[len - 1] = 0;
    lstrcpyA(g_catalog.szSearchPattern, pattern);
    return true;
}

// A profile read costs about 0.1 ms under Wine even when there is no file;
// a full path to a file that does not exist answers the default 0 without
// it.  (A bare name would be looked for in the Windows folder, not here.)
bool readCompareSetting() {
    const char* ini = GetIniFilePath();
    if (!ini[0]) return false;
    if (strchr(ini, '\\') && GetFileAttributesA(ini) == INVALID_FILE_ATTRIBUTES) {
        const DWORD why = GetLastError();
        if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND) return false;
    }
    return GetPrivateProfileIntA("Gallery", "CompareFileSizeTime", 0, ini) != 0;
}

// Registers every module file the search yields.  *registered tells whether
// the table now holds descriptors to be written and sorted; the result is
// vxInit's answer otherwise: 1 the search found nothing, 2 no file gave a
// descriptor, 0 out of memory.
int registrationPass(bool* registered) {
    *registered = false;
    ModuleSearch search(g_catalog.szSearchPattern);
    if (!search.found()) return 1;
    if (!g_catalog.dwListActive) {
        g_catalog.nModuleFiles = 0;
        g_catalog.dwListActive = 1;
    }
    ScanGuard guard;   // a module that takes the process down is set aside next time
    do {
        if (guard.registerModule(search.match()) == -1) {
            ReleaseEffectTable();
            return 0;
        }
    } while (search.next());
    guard.finish();
    if (g_catalog.nEffects == 0 || !g_catalog.hEffectTable) return 2;
    *registered = true;
    return 1;
}

// Reads the cache file or registers the modules; true when the table is to
// be sorted, otherwise *result holds the answer of vxInit.
bool buildEffectTable(bool compare, int* result) {
    if (ReadModuleFileList() == ListRead::Good) {
        ModuleSearch first(g_catalog.szSearchPattern);
        if (!first.found()) {
            ReleaseEffectTable();
            *result = WriteEmptyCatalogCache();
            return false;
        }
        switch (LoadCatalogCache(first, compare)) {
        case CacheLoad::OutOfMemory: *result = 0; return false;
        case CacheLoad::Complete: return true;
        case CacheLoad::MoreFiles:
        case CacheLoad::Invalid: break;
        }
    }
    bool registered = false;
    *result = registrationPass(&registered);
    if (!registered) return false;
    switch (WriteCatalogCache()) {
    case CacheWrite::NotCreated:
    case CacheWrite::Written: return true;
    case CacheWrite::HeaderFailed: *result = 1; return false;
    case CacheWrite::Failed: *result = 0; return false;
    }
    return true;
}

}  // namespace

bool AdmitCatalogStart(int nOption, bool* compare) {
    g_catalog.nHostOption = nOption;
    *compare = readCompareSetting();
    if (g_catalog.nEffects != 0) {
        ReportError(kErrBadCall, kFlagNone, kAreaInit, sites::kAlreadyStarted);
        return false;
    }
    return true;
}

int StartCatalog(const char* pszFolder, bool compare) {
    lstrcpynA(g_catalog.szHostFolder, pszFolder ? pszFolder : "", sizeof g_catalog.szHostFolder);
    if (!buildEffectPaths()) {
        ReportError(kErrModulePath, kFlagNone, kAreaInit, sites::kModulePath);
        return 0;
    }
    BuildCachePath();
    int result = 1;
    if (!buildEffectTable(compare, &result)) return result;
    SortEffectTable();
    ForgetRenderCacheModule();
    return 1;
}

void ForgetHostArguments() { g_catalog.szHostFolder[0] = 0; }

void EndCatalog() { ReleaseEffectTable(); }

}  // namespace zfc
