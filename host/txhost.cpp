// txhost: a command-line stand-in for the editor.
//   txhost [about]   what the manager reports about itself
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include "zfctxeff.h"

namespace {

// The version text of a module's version resource, or "unknown".
void moduleVersion(HMODULE module, char* out, size_t size) {
    snprintf(out, size, "unknown");
    char path[MAX_PATH];
    if (!GetModuleFileNameA(module, path, sizeof path)) return;
    DWORD handle = 0, n = GetFileVersionInfoSizeA(path, &handle);
    if (!n) return;
    void* data = HeapAlloc(GetProcessHeap(), 0, n);
    if (!data) return;
    char* text = nullptr;
    UINT len = 0;
    if (GetFileVersionInfoA(path, 0, n, data) &&
        VerQueryValueA(data, "\\StringFileInfo\\040904b0\\FileVersion", (void**)&text, &len) && len)
        snprintf(out, size, "%s", text);
    HeapFree(GetProcessHeap(), 0, data);
}

int about() {
    HMODULE manager = GetModuleHandleA("zfctxeff.dll");
    HMODULE resources = GetModuleHandleA("zfctxeffrc.dll");
    char version[64], path[MAX_PATH] = "", resPath[MAX_PATH] = "";
    moduleVersion(manager, version, sizeof version);
    GetModuleFileNameA(manager, path, sizeof path);
    if (resources) GetModuleFileNameA(resources, resPath, sizeof resPath);
    printf("zfctxeff.dll      %s\n", path);
    printf("version           %s\n", version);
    printf("resource module   %s\n", resources ? resPath : "not loaded");
    CObject* object = CzTxEffect::classCzTxEffect.m_pfnCreateObject();
    printf("host object       %s\n", object ? object->GetRuntimeClass()->m_lpszClassName
                                              : "could not be created");
    delete object;
    return resources && object ? 0 : 1;
}

void usage() {
    printf("usage: txhost [about]\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || strcmp(argv[1], "about") == 0) return about();
    usage();
    return 2;
}
