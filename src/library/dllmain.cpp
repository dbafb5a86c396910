// Library entry: framework registration, then the resource module.
#include <windows.h>
#include "zfcfw.h"
#include "module_fence.h"
#include "resource_module.h"

namespace {
AFX_EXTENSION_MODULE g_extensionModule = {};
}

extern "C" BOOL WINAPI DllMainCRTStartup(HINSTANCE, DWORD, LPVOID);

// The module's real entry point: the framework's raw hook must run before
// any static initialisation, which the runtime's start-up code performs.
extern "C" BOOL WINAPI ZfcRawEntry(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved) {
    if (dwReason == DLL_PROCESS_ATTACH && !AfxRawDllMainHook(hInstance, dwReason, lpReserved))
        return FALSE;
    return DllMainCRTStartup(hInstance, dwReason, lpReserved);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_extensionModule, hInstance)) return FALSE;
        try {
            new CDynLinkLibrary(g_extensionModule);
        } catch (CException* e) {
            e->Delete();   // attach goes on without the chain entry
        }
        zfc::g_library.hResourceModule = LoadLibraryA(zfc::kResourceModuleName);
        if (!zfc::g_library.hResourceModule) return FALSE;
    } else if (dwReason == DLL_PROCESS_DETACH) {
        // The resource module stays loaded: the process is going away.
        zfc::ReleaseFenceCache();
        AfxTermExtensionModule(g_extensionModule, FALSE);
    }
    return TRUE;
}
