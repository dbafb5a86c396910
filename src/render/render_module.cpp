/*
 * Keeps one effect's module loaded between calls; another effect number drops it first, and a
 * failed load records nothing, so later calls retry.
 */
#include "render_module.h"
#include "catalog/effect_modules.h"

namespace zfc {

HMODULE RenderCacheModule(LONG effectNo, const char* fileName) {
    if (g_nRenderCacheEffect != effectNo) ReleaseRenderCacheModule();
    if (!g_hRenderCacheModule) {
        HMODULE h = LoadEffectModule(g_szEffectFolderBare, fileName);
        if (!h) return nullptr;
        g_nRenderCacheEffect = effectNo;
        g_hRenderCacheModule = h;
    }
    return g_hRenderCacheModule;
}

}  // namespace zfc
