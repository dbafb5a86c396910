// The manager's error records: what zfctxeff.dll hands to SetModuleErrorInfo
// of svcCommon.dll as (0, code, flag, 19151, area, site).  The code says what
// went wrong, the area names the operation, the site the place in it.  One
// table for the manager, which records them, and for txhost, which puts them
// into words, so that neither types the numbers again.
#pragma once
#include <windows.h>

namespace zfc {

// This module's number in every error record.
constexpr DWORD kModuleNumber = 19151;

// name, value
#define ZFC_ERROR_CODE_LIST(X)   \
    X(kErrBadArgument, 1000)     \
    X(kErrNoMemory, 1001)        \
    X(kErrBadCall, 3000)         \
    X(kErrNoBitmap, 3002)        \
    X(kErrBadMaskSource, 3200)   \
    X(kErrOpenFile, 4003)        \
    X(kErrModuleLoad, 4029)      \
    X(kErrModuleSetAside, 4030)  \
    X(kErrModuleOverrun, 4031)   \
    X(kErrModulePath, 5000)      \
    X(kErrMaskConvert, 40027)

#define ZFC_ERROR_AREA_LIST(X)                                               \
    X(kAreaInit, 2)           /* vxInit */                                   \
    X(kAreaModuleLoad, 3)     /* effect module loading and registration */   \
    X(kAreaApplyBegin, 6)     /* vxApplyBegin */                             \
    X(kAreaApply, 7)          /* vxApply */                                  \
    X(kAreaApplyExtra, 8)     /* the VXAPPLYEXTRA overloads, key rescale */  \
    X(kAreaFolderTree, 11)    /* vxCreateFolderInfo */                       \
    X(kAreaClipAdd, 14)       /* vxClipAdd */                                \
    X(kAreaHWDIB, 17)         /* vxGetHWDIB */                               \
    X(kAreaUnpack, 19)        /* vxUnpack */                                 \
    X(kAreaGetMask, 20)       /* vxGetMask */                                \
    X(kAreaIsHW, 21)          /* vxIsHWVFX */                                \
    X(kAreaImage, 26)         /* image operations, file stamp, handle pools */

#define ZFC_ERROR_ENUMERATOR(name, value) name = value,
#define ZFC_ERROR_NAME(name, value) name,

enum ErrorCode : DWORD { ZFC_ERROR_CODE_LIST(ZFC_ERROR_ENUMERATOR) };
enum ErrorArea : DWORD { ZFC_ERROR_AREA_LIST(ZFC_ERROR_ENUMERATOR) };

// Every code and every area the manager can record.
inline constexpr ErrorCode kErrorCodes[] = {ZFC_ERROR_CODE_LIST(ZFC_ERROR_NAME)};
inline constexpr ErrorArea kErrorAreas[] = {ZFC_ERROR_AREA_LIST(ZFC_ERROR_NAME)};

#undef ZFC_ERROR_ENUMERATOR
#undef ZFC_ERROR_NAME

// The flag carries no meaning of its own here: each operation records 0 or
// 2 as the editor expects it for that failure (2 for the framework's memory
// exception and for the file stamp).
enum ErrorFlag : DWORD { kFlagNone = 0, kFlagMarked = 2 };

// Sites, per operation.
namespace site {

// vxInit (area 2).
namespace init {
enum : DWORD {
    kAlreadyStarted = 1,   // the effect table is not empty
    kPreview0 = 2,         // default bitmaps missing from the resource module
    kPreview1 = 3,
    kPreview4 = 4,
    kPreview5 = 5,
    kDefaultMask = 6,
    kPreview2 = 7,
    kPreview3 = 8,
    kModulePath = 10,      // the resource module's path gives no effect folder
    kCachedTable = 12,     // no memory for the effects of the cache file
};
}

// Effect module loading and registration (area 3).
namespace registration {
enum : DWORD {
    kFirstEffect = 1,   // no memory for the table's first descriptor
    kGrowTable = 2,     // no memory to grow the table
    kLoadModule = 3,    // LoadEffectModule failed
    kSetAside = 4,      // the scan passed over modules set aside after a crash
    // Code 4031: an entry wrote past the buffer it was given (its answer is
    // refused).
    kDescriptorOverrun = 5,   // the info entry, past the 300-byte descriptor
    kParamsOverrun = 6,       // the params entry, past the size it answered
};
}

// vxApplyBegin (area 6, or 8 for the VXAPPLYEXTRA overload).
namespace apply_begin {
enum : DWORD {
    kAllocState = 1,   // no element of the apply pool
    kLockState = 2,    // the new element cannot be locked
    kNoEffect = 3,     // nEffectNo indexes no descriptor
};
}

// Key track rescale (area 8).
namespace rescale {
enum : DWORD {
    kKeyCopy = 1,       // no memory for the temporary copy of the keys
    kTwoKeyBlock = 2,   // no memory for the new two-key block
    kRunBlock = 3,      // no memory for the new block of run keys
};
}

// vxApply (area 7, or 8 for the VXAPPLYEXTRA overload).
namespace apply {
enum : DWORD {
    kNoApplyState = 1,   // the handle names no allocated apply state
    kMaskCopy = 2,       // no memory for the mask copy
    kResampledMask = 3,  // no memory for the resampled mask
    kBadTarget = 4,      // the target image cannot be rendered into
    kSource1Depth = 5,   // first source image not 24 bits per pixel
    kSource1Size = 6,    // first source image's size differs from the target's
    kSource2Depth = 7,
    kSource2Size = 8,
    kNoKeyTrack = 9,     // the instance has no key track to read progress from
};
}

// vxCreateFolderInfo (area 11): which block was being allocated.
namespace folder_tree {
enum : DWORD {
    kHeader = 1,
    kRunItems = 2,
    kPlaceholderFolder = 3,
    kGrownItems = 4,
    kFolderArray = 5,
};
}

// vxClipAdd (area 14).
namespace clip_add {
enum : DWORD {
    kKeyTrack = 1,
    kKeyBlock = 2,
    kOptionData = 3,
    kDefaultsEntry = 4,   // the module or its defaults entry is missing
    kOptionDataOverrun = 5,   // code 4031: the defaults entry wrote past cbOptionData
};
}

// vxGetHWDIB (area 17).
namespace hw_dib {
enum : DWORD {
    kNoBitmap = 2,   // the module has no bitmap 104
};
}

// vxUnpack (area 19).
namespace unpack {
enum : DWORD {
    kNullRecord = 1,
    kKeyTrack = 2,
    kKeyBlock = 3,
    kOptionData = 4,
    kMaskPath = 5,
    // 6 and 7 are kept free for refusing a stream whose stored flags or
    // descriptor value differ from the installed effect's.
};
}

// vxGetMask (area 20).
namespace get_mask {
enum : DWORD {
    kBadMaskSource = 1,   // nMaskSource is not 0, -16 or 15
    kNoDefaultMask = 2,   // after vxEnd or before vxInit
    kBadPath = 3,         // null, or no NUL within the cached name's room
    kMaskConvert = 10,    // DibToBuffer failed
    kBadMaskDIB = 11,     // the converted mask is not the form the render copies
};
}

// vxIsHWVFX (area 21).
namespace is_hw {
enum : DWORD {
    kNullArgument = 1,
    kBadEffect = 2,
};
}

// Image operations, the file stamp and the handle pools (area 26).
namespace image {
enum : DWORD {
    kNoBitmapHandle = 1,   // BitmapToDIB: null handle or unsupported depth
    kHeaderBlock = 2,
    kResizeBlock = 3,
    kReadBits = 4,
    kGraySource = 5,       // DIBToGray8: a source it cannot convert
    kGrayBlock = 6,
    kLuminance = 7,
    kFileStamp = 8,        // GetModuleFileStamp cannot open the file
    kPoolRegistry = 9,     // hpCreatePool: registry full or no heap
};
}

}  // namespace site

}  // namespace zfc
