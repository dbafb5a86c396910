// The diagnostics export: a copy of the catalog's, the default pictures' and
// the pools' state for the project's own tests.
#include <string.h>
#include "catalog/cache_file.h"
#include "catalog/catalog_diagnostics.h"
#include "catalog/catalog_startup.h"
#include "catalog/effect_table.h"
#include "image/default_dibs.h"
#include "image/dib.h"
#include "library/handle_pool.h"

extern "C" __declspec(dllexport) int __cdecl ZfcTestCatalogState(ZFCCATALOGSTATE* s) {
    using namespace zfc;
    if (!s || s->cbSize != sizeof *s) return 0;
    memset(s, 0, sizeof *s);
    s->cbSize = sizeof *s;
    s->nEffects = g_nEffects;
    s->hEffectTable = g_hEffectTable;
    s->nModuleFiles = g_nModuleFiles;
    s->pModuleFiles = g_ModuleFiles;
    s->dwNoCache = g_dwNoCache;
    s->dwListActive = g_dwListActive;
    s->nRenderCacheEffect = g_nRenderCacheEffect;
    s->hRenderCacheModule = g_hRenderCacheModule;
    for (int i = 0; i < kDefaultPreviews; ++i) s->pDefaultDIB[i] = g_pDefaultDIB[i];
    s->pDefaultMask = g_pDefaultMask;
    s->pLuminance = g_pLuminance;
    s->nPools = hpPoolCount();
    HANDLEPOOL* pool = hpFindPool(kApplyPoolId);
    s->nApplyPoolCapacity = pool ? pool->capacity : -1;
    lstrcpynA(s->szEffectFolder, g_szEffectFolder, sizeof s->szEffectFolder);
    lstrcpynA(s->szEffectFolderBare, g_szEffectFolderBare, sizeof s->szEffectFolderBare);
    lstrcpynA(s->szSearchPattern, g_szSearchPattern, sizeof s->szSearchPattern);
    lstrcpynA(s->szCachePath, g_szCachePath, sizeof s->szCachePath);
    lstrcpynA(s->szHostFolder, g_szHostFolder, sizeof s->szHostFolder);
    s->nHostOption = g_nHostOption;
    return 1;
}
