/*
 * Redirects the manager to another effect folder through two environment variables, giving each
 * folder a cache directory named by a hash of its path. They are set only after every check has
 * passed, so a refusal leaves the environment unchanged.
 */
#include "effect_folder.h"
#include <windows.h>
#include <stdio.h>
#include "catalog.h"
#include "common/paths.h"
#include "common/wide_files.h"
#include "svcCommon.h"
#include "zfcwire.h"

namespace txhost {

std::string TrialDataFolder(const std::string& base, const std::string& effectFolder) {
    // FNV-1a over the upper-cased path: one folder, one name, however typed.
    unsigned long hash = 2166136261ul;
    for (char c : effectFolder) {
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
        if (c == '/') c = '\\';
        hash = ((hash ^ (unsigned char)c) * 16777619ul) & 0xFFFFFFFFul;
    }
    char name[16];
    snprintf(name, sizeof name, "%08lX", hash);
    return base + "Folders\\" + name + "\\";
}

bool UseEffectFolder(const std::string& folder, std::string& error) {
    std::string full = FullPath(folder);
    const DWORD a = FileAttributes(full);
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) {
        error = "the effect folder " + ShownPath(full) +
                (a == INVALID_FILE_ATTRIBUTES ? " does not exist" : " is a file, not a folder");
        return false;
    }
    // Added before measuring and hashing, so a folder typed with or without it gets one cache.
    if (full.back() != '\\') full += '\\';
    // The manager keeps the folder and its search pattern (folder, "*", the
    // extension) in 143 characters.
    const size_t most = 142 - ResourceString(TXE_STRING_EFFECT_EXTENSION).size();
    // With a 4-character extension the limit is 138: 138 + 1 for the star + 4 = 143.
    if (full.size() > most) {
        error = "the effect folder's path " + full + " has " + std::to_string(full.size()) +
                " characters; the manager takes at most " + std::to_string(most) +
                " (move the module to a shorter path)";
        return false;
    }
    char base[MAX_PATH] = "";
    // Asked before ZFCTX_APPDATA_DIR is changed below, so that base is the folder in use until
    // now.
    if (!GetAppDataFolder(base, sizeof base, 0, 0)) {
        error = "no application data folder to keep the effect folder's catalog cache in";
        return false;
    }
    // The manager reads both as ANSI paths.
    SetEnvironmentVariableA(TXE_EFFECTS_DIR_VARIABLE, AnsiPath(full).c_str());
    SetEnvironmentVariableA("ZFCTX_APPDATA_DIR", TrialDataFolder(base, AnsiPath(full)).c_str());
    return true;
}

}  // namespace txhost
