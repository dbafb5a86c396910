/*
 * Turns the numbers of an error record into words by table look-up. DescribeError sends the
 * records of svcImage.dll to describeImageError and looks the others up in codeWords, areaWords
 * and kSites. A number without words is given as a number, so only the hint can come back empty.
 * ModuleLoadFailure stands apart: it reads the start of the file itself before it decides whether
 * the system's message is worth passing on. The tables are constant and nothing is remembered
 * between calls.
 */
#include "error_words.h"
#include <stdio.h>
#include "svcImage.h"
#include "wide_files.h"
#include "zfcerrors.h"

namespace txhost {

namespace {

using namespace zfc;

// The system's words for a failed load, with the code: "... (system error 193)".
std::string loadErrorMessage(DWORD error) {
    // Starts empty because FormatMessageA may find no message for the code; the return below then
    // falls back to the bare number.
    char text[256] = "";
    // System messages can hold inserts such as %1, and no arguments are passed to fill them. The
    // ignore flag leaves them in the text instead of having the call look for values.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                   sizeof text, nullptr);
    std::string s = text;
    // System messages end with a full stop and a line break, which would split the sentence before
    // the code is added: "Access is denied.\r\n" becomes "Access is denied (system error 5)".
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.'))
        s.pop_back();
    return s.empty() ? "system error " + std::to_string(error) : s + " (system error " + std::to_string(error) + ")";
}

// Whether the file starts like a Windows program or library at all.
bool looksLikeImage(const std::string& path) {
    HANDLE f = OpenFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (f == INVALID_HANDLE_VALUE) return false;
    char mz[2] = {};
    DWORD got = 0;
    // ReadFile also succeeds at the end of a file with fewer bytes than asked, so got must be 2:
    // an empty or one-byte file does not pass. Only the two-letter mark is tested, so a damaged
    // library or one for another processor still passes and gets the system's own reason.
    bool ok = ReadFile(f, mz, 2, &got, nullptr) && got == 2 && mz[0] == 'M' && mz[1] == 'Z';
    CloseHandle(f);
    return ok;
}

// Returns nullptr for a code without words, which DescribeError turns into "error N"; a new code
// needs a case here to read as more than that.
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
    case kErrModuleOverrun: return "an effect module wrote past the buffer it was given";
    case kErrModulePath: return "a module path cannot be used";
    case kErrMaskConvert: return "a mask image cannot be converted";
    default: return nullptr;
    }
}

// Returns nullptr for an area without words, and DescribeError then says "area N".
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

// One known place of failure. Area and site form the key together, because the same site number
// can mean something else in another area.
struct SiteWords {
    DWORD area, site;
    const char* what;
    const char* hint;
};

const char kReinstallResources[] =
    "reinstall zfctxeffrc.dll beside zfctxeff.dll: it lacks a default picture";
// Also the general advice for a memory failure, used by DescribeError and describeImageError
// outside this table.
const char kMemory[] = "close other programs and try again";
const char kFaultyModule[] =
    "the module is faulty: remove it from the effect folder or install a mended version";
// This text and the source and key track texts below are shared by the kAreaApply and
// kAreaApplyExtra rows, so that a frame refused for the same reason reads the same in both areas.
const char kBadTarget[] =
    "the target image is not a bottom-up image of 1 to 65535 pixels a side";
const char kTargetHint[] = "render into a bottom-up image with both sides 1 to 65535";
const char kSource1Depth[] = "the first source image is not 24 bits per pixel";
const char kSource1Size[] = "the first source image's size differs from the target's";
const char kSource2Depth[] = "the second source image is not 24 bits per pixel";
const char kSource2Size[] = "the second source image's size differs from the target's";
const char kSourceHint[] = "give both sources as 24-bit images of the target's size";
const char kNoKeyTrack[] = "the instance has no key track to take the progress from";
const char kKeyTrackHint[] = "make the instance anew (vxClipAdd) or unpack it again";
const char kMaskFileHint[] =
    "save the mask as a BMP, PNG, JPEG, GIF, TIFF or PGM/PPM picture";

// Searched from the top, and the first row with the right area and site wins, so a second row for
// the same pair would never be reached. Both texts are assigned to a std::string and must not be
// null; a row without advice needs an empty string. A pair that is not listed is shown as "site
// N".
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
    {kAreaModuleLoad, site::registration::kDescriptorOverrun,
     "an effect module's info entry wrote past the 300-byte descriptor it was given; its answer was refused",
     kFaultyModule},
    {kAreaModuleLoad, site::registration::kParamsOverrun,
     "an effect module wrote past the parameter description size it announced; the description was refused",
     kFaultyModule},
    {kAreaClipAdd, site::clip_add::kOptionDataOverrun,
     "an effect module's defaults entry wrote past its option data; no instance was made", kFaultyModule},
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

