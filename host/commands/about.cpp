// txhost about [--json]: the manager's version and paths, its resource
// module and whether its host object can be created.
#include <windows.h>
#include <stdio.h>
#include <string>
#include "command_line.h"
#include "commands.h"
#include "common/paths.h"
#include "common/wide_files.h"
#include "common/report.h"
#include "zfctxeff.h"

namespace txhost {

namespace {

// The version text of a module's version resource, or "unknown".
int about(bool json) {
    HMODULE manager = GetModuleHandleA("zfctxeff.dll");
    HMODULE resources = GetModuleHandleA("zfctxeffrc.dll");
    const std::string version = ManagerVersion();
    const std::string path = ShownPath(ModulePath(manager));
    const std::string resPath = resources ? ShownPath(ModulePath(resources)) : "";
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
        printf("zfctxeff.dll      %s\n", path.c_str());
        printf("version           %s\n", version.c_str());
        printf("resource module   %s\n", resources ? resPath.c_str() : "not loaded");
        printf("host object       %s\n", host.c_str());
    }
    return resources && object ? 0 : 1;
}

}  // namespace

int AboutCommand(const CommandHelp&, const ParsedLine& line) { return about(line.has("--json")); }

}  // namespace txhost
