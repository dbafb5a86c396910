// vxGetMask: which mask an instance gets.  File masks are read once per
// path; a path that differs only in letter case is another path.
#include "mask_cache.h"
#include <string.h>
#include "default_dibs.h"
#include "library/services.h"

namespace zfc {

namespace {

namespace sites = site::get_mask;

static_assert(kMaskNameSize == VX_MASK_PATH_SIZE, "zfctx.h names the room for the editor");


// The default mask with `result`.  Without a default mask a success would
// hand the caller a null mask to dereference: that is a failure.
int GiveDefault(void** out, int result) {
    *out = g_image.pDefaultMask;
    if (!g_image.pDefaultMask && result) {
        ReportError(kErrBadCall, kFlagNone, kAreaGetMask, sites::kNoDefaultMask);
        return 0;
    }
    return result;
}

// A path that fits the cached name; null otherwise.  At most kMaskNameSize
// bytes are read, so an unterminated path is not run past.
const char* UsablePath(const void* data) {
    const char* path = static_cast<const char*>(data);
    if (!path || strnlen(path, kMaskNameSize) >= kMaskNameSize) return nullptr;
    return path;
}

}  // namespace

int GetMask(GETEFF* inst, void** out) {
    if (!(inst->dwFlags & TXE_IF_MASK)) {
        *out = nullptr;
        return 1;
    }
    if (inst->nMaskSource == TXE_MASK_SOURCE_UNSET || inst->nMaskSource == TXE_MASK_SOURCE_DEFAULT) {
        inst->nMaskSource = TXE_MASK_SOURCE_DEFAULT;
        return GiveDefault(out, 1);
    }
    if (inst->nMaskSource != TXE_MASK_SOURCE_FILE) {
        ReportError(kErrBadMaskSource, kFlagMarked, kAreaGetMask, sites::kBadMaskSource);
        return GiveDefault(out, 0);
    }
    // A path of 260 bytes or more is refused rather than cut: a cut name
    // would make two long paths one cache entry.  No system call opens it.
    const char* path = UsablePath(inst->pData);
    if (!path) {
        ReportError(kErrBadMaskSource, kFlagNone, kAreaGetMask, sites::kBadPath);
        return GiveDefault(out, 0);
    }
    if (g_image.maskCache.mask && lstrcmpA(g_image.maskCache.name, path) == 0) {
        *out = g_image.maskCache.mask;
        return 1;
    }
    BITMAPINFOHEADER* mask = LoadMaskFile(path);
    if (!mask) return GiveDefault(out, 0);
    *out = mask;
    return 1;
}

}  // namespace zfc
