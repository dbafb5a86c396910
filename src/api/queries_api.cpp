// Catalog queries, and the module handles kept in the host object.
#include "zfctxeff.h"
#include "catalog/queries.h"

int CzTxEffect::vxGetPreviewTitle(int nEffectNo, char* pszTitle) {
    return zfc::GetPreviewTitle(nEffectNo, pszTitle);
}

int CzTxEffect::vxGetEffDescription(GETEFF* pEff, char* pszText) {
    return zfc::GetEffectDescription(pEff, pszText);
}

int CzTxEffect::vxGetTEType(GETEFF* pEff, int* pnType) {
    return zfc::GetTEType(pEff, pnType);
}

int CzTxEffect::vxGetEffectNo(int* pnEffectNo, char* pszGroup, char* pszTitle) {
    return zfc::FindEffectNo(pnEffectNo, pszGroup, pszTitle);
}

int CzTxEffect::vxGetEffectIDByName(int* pnEffectNo, char* pszName) {
    return zfc::FindEffectByFileName(pnEffectNo, pszName);
}

int CzTxEffect::vxGetString(GETEFF* pEff, char* pszText) {
    return zfc::GetModuleTitle(pEff, pszText);
}

int CzTxEffect::vxGetEffectTitle(GETEFF* pEff, char* pszTitle, char* pszGroup) {
    return zfc::GetJoinedTitle(pEff, pszTitle, pszGroup);
}

HMODULE CzTxEffect::vxGetDLLHandle(int nEffectNo) {
    zfc::ModuleHandleCache cache{m_hModules, m_nModuleEffectNo, m_nModules, kModuleCacheSize};
    return zfc::GetEffectModuleHandle(nEffectNo, cache);
}
