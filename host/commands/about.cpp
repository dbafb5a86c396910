// txhost about [--json]: the manager's version and paths, its resource
// module and whether its host object can be created, the effect folder, the
// catalog cache file and the Wine prefix.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include "command_line.h"
#include "commands.h"
#include "common/paths.h"
#include "common/wide_files.h"
#include "session/catalog.h"
#include "common/report.h"
#include "zfctxeff.h"

namespace txhost {

namespace {

// The Wine prefix txhost runs in (the host system's path), or "" when not
// under Wine: the Unix path of drive C: is inside it.
std::string winePrefix() {
    const std::string c = ShownPath("C:\\");
    for (const char* tail : {"/dosdevices/c:/", "/drive_c/", "/drive_c"})
        if (c.size() > strlen(tail) && c.compare(c.size() - strlen(tail), std::string::npos, tail) == 0)
            return c.substr(0, c.size() - strlen(tail));
    return "";
}

// A path on drive C: as the folder of the prefix it is in,
// <prefix>/drive_c/..., also before it exists (a first start's cache file).
std::string onDriveC(const std::string& shown, const std::string& prefix) {
    if (prefix.empty()) return shown;
    const std::string link = prefix + "/dosdevices/c:/";
    if (shown.compare(0, link.size(), link) == 0) return prefix + "/drive_c/" + shown.substr(link.size());
    if (shown.size() < 3 || (shown[0] != 'C' && shown[0] != 'c') || shown[1] != ':' || shown[2] != '\\')
        return shown;
    std::string rest = shown.substr(3);
    for (char& c : rest)
        if (c == '\\') c = '/';
    return prefix + "/drive_c/" + rest;
}

int about(bool json) {
    HMODULE manager = GetModuleHandleA("zfctxeff.dll");
    HMODULE resources = GetModuleHandleA("zfctxeffrc.dll");
    const std::string version = ManagerVersion();
    CObject* object = CzTxEffect::classCzTxEffect.m_pfnCreateObject();
    const std::string host = object ? object->GetRuntimeClass()->m_lpszClassName : "could not be created";
    delete object;
    // Where the catalog comes from and is kept: what --effects and the
    // application data folder change.
    const std::string prefix = winePrefix();
    const std::string effects = onDriveC(ShownPath(EffectFolderPath()), prefix);
    const std::string cache = onDriveC(ShownPath(CacheFilePath()), prefix);
    // Every path in the one form txhost prints paths in.
    const std::string path = onDriveC(ShownPath(ModulePath(manager)), prefix);
    const std::string resPath = resources ? onDriveC(ShownPath(ModulePath(resources)), prefix) : "";
    if (json) {
        printf("{\n  \"manager\": %s,\n  \"version\": %s,\n  \"resourceModule\": %s,\n  \"hostObject\": %s,\n"
               "  \"installation\": %s,\n  \"effectFolder\": %s,\n  \"cacheFile\": %s,\n  \"winePrefix\": %s\n}\n",
               JsonString(path).c_str(), JsonString(version).c_str(),
               resources ? JsonString(resPath).c_str() : "null",
               object ? JsonString(host).c_str() : "null",
               JsonString(ShownPath(InstallFolder())).c_str(), JsonString(effects).c_str(),
               JsonString(cache).c_str(), prefix.empty() ? "null" : JsonString(prefix).c_str());
    } else {
        printf("zfctxeff.dll      %s\n", path.c_str());
        printf("version           %s\n", version.c_str());
        printf("resource module   %s\n", resources ? resPath.c_str() : "not loaded");
        printf("host object       %s\n", host.c_str());
        printf("effect folder     %s\n", effects.c_str());
        printf("catalog cache     %s\n", cache.c_str());
        if (!prefix.empty()) printf("Wine prefix       %s\n", prefix.c_str());
    }
    return resources && object ? 0 : 1;
}

}  // namespace

int AboutCommand(const CommandHelp&, const ParsedLine& line) { return about(line.has("--json")); }

}  // namespace txhost
