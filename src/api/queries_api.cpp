// Catalog queries, and the module handles kept in the host object.
#include "zfctxeff.h"
#include "api/host_call.h"
#include "catalog/queries.h"

// Every pointer is checked here, before anything is read or written: a
// null one fails with the query's failure value (zfctx.h says which) and
// leaves the others alone.

int CzTxEffect::vxGetPreviewTitle(int nEffectNo, char* pszTitle) {
    if (!pszTitle) return 0;
    return zfc::GetPreviewTitle(nEffectNo, pszTitle);
}

int CzTxEffect::vxGetEffDescription(GETEFF* pEff, char* pszText) {
    if (!pEff || !pszText) return 0;
    return zfc::GetEffectDescription(pEff, pszText);
}

int CzTxEffect::vxGetTEType(GETEFF* pEff, int* pnType) {
    if (!pnType) return 0;
    if (!pEff) {
        *pnType = -1;
        return 0;
    }
    return zfc::GetTEType(pEff, pnType);
}

// Always 1: nothing matches a null text, and a null out slot is not written.
int CzTxEffect::vxGetEffectNo(int* pnEffectNo, char* pszGroup, char* pszTitle) {
    if (!pnEffectNo || !pszGroup || !pszTitle) return 1;
    return zfc::FindEffectNo(pnEffectNo, pszGroup, pszTitle);
}

int CzTxEffect::vxGetEffectIDByName(int* pnEffectNo, char* pszName) {
    if (!pnEffectNo) return 0;
    if (!pszName) {
        *pnEffectNo = -1;
        return 0;
    }
    return zfc::FindEffectByFileName(pnEffectNo, pszName);
}

int CzTxEffect::vxGetString(GETEFF* pEff, char* pszText) {
    if (!pEff || !pszText) return 0;
    return zfc::GetModuleTitle(pEff, pszText);
}

int CzTxEffect::vxGetEffectTitle(GETEFF* pEff, char* pszTitle, char* pszGroup) {
    if (!pEff || !pszTitle || !pszGroup) return 0;
    return zfc::GetJoinedTitle(pEff, pszTitle, pszGroup);
}

namespace {

// The member is protected: its plain export reaches the same cache through
// the object's public fields.
HMODULE CachedModuleHandle(CzTxEffect& host, int nEffectNo) {
    // The cache is put together anew for each call around the host's own arrays. A handle held
    // there is freed by the host's destructor, so the caller must not free it or use it after the
    // host is gone.
    zfc::ModuleHandleCache cache{host.m_hModules, host.m_nModuleEffectNo, host.m_nModules,
                                 CzTxEffect::kModuleCacheSize};
    return zfc::GetEffectModuleHandle(nEffectNo, cache);
}

}  // namespace

HMODULE CzTxEffect::vxGetDLLHandle(int nEffectNo) { return CachedModuleHandle(*this, nEffectNo); }

extern "C" {

int vxGetPreviewTitle(ZFCTXHOST* pHost, int nEffectNo, char* pszTitle) {
    return zfc::CallHost(pHost, &CzTxEffect::vxGetPreviewTitle, nEffectNo, pszTitle);
}

int vxGetEffDescription(ZFCTXHOST* pHost, GETEFF* pEff, char* pszText) {
    return zfc::CallHost(pHost, &CzTxEffect::vxGetEffDescription, pEff, pszText);
}

int vxGetTEType(ZFCTXHOST* pHost, GETEFF* pEff, int* pnType) {
    return zfc::CallHost(pHost, &CzTxEffect::vxGetTEType, pEff, pnType);
}

// The members' text arguments are char* for the editor's ABI; they only read them.
int vxGetEffectNo(ZFCTXHOST* pHost, int* pnEffectNo, const char* pszGroup, const char* pszTitle) {
    return zfc::CallHost(pHost, &CzTxEffect::vxGetEffectNo, pnEffectNo, const_cast<char*>(pszGroup),
                         const_cast<char*>(pszTitle));
}

int vxGetEffectIDByName(ZFCTXHOST* pHost, int* pnEffectNo, const char* pszName) {
    return zfc::CallHost(pHost, &CzTxEffect::vxGetEffectIDByName, pnEffectNo, const_cast<char*>(pszName));
}

int vxGetString(ZFCTXHOST* pHost, GETEFF* pEff, char* pszText) {
    return zfc::CallHost(pHost, &CzTxEffect::vxGetString, pEff, pszText);
}

int vxGetEffectTitle(ZFCTXHOST* pHost, GETEFF* pEff, char* pszTitle, char* pszGroup) {
    return zfc::CallHost(pHost, &CzTxEffect::vxGetEffectTitle, pEff, pszTitle, pszGroup);
}

HMODULE vxGetDLLHandle(ZFCTXHOST* pHost, int nEffectNo) {
    // CallHost would need the address of the protected member, so the null test is written out
    // here.
    return pHost ? CachedModuleHandle(*pHost, nEffectNo) : nullptr;
}

}  // extern "C"
