/*
 * Keeps at most one effect module loaded, matched by effect number alone, so repeated calls skip
 * the load.
 */
#include "module_cache.h"
#include "catalog/effect_modules.h"

namespace zfc {

// Constant-initialised: empty before any start-up code of the module runs.
module_cache::State g_moduleCache;

HMODULE RenderCacheModule(LONG effectNo, const char* fileName) {
    // Switching effects may unload the old module, so entry points taken from it must not be used
    // afterwards.
    if (g_moduleCache.effectNo != effectNo) ReleaseRenderCacheModule();
    if (!g_moduleCache.module) {
        HMODULE h = LoadEffectModule(g_catalog.szEffectFolderBare, fileName);
        if (!h) return nullptr;
        g_moduleCache.effectNo = effectNo;
        g_moduleCache.module = h;
    }
    return g_moduleCache.module;
}

void ForgetRenderCacheModule() { g_moduleCache = module_cache::State(); }

void ReleaseRenderCacheModule() {
    if (g_moduleCache.module) FreeLibrary(g_moduleCache.module);
    // Clearing the handle keeps a second release from freeing it again.
    ForgetRenderCacheModule();
}

}  // namespace zfc
