// Loading an effect module from its folder, alone in a library
// (zfc_module_load) so that txhost's module check loads a module exactly as
// the catalog does.
#include "module_load.h"
#include <string.h>

namespace zfc {

namespace {

bool isBareName(const char* name) { return name[0] && !strpbrk(name, "\\/:"); }

// The module's file name inside `folder`: a bare name, or a full path whose
// folder part is `folder` itself (registration's form).  Anything else -- a
// relative folder part such as "..\", another folder, a drive, a share --
// would lead outside the effect folder; names also come from instance records
// that the editor restores from project files.
const char* nameInFolder(const char* folder, const char* name) {
    if (isBareName(name)) return name;
    size_t f = strlen(folder);
    if (f && _strnicmp(name, folder, f) == 0 && name[f] == '\\' && isBareName(name + f + 1))
        return name + f + 1;
    return nullptr;
}

// `folder` + '\' + `name` into out (MAX_PATH); false when it does not fit.
bool joinInFolder(const char* folder, const char* name, char* out) {
    size_t f = strlen(folder), n = strlen(name);
    bool slash = f > 0 && folder[f - 1] != '\\' && folder[f - 1] != '/';
    if (f + slash + n >= MAX_PATH) return false;
    memcpy(out, folder, f);
    if (slash) out[f++] = '\\';
    memcpy(out + f, name, n + 1);
    return true;
}

// Restores the saved current directory when the load is over.
class CurrentDirectorySwitch {
public:
    explicit CurrentDirectorySwitch(const char* saved) : saved_(saved) {}
    ~CurrentDirectorySwitch() { SetCurrentDirectoryA(saved_); }
    CurrentDirectorySwitch(const CurrentDirectorySwitch&) = delete;
    CurrentDirectorySwitch& operator=(const CurrentDirectorySwitch&) = delete;
private:
    const char* saved_;
};

}  // namespace

HMODULE LoadModuleInFolder(const char* folder, const char* name) {
    char saved[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof saved, saved);
    if (n == 0 || n >= sizeof saved) return nullptr;   // cannot be restored: load nothing
    HMODULE module = nullptr;
    DWORD error = 0;
    {
        CurrentDirectorySwitch restore(saved);
        SetCurrentDirectoryA(folder);
        char full[MAX_PATH];
        const char* file = nameInFolder(folder, name);
        if (file && joinInFolder(folder, file, full))
            module = LoadLibraryExA(full, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        else
            SetLastError(ERROR_INVALID_NAME);
        error = GetLastError();
    }
    // The system's reason, past the current directory's restore.
    SetLastError(error);
    return module;
}

}  // namespace zfc