// svcImage.dll's refusals: the code says what kind, the area the format,
// the site the reason; the flag carries the byte offset, limit or number.
const char* imageCodeWords(DWORD code) {
    // Kept apart from codeWords because svcImage.dll numbers its codes on its own; the module
    // field decides which of the two switches applies.
    switch (code) {
    case kSvcImgUnknownFormat: return "not an image file of a format that can be read";
    case kSvcImgDamaged: return "the image file is damaged";
    case kSvcImgTooLarge: return "the image is larger than can be read";
    case kSvcImgUnsupported: return "this kind of image file is not supported";
    case kSvcImgNoMemory: return "memory ran out";
    case kSvcImgBadRequest: return "a bad image read request";
    default: return nullptr;
    }
}

// Returns nullptr for an area that names no format; describeImageError then leaves out the
// brackets and says just "image file reading".
const char* imageFormatWords(DWORD area) {
    switch (area) {
    case kSvcAreaBmp: return "BMP";
    case kSvcAreaPng: return "PNG";
    case kSvcAreaJpeg: return "JPEG";
    case kSvcAreaGif: return "GIF";
    case kSvcAreaPnm: return "PBM/PGM/PPM";
    case kSvcAreaTiff: return "TIFF";
    default: return nullptr;
    }
}

// Keyed by the site alone, unlike SiteWords: a reason such as a file that ends too soon can hold
// for several formats, and the area already names the format.
struct ImageSiteWords {
    DWORD site;
    // Used as a printf format with a single unsigned long, so it may hold at most one %lu and no
    // other conversion; a literal percent sign must be doubled.
    const char* what;   // %lu: the detail, where the words show it
    const char* hint;
};

// Completes the "save it as" advice for an unknown format; it lists the same formats as
// imageFormatWords and should change with it.
const char kFormats[] = "BMP, PNG, JPEG, GIF, PBM/PGM/PPM or TIFF";
const char kDamagedHint[] =
    "the file was cut short or changed on the way: fetch it again, or save it again from the program that made it";
const char kJpegHint[] = "save it as an 8-bit baseline or progressive JPEG, or as PNG";
const char kTiffHint[] = "save it as an uncompressed 8-bit grey, 16-bit grey or 8-bit RGB TIFF, or as PNG";

// A row that gives a byte position must end in exactly " (at byte %lu)", leading space included,
// because describeImageError searches for that text to cut it off. Rows without %lu ignore the
// detail. For the two size limits the number in the words comes from the record, while the hint
// has its figures written out, so a changed limit needs a changed hint: 8192 x 4096 is exactly
// 33554432 pixels, and 7680 x 4320 is 33177600, just below.
const ImageSiteWords kImageSites[] = {
    {kSvcSiteTruncated, "the file ends inside the data it describes (at byte %lu)", kDamagedHint},
    {kSvcSiteBadField, "a header field has a value no valid file has (at byte %lu)", kDamagedHint},
    {kSvcSiteChecksum, "the check sum (CRC) of a chunk does not match (at byte %lu)", kDamagedHint},
    {kSvcSiteCompressedData, "the compressed pixel data fails its check sum (Adler-32) or ends early", kDamagedHint},
    {kSvcSiteOffsetInHeader, "the pixel data is placed inside the headers (at byte %lu)", kDamagedHint},
    {kSvcSitePaletteTooLarge, "the palette is larger than the file (at byte %lu)", kDamagedHint},
    {kSvcSiteOutsideFile, "a strip, tile or directory lies outside the file (at byte %lu)", kDamagedHint},
    {kSvcSiteEmptyStrip, "a strip or tile holds no bytes (at byte %lu)", kDamagedHint},
    {kSvcSiteScanShort, "the coded pixel data ends before the last pixel", kDamagedHint},
    {kSvcSiteTableMissing, "a scan uses a quantisation or Huffman table the file does not define (at byte %lu)",
     kDamagedHint},
    {kSvcSiteNotCovered, "the scans end before every part of the picture is coded (at byte %lu)", kDamagedHint},
    {kSvcSiteBadSample, "a sample above the maximum, or a stray character (at byte %lu)", kDamagedHint},
    {kSvcSiteStructure, "a marker, chunk or block is missing or out of place (at byte %lu)", kDamagedHint},
    {kSvcSiteCodedData, "the decoder found the coded pixel data inconsistent", kDamagedHint},
    {kSvcSiteImagingRefused, "the system's imaging component could not decode it", kTiffHint},
    {kSvcSiteSideLimit, "a side is longer than %lu pixels",
     "scale it to at most 16384 pixels a side and 33554432 pixels in all (8192 x 4096 fits)"},
    {kSvcSitePixelLimit, "it has more than %lu pixels in all",
     "scale it to at most 33554432 pixels in all (8K UHD, 7680 x 4320, fits)"},
    {kSvcSiteRunLength, "a run-length compressed BMP", "save it as an uncompressed BMP, or as PNG"},
    {kSvcSiteEmbedded, "a BMP holding a JPEG or PNG picture", "save it as an uncompressed BMP, or as PNG"},
    {kSvcSiteBitDepth, "%lu bits per pixel or sample", "save it with 8 bits per sample (or 16 for grey), or as PNG"},
    {kSvcSiteArithmetic, "an arithmetic-coded JPEG", kJpegHint},
    {kSvcSiteLossless, "a lossless JPEG", kJpegHint},
    {kSvcSiteHierarchical, "a hierarchical JPEG", kJpegHint},
    {kSvcSitePalette, "a palette (indexed colour) TIFF", kTiffHint},
    {kSvcSiteLzw, "an LZW-compressed TIFF", kTiffHint},
    {kSvcSiteFax, "a fax-coded (CCITT) TIFF", kTiffHint},
    {kSvcSiteOldJpeg, "a TIFF with old-style JPEG compression", kTiffHint},
    {kSvcSiteCompression, "a TIFF with compression %lu", kTiffHint},
    {kSvcSiteColourModel, "a TIFF with colour model (photometric) %lu", kTiffHint},
    {kSvcSitePam, "a PAM (P7) or floating-point netpbm file", "save it as PGM or PPM (P5, P6)"},
    {kSvcSiteHeaderKind, "a header kind (%lu) that is not read", "save it again in the common form of its format, or as PNG"},
    {kSvcSiteComponents, "%lu colour components", kJpegHint},
    {kSvcSiteDelayedHeight, "a JPEG whose height comes after its first scan", kJpegHint},
};

