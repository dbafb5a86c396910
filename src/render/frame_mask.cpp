// Mask preparation for the frames of a render.  The mask given out by the
// mask look-up stays the look-up's; the blocks here are the render's.
#include "frame_mask.h"
#include <string.h>
#include "image/dib.h"
#include "image/image_state.h"
#include "image/mask_cache.h"
#include "library/services.h"
#include "render_state.h"

namespace zfc {

namespace {

using render::KeptMask;
using render::MaskBlock;

constexpr int kResampleMode = 4;
constexpr DWORD kColourTableBytes = 256 * 4;

void Release(MaskBlock& b) {
    if (b.dib) FreeLockedBlock(b.dib);
    b = MaskBlock();
}

// A block of exactly `n` bytes: kept when it has that size (what is never
// written, the row padding, stays as zero as in a new block), else a new
// zero-filled one.  False when it cannot be had.
bool Hold(MaskBlock& b, DWORD n) {
    if (b.dib && b.bytes == n) return true;
    Release(b);
    b.dib = static_cast<BITMAPINFOHEADER*>(AllocLockedBlock(kBlockFlags, n));
    b.bytes = b.dib ? n : 0;
    return b.dib != nullptr;
}

void Release(KeptMask& k) {
    Release(k.copy);
    Release(k.resampled);
    Release(k.frame);
    k = KeptMask();
}

// Bytes of an 8-bit DIB with its full colour table; the sides are at most
// 65535, so no size wraps.
DWORD GreyDIBBytes(LONG width, LONG height) {
    return static_cast<DWORD>(static_cast<unsigned long long>(DIBRowBytes(width, 8)) * height +
                              kDIBHeaderAndTable);
}

// Whether the kept resampled mask is `mask` at width x height.
bool IsCurrent(const KeptMask& k, const void* mask, LONG width, LONG height) {
    return k.valid && k.source == mask && k.generation == g_image.maskCache.generation &&
           k.resampled.dib->biWidth == width && k.resampled.dib->biHeight == height;
}

// Copies `mask` and resamples the copy into the kept resampled mask.
bool Resample(KeptMask& k, const BITMAPINFOHEADER* mask, LONG width, LONG height,
              ErrorArea area) {
    k.valid = false;
    // The look-up hands out only bottom-up 8-bit masks with a full table
    // whose blocks hold this many bytes (the default mask, or a file's mask
    // checked when it was read).
    DWORD copyBytes = GreyDIBBytes(mask->biWidth, mask->biHeight);
    if (!Hold(k.copy, copyBytes)) {
        ReportError(kErrNoMemory, kFlagNone, area, site::apply::kMaskCopy);
        return false;
    }
    memcpy(k.copy.dib, mask, copyBytes);
    if (!Hold(k.resampled, GreyDIBBytes(width, height))) {
        ReportError(kErrNoMemory, kFlagNone, area, site::apply::kResampledMask);
        return false;
    }
    BITMAPINFOHEADER* copy = k.copy.dib;
    BITMAPINFOHEADER* out = k.resampled.dib;
    InitDIBHeader(out, static_cast<WORD>(width), static_cast<WORD>(height), 8);
    copy->biClrUsed = 256;
    memcpy(reinterpret_cast<BYTE*>(out) + kDIBHeaderSize,
           reinterpret_cast<BYTE*>(copy) + kDIBHeaderSize, kColourTableBytes);

    RESAMPLEJOB job = {copy, static_cast<DWORD>(width), static_cast<DWORD>(height), kResampleMode};
    if (!svc::ResampleInit(&job)) return false;
    if (!svc::ResampleRun(kResampleMode, DIBBits(copy), copy, DIBBits(out),
                          static_cast<DWORD>(width), static_cast<DWORD>(height), kResampleMode,
                          &job))
        return false;
    svc::ResampleEnd(&job);
    k.source = mask;
    k.generation = g_image.maskCache.generation;
    k.valid = true;
    return true;
}

}  // namespace

BYTE* PrepareFrameMask(DWORD handle, GETEFF* image, LONG width, LONG height, ErrorArea area) {
    image->dwFlags |= TXE_IF_MASK;
    void* given = nullptr;
    if (!GetMask(image, &given) || !given) return nullptr;
    const auto* mask = static_cast<const BITMAPINFOHEADER*>(given);

    KeptMask& k = g_render.mask;
    if (k.owner != handle) {
        Release(k);
        k.owner = handle;
    }
    if (!IsCurrent(k, given, width, height) && !Resample(k, mask, width, height, area))
        return nullptr;
    const DWORD bytes = GreyDIBBytes(width, height);
    if (!Hold(k.frame, bytes)) {
        ReportError(kErrNoMemory, kFlagNone, area, site::apply::kResampledMask);
        return nullptr;
    }
    memcpy(k.frame.dib, k.resampled.dib, bytes);
    return DIBBits(k.frame.dib);
}

void ReleaseFrameMaskOf(DWORD handle) {
    if (g_render.mask.owner == handle) Release(g_render.mask);
}

void ReleaseFrameMask() { Release(g_render.mask); }

}  // namespace zfc
