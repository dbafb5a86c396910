/*
 * Keeps one effect module loaded between calls, keyed by effect number in g_catalog; a different
 * number releases the held module first, and only a successful load is recorded.
 */
#include "render_module.h"
#include "effect_modules.h"

namespace zfc {

HMODULE RenderCacheModule(LONG effectNo, const char* fileName) {
    if (g_catalog.nRenderCacheEffect != effectNo) ReleaseRenderCacheModule();
    if (!g_catalog.hRenderCacheModule) {
        HMODULE h = LoadEffectModule(g_catalog.szEffectFolderBare, fileName);
        if (!h) return nullptr;
        g_catalog.nRenderCacheEffect = effectNo;
        g_catalog.hRenderCacheModule = h;
    }
    return g_catalog.hRenderCacheModule;
}

}  // namespace zfc
