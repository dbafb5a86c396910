/*
 * Loads effect modules, recording a failed load, and finds their exports by names held in string
 * resources.
 */
#include "effect_modules.h"
#include "module_load.h"
#include "library/resource_module.h"
#include "library/services.h"

namespace zfc {

HMODULE LoadEffectModule(const char* folder, const char* name) {
    HMODULE module = LoadModuleInFolder(folder, name);
    if (!module) ReportError(kErrModuleLoad, kFlagNone, kAreaModuleLoad, site::registration::kLoadModule);
    return module;
}

FARPROC GetEffectEntry(HMODULE module, UINT id) {
    char name[32];
    // No name string and no such export both give null, which ReadModuleParams answers as
    // VXPARAMS_NONE.
    if (!LoadResString(id, name, sizeof name)) return nullptr;
    return GetProcAddress(module, name);
}

}  // namespace zfc
