// txhost about [--json]: the manager's version and paths, its resource
// module and whether its host object can be created.
#include <windows.h>
#include <stdio.h>
#include <string>
#include "command_line.h"
#include "commands.h"
#include "common/paths.h"
#include "common/report.h"
#include "zfctxeff.h"

namespace txhost {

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

int about(bool json) {
    HMODULE manager = GetModuleHandleA("zfctxeff.dll");
    HMODULE resources = GetModuleHandleA("zfctxeffrc.dll");
    char version[64], path[MAX_PATH] = "", resPath[MAX_PATH] = "";
    moduleVersion(manager, version, sizeof version);
    GetModuleFileNameA(manager, path, sizeof path);
    if (resources) GetModuleFileNameA(resources, resPath, sizeof resPath);
    CObject* object = CzTxEffect::classCzTxEffect.m_pfnCreateObject();
    const std::string host = object ? object->GetRuntimeClass()->m_lpszClassName : "could not be created";
    delete object;
    if (json) {
        printf("{\n  \"manager\": %s,\n  \"version\": %s,\n  \"resourceModule\": %s,\n  \"hostObject\": %s,\n"
               "  \"installation\": %s\n}\n",
               JsonString(path).c_str(), JsonString(version).c_str(),
               resources ? JsonString(resPath).c_str() : "null",
               object ? JsonString(host).c_str() : "null",
               JsonString(ShownPath(InstallFolder())).c_str());
    } else {
        printf("zfctxeff.dll      %s\n", path);
        printf("version           %s\n", version);
        printf("resource module   %s\n", resources ? resPath : "not loaded");
        printf("host object       %s\n", host.c_str());
    }
    return resources && object ? 0 : 1;
}

}  // namespace

int AboutCommand(const CommandHelp&, const ParsedLine& line) { return about(line.has("--json")); }

}  // namespace txhost