// Fills the words in layers: numbers as a fallback, then the row of the site, then the two codes
// whose advice holds whatever the site. The later layers overwrite the earlier ones, so their
// order matters.
ErrorWords describeImageError(DWORD code, DWORD area, DWORD site, DWORD detail) {
    ErrorWords w;
    const char* c = imageCodeWords(code);
    w.code = c ? c : "image error " + std::to_string(code);
    const char* a = imageFormatWords(area);
    w.area = a ? std::string("image file reading (") + a + ")" : "image file reading";
    w.site = "site " + std::to_string(site);
    for (const ImageSiteWords& s : kImageSites)
        if (s.site == site) {
            // Damage at no known byte: the words up to the byte's place.
            std::string what = s.what;
            // Without the cut the marker value itself would be printed as a byte position. The
            // code is tested too because for other codes the detail is a limit or a count, not an
            // offset.
            if (code == kSvcImgDamaged && detail == kSvcNoOffset) {
                size_t cut = what.find(" (at byte %lu)");
                // Erases to the end of the text, which is why the byte's place must stand last in
                // its row: "the file ends inside the data it describes (at byte %lu)" keeps
                // everything before the bracket.
                if (cut != std::string::npos) what.erase(cut);
            }
            char text[200];
            // The longest row takes under 100 characters with a ten-digit number filled in;
            // snprintf would cut a longer one to the buffer and still end it with a zero.
            snprintf(text, sizeof text, what.c_str(), static_cast<unsigned long>(detail));
            w.site = text;
            w.hint = s.hint;
            break;
        }
    // Replaces what a row may have said: with no format recognised, the useful answer is the list
    // of formats that are.
    if (code == kSvcImgUnknownFormat) {
        w.site = "its first bytes are those of no format that is read";
        w.hint = std::string("save it as ") + kFormats;
    }
    // Overwrites even a hint from the table, whereas DescribeError fills in the memory advice only
    // where the hint is empty.
    if (code == kSvcImgNoMemory) w.hint = kMemory;
    return w;
}

}  // namespace

ErrorWords DescribeError(DWORD code, DWORD area, DWORD site, DWORD module, DWORD flag) {
    // Must come before any look-up, since this module's code, area and site numbers have tables of
    // their own. The flag is used on this path only.
    if (module == kSvcImageModule) return describeImageError(code, area, site, flag);
    ErrorWords w;
    const char* c = codeWords(code);
    w.code = c ? c : "error " + std::to_string(code);
    const char* a = areaWords(area);
    w.area = a ? a : "area " + std::to_string(area);
    // Stands unless a row below replaces it, so an unknown site can still be reported by its
    // number.
    w.site = "site " + std::to_string(site);
    for (const SiteWords& s : kSites)
        if (s.area == area && s.site == site) {
            w.site = s.what;
            w.hint = s.hint;
            break;
        }
    // Comes after the search so that a row's closer advice wins: a failed kAllocState keeps "start
    // the catalog (vxInit) before rendering" even when the code is kErrNoMemory.
    if (w.hint.empty() && code == kErrNoMemory) w.hint = kMemory;
    return w;
}

// The caller must save the system's error right after the failed load and pass it in; opening the
// file here can change the thread's last error, but not this copy. The code appears in the words
// only when the file has a program header.
std::string ModuleLoadFailure(const std::string& path, DWORD error) {
    return looksLikeImage(path) ? "the library does not load: " + loadErrorMessage(error)
                                : "it is not a library (no program header)";
}

}  // namespace txhost
