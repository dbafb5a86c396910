#include "error_words.h"
#include "zfcerrors.h"

namespace txhost {

namespace {

using namespace zfc;

const char* codeWords(DWORD code) {
    switch (code) {
    case kErrBadArgument: return "a bad argument (handle or image)";
    case kErrNoMemory: return "memory ran out";
    case kErrBadCall: return "a call at the wrong time, or a bad state";
    case kErrNoBitmap: return "a bitmap is missing";
    case kErrBadMaskSource: return "a bad mask source";
    case kErrOpenFile: return "a file cannot be opened";
    case kErrModuleLoad: return "an effect module cannot be loaded";
    case kErrModuleSetAside: return "effect modules were set aside after one ended the process";
    case kErrModulePath: return "a module path cannot be used";
    case kErrMaskConvert: return "a mask image cannot be converted";
    default: return nullptr;
    }
}

const char* areaWords(DWORD area) {
    switch (area) {
    case kAreaInit: return "catalog start-up (vxInit)";
    case kAreaModuleLoad: return "effect module loading and registration";
    case kAreaApplyBegin: return "render start (vxApplyBegin)";
    case kAreaApply: return "frame render (vxApply)";
    case kAreaApplyExtra: return "render with extra values, or key track rescale";
    case kAreaFolderTree: return "gallery folder tree (vxCreateFolderInfo)";
    case kAreaClipAdd: return "instance creation (vxClipAdd)";
    case kAreaHWDIB: return "hardware preview bitmap (vxGetHWDIB)";
    case kAreaUnpack: return "instance unpacking (vxUnpack)";
    case kAreaGetMask: return "transition mask (vxGetMask)";
    case kAreaIsHW: return "hardware effect query (vxIsHWVFX)";
    case kAreaImage: return "image operations, file stamps and handle pools";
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
    {kAreaInit, site::init::kAlreadyStarted, "the catalog was already started",
     "end the catalog (vxEnd) before starting it again"},
    {kAreaInit, site::init::kPreview0, "default bitmap 4023 is missing", kReinstallResources},
    {kAreaInit, site::init::kPreview1, "default bitmap 4024 is missing", kReinstallResources},
    {kAreaInit, site::init::kPreview4, "default bitmap 4025 is missing", kReinstallResources},
    {kAreaInit, site::init::kPreview5, "default bitmap 4026 is missing", kReinstallResources},
    {kAreaInit, site::init::kDefaultMask, "the default mask (bitmap 4032) is missing",
     kReinstallResources},
    {kAreaInit, site::init::kPreview2, "default bitmap 4021 is missing", kReinstallResources},
    {kAreaInit, site::init::kPreview3, "default bitmap 4022 is missing", kReinstallResources},
    {kAreaInit, site::init::kModulePath, "the resource module's path has no folder part",
     "install zfctxeffrc.dll in a folder, beside zfctxeff.dll"},
    {kAreaInit, site::init::kCachedTable,
     "no memory for the effects listed in the catalog cache file",
     "delete the catalog cache file and start again"},
    {kAreaModuleLoad, site::registration::kFirstEffect,
     "no memory for the first effect of the table", kMemory},
    {kAreaModuleLoad, site::registration::kGrowTable, "no memory to grow the effect table",
     kMemory},
    {kAreaModuleLoad, site::registration::kLoadModule, "loading an effect module failed",
     "check that the module files in the effect folder are 32-bit Windows libraries "
     "and that the libraries they need are beside them"},
    {kAreaModuleLoad, site::registration::kSetAside,
     "the scan passed over effect modules that ended the process during an earlier start-up",
     "txhost catalog lists them; replace such a module by a fixed version (it is then tried "
     "again) or try it as it is with txhost catalog --retry NAME"},
    {kAreaFolderTree, site::folder_tree::kHeader, "no memory for the tree's header", kMemory},
    {kAreaFolderTree, site::folder_tree::kRunItems, "no memory for a folder's effects",
     kMemory},
    {kAreaFolderTree, site::folder_tree::kPlaceholderFolder,
     "no memory for a folder of modules that have gone", kMemory},
    {kAreaFolderTree, site::folder_tree::kGrownItems,
     "no memory to add a module that has gone to its folder", kMemory},
    {kAreaFolderTree, site::folder_tree::kFolderArray, "no memory for the folder list",
     kMemory},
    {kAreaImage, site::image::kFileStamp,
     "a module file could not be opened to note its size and time",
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
    if (w.hint.empty() && code == kErrNoMemory) w.hint = kMemory;
    return w;
}

}  // namespace txhost
