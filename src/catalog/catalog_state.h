// Everything the catalog keeps for the process: the effect table, the module
// file list and the paths vxInit builds.
#pragma once
#include <windows.h>
#include "module_files.h"

namespace zfc {

constexpr int kEffectPathMax = 144;   // 143 characters and the NUL
constexpr int kAppPathMax = 260;      // 259 characters and the NUL

namespace catalog {

struct State {
    // The effect table: movable block of EFFDESC records, 16-bit count
    // (effect_table.h).
    HGLOBAL hEffectTable = nullptr;
    WORD nEffects = 0;

    // The module file list and its flags (module_files.h).
    EFFFILE moduleFiles[kMaxModuleFiles] = {};
    LONG nModuleFiles = 0;
    DWORD dwNoCache = 0;      // 1: this start-up had no cache file it could open
    DWORD dwListActive = 0;   // 1: registration keeps the list up to date

    // The effect folder with its final backslash, and without its last
    // character (the form every caller hands to LoadEffectModule).
    char szEffectFolder[kEffectPathMax] = "";
    char szEffectFolderBare[kEffectPathMax] = "";
    // effect folder + "*" + the module file extension (string 40015).
    char szSearchPattern[kEffectPathMax] = "";
    // Full path of the cache file; empty when the application data folder
    // and the name do not fit 259 characters (no cache file is then read or
    // written).
    char szCachePath[kAppPathMax] = "";
    // The application ini file path; empty when it would not fit.
    char szIniPath[kAppPathMax] = "";

    // vxInit's arguments, kept; nothing reads them.
    char szHostFolder[kEffectPathMax] = "";
    LONG nHostOption = 0;
};

}  // namespace catalog

extern catalog::State g_catalog;

}  // namespace zfc
