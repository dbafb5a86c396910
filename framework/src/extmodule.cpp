// Extension-module registration: each registered module joins a chain that
// the framework searches for resources and runtime classes.
#include "zfcfw.h"

namespace {
CDynLinkLibrary* g_firstDLL = nullptr;
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    if (!hModule) return FALSE;
    if (state.bInitialized) return TRUE;   // a second attach of the same module
    state.hModule = hModule;
    state.hResource = hModule;
    state.pFirstSharedClass = nullptr;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
    if (!state.bInitialized) return;
    // Unchain (and with bAll free) every library entry of this module.
    CDynLinkLibrary** link = &g_firstDLL;
    while (*link) {
        CDynLinkLibrary* dll = *link;
        if (dll->m_hModule == state.hModule) {
            *link = dll->m_pNextDLL;
            dll->m_pNextDLL = nullptr;
            if (bAll) delete dll;
        } else {
            link = &dll->m_pNextDLL;
        }
    }
    state.bInitialized = FALSE;
}

CRuntimeClass* __stdcall CDynLinkLibrary::_GetBaseClass() { return RUNTIME_CLASS(CObject); }
const CRuntimeClass CDynLinkLibrary::classCDynLinkLibrary = {
    "CDynLinkLibrary", sizeof(CDynLinkLibrary), 0xFFFF, nullptr,
    CDynLinkLibrary::_GetBaseClass, nullptr};
CRuntimeClass* CDynLinkLibrary::GetRuntimeClass() const {
    return RUNTIME_CLASS(CDynLinkLibrary);
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem),
      m_pNextDLL(g_firstDLL) {
    g_firstDLL = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
    for (CDynLinkLibrary** link = &g_firstDLL; *link; link = &(*link)->m_pNextDLL)
        if (*link == this) { *link = m_pNextDLL; break; }
}

CDynLinkLibrary* AfxGetFirstDynLinkLibrary() { return g_firstDLL; }

BOOL WINAPI AfxRawDllMainHook(HINSTANCE, DWORD, LPVOID) {
    // Nothing of this layer needs set-up before static initialisation; the
    // hook exists so that a module's entry keeps the framework's order.
    return TRUE;
}
