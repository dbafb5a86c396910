// The diagnostics export: a copy of the catalog's, the default pictures' and
// the pools' state for the project's own tests.
#include <string.h>
#include "scan/cache_file.h"
#include "catalog/catalog_diagnostics.h"
#include "scan/catalog_startup.h"
#include "catalog/effect_table.h"
#include "image/default_dibs.h"
#include "image/dib.h"
#include "library/handle_pool.h"
#include "module_cache/module_cache.h"
#include "render/render_state.h"

// Fills the caller's record from g_catalog, g_moduleCache, g_image and the handle pools. Counts,
// flags and paths are copied, but the effect table, the file list, the pictures and the module are
// given as the live handles and pointers, so the caller must neither free them nor keep them past
// vxEnd.
extern "C" __declspec(dllexport) int __cdecl ZfcTestCatalogState(ZFCCATALOGSTATE* s) {
    using namespace zfc;
    // The size stands for the record's layout: on a mismatch nothing is written, so a shorter
    // record is not overrun.
    if (!s || s->cbSize != sizeof *s) return 0;
    memset(s, 0, sizeof *s);
    // The memset cleared the size too; putting it back lets the same record be passed again.
    s->cbSize = sizeof *s;
    s->nEffects = g_catalog.nEffects;
    s->hEffectTable = g_catalog.hEffectTable;
    s->nModuleFiles = g_catalog.nModuleFiles;
    s->pModuleFiles = g_catalog.moduleFiles;
    s->dwNoCache = g_catalog.dwNoCache;
    s->dwListActive = g_catalog.dwListActive;
    s->nRenderCacheEffect = g_moduleCache.effectNo;
    s->hRenderCacheModule = g_moduleCache.module;
    for (int i = 0; i < kDefaultPreviews; ++i) s->pDefaultDIB[i] = g_image.pDefaultDIB[i];
    s->pDefaultMask = g_image.pDefaultMask;
    s->pLuminance = g_image.pLuminance;
    s->nPools = hpPoolCount();
    HANDLEPOOL* pool = hpFindPool(kApplyPoolId);
    s->nApplyPoolCapacity = pool ? pool->capacity : -1;
    lstrcpynA(s->szEffectFolder, g_catalog.szEffectFolder, sizeof s->szEffectFolder);
    lstrcpynA(s->szEffectFolderBare, g_catalog.szEffectFolderBare, sizeof s->szEffectFolderBare);
    lstrcpynA(s->szSearchPattern, g_catalog.szSearchPattern, sizeof s->szSearchPattern);
    lstrcpynA(s->szCachePath, g_catalog.szCachePath, sizeof s->szCachePath);
    lstrcpynA(s->szHostFolder, g_catalog.szHostFolder, sizeof s->szHostFolder);
    s->nHostOption = g_catalog.nHostOption;
    return 1;
}
