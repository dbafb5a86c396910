/*
 * Puts the numbers of a recorded error into words. DescribeError looks up the code, the area and
 * the place within the area separately, so a number unknown to one table does not spoil the
 * others. The code and area come from switches that answer nullptr for an unknown number; the
 * place and its advice come from one table searched by area and site together. All tables are
 * constant, so there is nothing to set up and no order of calls to keep.
 */
#include "error_words.h"
#include "zfcerrors.h"

namespace txhost {

namespace {

using namespace zfc;

// Short phrases without a capital or full stop, since they are set inside a longer line. The
// nullptr for an unknown code is not an error: DescribeError then writes the number instead, so a
// new code is still reported before it has words here.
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

// Names the part of the manager that recorded the error, with its entry point in brackets where
// there is one. An area needs a case here even if none of its sites is in kSites, because the two
// are looked up independently; without one it is shown as "area" and its number.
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

// One row of the site table. A site number means something only within its area, so the two
// together are the key. `what` says what went wrong and `hint` what the user can do. Both are
// copied into std::string, so neither may be null; a row without advice would need "" for its
// hint.
struct SiteWords {
    DWORD area, site;
    const char* what;
    const char* hint;
};

// Texts used by more than one row are kept once, so the same trouble reads the same wherever it
// was found. This one serves the seven start-up rows for missing default bitmaps, the default mask
// among them.
const char kReinstallResources[] =
    "reinstall zfctxeffrc.dll beside zfctxeff.dll: it lacks a default picture";
// Used by the table's out-of-memory rows and again by DescribeError as the advice for memory
// errors at sites without a row.
const char kMemory[] = "close other programs and try again";
// From here to kKeyTrackHint the texts belong to the frame render, and both kAreaApply and
// kAreaApplyExtra use them. A change of wording shows in both areas.
const char kBadTarget[] =
    "the target image is not a bottom-up image of 1 to 65535 pixels a side";
const char kTargetHint[] = "render into a bottom-up image with both sides 1 to 65535";
const char kSource1Depth[] = "the first source image is not 24 bits per pixel";
const char kSource1Size[] = "the first source image's size differs from the target's";
const char kSource2Depth[] = "the second source image is not 24 bits per pixel";
const char kSource2Size[] = "the second source image's size differs from the target's";
// Names depth and size together, because it answers all four source rows: a user who put right
// only the one reported could run into the other next.
const char kSourceHint[] = "give both sources as 24-bit images of the target's size";
const char kNoKeyTrack[] = "the instance has no key track to take the progress from";
const char kKeyTrackHint[] = "make the instance anew (vxClipAdd) or unpack it again";
// Shared by the two mask rows where the file was found but its picture could not be used; a bad
// path has advice of its own.
const char kMaskFileHint[] =
    "save the mask as a BMP, PNG, JPEG, GIF, TIFF or PGM/PPM picture";

// Searched from the top, and the first row with the same area and site wins, so a second row for
// one pair would never be shown. Otherwise the order is free. Instance creation, the hardware
// preview bitmap, unpacking and the hardware query have no rows: their errors read "site" and the
// number, and get advice only when memory ran out. In kAreaApplyExtra a row is right only for a
// site with a single meaning there, since a wrong explanation is worse than a bare number.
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
    {kAreaApplyBegin, site::apply_begin::kAllocState,
     "no apply state could be had (the catalog is not started, or memory ran out)",
     "start the catalog (vxInit) before rendering"},
    {kAreaApplyBegin, site::apply_begin::kLockState, "the new apply state cannot be locked",
     kMemory},
    {kAreaApplyBegin, site::apply_begin::kNoEffect,
     "the instance's effect number is not in the effect table",
     "make the instance anew (vxClipAdd) or unpack it again"},
    {kAreaApply, site::apply::kNoApplyState, "the handle names no running render",
     "begin the render (vxApplyBegin) and pass its handle"},
    {kAreaApply, site::apply::kMaskCopy, "no memory for the copy of the mask", kMemory},
    {kAreaApply, site::apply::kResampledMask, "no memory for the mask at the frame size",
     kMemory},
    {kAreaApply, site::apply::kBadTarget, kBadTarget, kTargetHint},
    {kAreaApply, site::apply::kSource1Depth, kSource1Depth, kSourceHint},
    {kAreaApply, site::apply::kSource1Size, kSource1Size, kSourceHint},
    {kAreaApply, site::apply::kSource2Depth, kSource2Depth, kSourceHint},
    {kAreaApply, site::apply::kSource2Size, kSource2Size, kSourceHint},
    {kAreaApply, site::apply::kNoKeyTrack, kNoKeyTrack, kKeyTrackHint},
    // Sites 1 to 3 of this area are also the render start's and the key
    // track rescale's: only the frame's own later sites have one meaning.
    {kAreaApplyExtra, site::apply::kBadTarget, kBadTarget, kTargetHint},
    {kAreaApplyExtra, site::apply::kSource1Depth, kSource1Depth, kSourceHint},
    {kAreaApplyExtra, site::apply::kSource1Size, kSource1Size, kSourceHint},
    {kAreaApplyExtra, site::apply::kSource2Depth, kSource2Depth, kSourceHint},
    {kAreaApplyExtra, site::apply::kSource2Size, kSource2Size, kSourceHint},
    {kAreaApplyExtra, site::apply::kNoKeyTrack, kNoKeyTrack, kKeyTrackHint},
    {kAreaGetMask, site::get_mask::kBadMaskSource,
     "the instance's mask source is neither the default mask nor a mask file",
     "choose the mask again in the effect's options"},
    {kAreaGetMask, site::get_mask::kNoDefaultMask, "there is no default mask",
     "start the catalog (vxInit) before asking for a mask"},
    {kAreaGetMask, site::get_mask::kBadPath,
     "the mask file path is missing or 260 bytes or longer",
     "move the mask file to a folder with a shorter path"},
    {kAreaGetMask, site::get_mask::kMaskConvert, "the mask image cannot be turned into grey",
     kMaskFileHint},
    {kAreaGetMask, site::get_mask::kBadMaskDIB,
     "the converted mask is not an 8-bit picture of a usable size", kMaskFileHint},
    {kAreaImage, site::image::kFileStamp,
     "a module file could not be opened to note its size and time",
     "check that every file in the effect folder can be read"},
};

}  // namespace

ErrorWords DescribeError(DWORD code, DWORD area, DWORD site) {
    ErrorWords w;
    const char* c = codeWords(code);
    // Falls back to the number, so an unknown code still gives the user something to quote.
    w.code = c ? c : "error " + std::to_string(code);
    const char* a = areaWords(area);
    w.area = a ? a : "area " + std::to_string(area);
    // Set before the search, so it stands when no row matches. A match replaces it with words, and
    // the number is then no longer in this text; a report that wants the number as well has to
    // print it itself.
    w.site = "site " + std::to_string(site);
    for (const SiteWords& s : kSites)
        if (s.area == area && s.site == site) {
            w.site = s.what;
            w.hint = s.hint;
            break;
        }
    // Fills the hint only when the table gave none, so a row's own advice wins. The row for the
    // cached effect table, for instance, says to delete the cache file, which helps more there
    // than closing programs. For other codes without a row the hint stays empty, and callers have
    // to allow for that.
    if (w.hint.empty() && code == kErrNoMemory) w.hint = kMemory;
    return w;
}

}  // namespace txhost
