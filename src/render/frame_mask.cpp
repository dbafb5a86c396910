// Mask preparation for one frame.  The mask given out by the mask look-up
// stays the look-up's; only the copy and the resampled block are this
// frame's, and they are freed when the frame ends.
#include "frame_mask.h"
#include <string.h>
#include "library/services.h"
#include "image/dib.h"
#include "image/mask_cache.h"

namespace zfc {

namespace {

constexpr DWORD kMaskFlag = 0x04;
constexpr int kResampleMode = 4;
constexpr DWORD kColourTableBytes = 256 * 4;

// Bytes of an 8-bit DIB with its full colour table; 64-bit so that no size
// wraps (the sides are at most 65535).
DWORD GreyDIBBytes(LONG width, LONG height) {
    return static_cast<DWORD>(static_cast<unsigned long long>(DIBRowBytes(width, 8)) * height +
                              kDIBHeaderAndTable);
}

}  // namespace

FrameMask::~FrameMask() {
    if (copy_) FreeLockedBlock(copy_);
    if (resampled_) FreeLockedBlock(resampled_);
}

bool FrameMask::prepare(GETEFF* image, LONG width, LONG height, ErrorArea area) {
    image->dwFlags |= kMaskFlag;
    void* given = nullptr;
    if (!GetMask(image, &given) || !given) return false;
    const auto* mask = static_cast<const BITMAPINFOHEADER*>(given);

    // The look-up hands out only bottom-up 8-bit masks with a full table
    // whose blocks hold this many bytes (the default mask, or a file's mask
    // checked when it was read).
    DWORD copyBytes = GreyDIBBytes(mask->biWidth, mask->biHeight);
    copy_ = static_cast<BITMAPINFOHEADER*>(AllocLockedBlock(kBlockFlags, copyBytes));
    if (!copy_) {
        ReportError(kErrNoMemory, kFlagNone, area, site::apply::kMaskCopy);
        return false;
    }
    memcpy(copy_, mask, copyBytes);
    resampled_ = static_cast<BITMAPINFOHEADER*>(
        AllocLockedBlock(kBlockFlags, GreyDIBBytes(width, height)));
    if (!resampled_) {
        ReportError(kErrNoMemory, kFlagNone, area, site::apply::kResampledMask);
        return false;
    }
    InitDIBHeader(resampled_, static_cast<WORD>(width), static_cast<WORD>(height), 8);
    copy_->biClrUsed = 256;
    memcpy(reinterpret_cast<BYTE*>(resampled_) + kDIBHeaderSize,
           reinterpret_cast<BYTE*>(copy_) + kDIBHeaderSize, kColourTableBytes);

    RESAMPLEJOB job = {copy_, static_cast<DWORD>(width), static_cast<DWORD>(height),
                       kResampleMode};
    if (!svc::ResampleInit(&job)) return false;
    if (!svc::ResampleRun(kResampleMode, DIBBits(copy_), copy_, DIBBits(resampled_),
                          static_cast<DWORD>(width), static_cast<DWORD>(height), kResampleMode,
                          &job))
        return false;
    svc::ResampleEnd(&job);
    return true;
}

BYTE* FrameMask::bits() const { return resampled_ ? DIBBits(resampled_) : nullptr; }

}  // namespace zfc
