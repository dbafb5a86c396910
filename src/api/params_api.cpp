// Parameter descriptions and presets: plain exports beside the editor's
// original interface, each forwarding to the catalog or the instance layer.
#include <string.h>
#include "zfctxeff.h"
#include "catalog/effect_params.h"
#include "instance/instance_presets.h"

// Answers parameter and preset requests without a host object, so these exports have no pHost and
// do not use CallHost. Results are VXPARAMS codes here, not the 1 and 0 of the older calls.
extern "C" ZFCTXEFF_API int vxGetEffectParams(int nEffectNo, void* pBuffer, unsigned long cbBuffer,
                                              unsigned long* pcbNeeded) {
    zfc::EffectParams params;
    const int read = params.read(nEffectNo);
    if (read != VXPARAMS_OK) return read;
    // The size is stored before the buffer is tested, so a first call with a null buffer learns
    // it. With a 120-byte block and cbBuffer 100, *pcbNeeded becomes 120 and nothing is copied.
    if (pcbNeeded) *pcbNeeded = params.size();
    if (!pBuffer || cbBuffer < params.size()) return VXPARAMS_SMALL;
    memcpy(pBuffer, params.data(), params.size());
    return VXPARAMS_OK;
}

extern "C" ZFCTXEFF_API int vxFindPreset(const char* pszName, VXPRESET* pPreset) {
    if (!pszName || !pPreset) return VXPARAMS_FAILED;
    return zfc::FindCatalogPreset(pszName, pPreset);
}

extern "C" ZFCTXEFF_API int vxApplyPreset(GETEFF* pEff, const char* pszName) {
    return zfc::ApplyPreset(pEff, pszName);
}

extern "C" ZFCTXEFF_API int vxCheckEffectParams(const void* pParams, unsigned long cbParams, char* pszWhy,
                                                unsigned long cchWhy) {
    return zfc::CheckParamBlock(pParams, cbParams, pszWhy, cchWhy) ? VXPARAMS_OK : VXPARAMS_MALFORMED;
}
