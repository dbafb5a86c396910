#include "error_words.h"

namespace txhost {

namespace {

const char* codeWords(DWORD code) {
    switch (code) {
    case 1000: return "a bad argument (handle or image)";
    case 1001: return "memory ran out";
    case 3000: return "a call at the wrong time, or a bad state";
    case 3002: return "a bitmap is missing";
    case 3200: return "a bad mask source";
    case 4003: return "a file cannot be opened";
    case 4029: return "an effect module cannot be loaded";
    case 5000: return "a module path cannot be used";
    case 40027: return "a mask image cannot be converted";
    default: return nullptr;
    }
}

const char* areaWords(DWORD area) {
    switch (area) {
    case 2: return "catalog start-up (vxInit)";
    case 3: return "effect module loading and registration";
    case 6: return "render start (vxApplyBegin)";
    case 7: return "frame render (vxApply)";
    case 8: return "render with extra values, or key track rescale";
    case 11: return "gallery folder tree (vxCreateFolderInfo)";
    case 14: return "instance creation (vxClipAdd)";
    case 17: return "hardware preview bitmap (vxGetHWDIB)";
    case 19: return "instance unpacking (vxUnpack)";
    case 20: return "transition mask (vxGetMask)";
    case 21: return "hardware effect query (vxIsHWVFX)";
    case 26: return "image operations, file stamps and handle pools";
    default: return nullptr;
    }
}

struct SiteWords {
    DWORD area, site;
    const char* what;
    const char* hint;
};

const char kReinstallResources[] =
    "reinstall zfctxeffrc.dll beside zfctxeff.dll: it lacks a default picture";
const char kMemory[] = "close other programs and try again";

const SiteWords kSites[] = {
    {2, 1, "the catalog was already started", "end the catalog (vxEnd) before starting it again"},
    {2, 2, "default bitmap 4023 is missing", kReinstallResources},
    {2, 3, "default bitmap 4024 is missing", kReinstallResources},
    {2, 4, "default bitmap 4025 is missing", kReinstallResources},
    {2, 5, "default bitmap 4026 is missing", kReinstallResources},
    {2, 6, "the default mask (bitmap 4032) is missing", kReinstallResources},
    {2, 7, "default bitmap 4021 is missing", kReinstallResources},
    {2, 8, "default bitmap 4022 is missing", kReinstallResources},
    {2, 10, "the resource module's path has no folder part",
     "install zfctxeffrc.dll in a folder, beside zfctxeff.dll"},
    {2, 12, "no memory for the effects listed in the catalog cache file",
     "delete the catalog cache file and start again"},
    {3, 1, "no memory for the first effect of the table", kMemory},
    {3, 2, "no memory to grow the effect table", kMemory},
    {3, 3, "loading an effect module failed",
     "check that the module files in the effect folder are 32-bit Windows libraries "
     "and that the libraries they need are beside them"},
    {11, 1, "no memory for the tree's header", kMemory},
    {11, 2, "no memory for a folder's effects", kMemory},
    {11, 3, "no memory for a folder of modules that have gone", kMemory},
    {11, 4, "no memory to add a module that has gone to its folder", kMemory},
    {11, 5, "no memory for the folder list", kMemory},
    {26, 8, "a module file could not be opened to note its size and time",
     "check that every file in the effect folder can be read"},
};

}  // namespace

ErrorWords DescribeError(DWORD code, DWORD area, DWORD site) {
    ErrorWords w;
    const char* c = codeWords(code);
    w.code = c ? c : "error " + std::to_string(code);
    const char* a = areaWords(area);
    w.area = a ? a : "area " + std::to_string(area);
    w.site = "site " + std::to_string(site);
    for (const SiteWords& s : kSites)
        if (s.area == area && s.site == site) {
            w.site = s.what;
            w.hint = s.hint;
            break;
        }
    if (w.hint.empty() && code == 1001) w.hint = kMemory;
    return w;
}

}  // namespace txhost
