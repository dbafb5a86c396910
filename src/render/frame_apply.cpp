// vxApply's work for one frame.  It reads only the apply state and what the
// state borrows (key track, private data), never the effect table or the
// editor's record.
#include "frame_apply.h"
#include <string.h>
#include "apply_state.h"
#include "catalog/effect_modules.h"
#include "library/fpu_state.h"
#include "library/handle_pool.h"
#include "library/resource_module.h"
#include "library/scoped_module.h"
#include "library/services.h"
#include "frame_mask.h"
#include "progress.h"
#include "module_cache/module_cache.h"
#include "tiles.h"

namespace zfc {

namespace {

namespace sites = site::apply;

// The widest side an 8-bit mask header can carry (16-bit header fields).
constexpr LONG kMaxTargetSide = 0xFFFF;

// Keeps the apply state locked for the call.
class StateLock {
public:
    explicit StateLock(int handle)
        : handle_(static_cast<DWORD>(handle)), state_(static_cast<APPLYSTATE*>(hpLock(handle_))) {}
    ~StateLock() { if (state_) hpUnlock(handle_); }
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;
    APPLYSTATE* get() const { return state_; }
private:
    DWORD handle_;
    APPLYSTATE* state_;
};

// "MASK" exactly, as the first four characters of the base name.
bool IsMaskTransition(const GETEFF& image) {
    return strncmp(image.szBaseName, "MASK", 4) == 0;
}

// A target whose rows and tiles can be laid out: bottom-up, both sides 1 to
// 65535.  A top-down (negative) height or a zero side would give tiles and
// mask rows outside the image, and a side beyond 16 bits an undersized mask.
// The pixel pointers are the module's business: the manager never reads
// pixels, and passes them on as given.
bool IsUsableTarget(const BITMAPINFOHEADER* t) {
    return t && t->biWidth >= 1 && t->biWidth <= kMaxTargetSide && t->biHeight >= 1 &&
           t->biHeight <= kMaxTargetSide;
}

// The first failed image check's site, or 0.  A missing header fails its
// depth check.
DWORD FailedImageCheck(const FrameCall& c) {
    const LONG w = c.target->biWidth, h = c.target->biHeight;
    if (!c.src1 || c.src1->biBitCount != 24) return sites::kSource1Depth;
    if (c.src1->biWidth != w || c.src1->biHeight != h) return sites::kSource1Size;
    if (!c.src2 || c.src2->biBitCount != 24) return sites::kSource2Depth;
    if (c.src2->biWidth != w || c.src2->biHeight != h) return sites::kSource2Size;
    return 0;
}

void FillBlock(VXAPPLYPARAM& b, const FrameCall& c, const APPLYSTATE& s, bool extra) {
    const GETEFF& image = s.image;
    const bool reversed = image.nDirection != 0;
    if (reversed)
        PlaceImages(b, c.target, c.targetBits, c.src2, c.src2Bits, c.src1, c.src1Bits);
    else
        PlaceImages(b, c.target, c.targetBits, c.src1, c.src1Bits, c.src2, c.src2Bits);
    TxeCopyInstanceFields(b, image);   // bits as the editor set them
    b.dwFlags = image.dwFlags;
    b.pData = image.pData;
    b.dwHostValue = c.hostValue2;
    b.pHostResult = c.hostResult;
    if (extra) {
        b.dwEditorExtra1 = s.dwExtra1;
        b.dwEditorExtra2 = s.dwExtra2;
    }
}

// For a reversed transition the editor's result slot names the sources the
// other way round.
void SwapResult(DWORD* slot) {
    if (*slot == TXE_RESULT_FIRST) *slot = TXE_RESULT_SECOND;
    else if (*slot == TXE_RESULT_SECOND) *slot = TXE_RESULT_FIRST;
}

// One render entry call per tile, columns outer.  False when a call fails;
// the tiles before it stay rendered.
bool RenderTiles(TXE_RENDER_ENTRY entry, VXAPPLYPARAM& block, const FrameCall& c,
                 const GETEFF& image) {
    TileGrid grid(c.target->biWidth, c.target->biHeight, image.nTilesX, image.nTilesY);
    const bool swap = image.nDirection != 0 && c.hostResult;
    for (LONG i = 1; i <= grid.columns(); ++i) {
        for (LONG j = 1; j <= grid.rows(); ++j) {
            PlaceTile(block, grid.at(i, j));
            if (CallModuleEntry(entry, TXE_CMD_RENDER, &block, c.hostValue) < 0) return false;
            if (swap) SwapResult(c.hostResult);
        }
    }
    return true;
}

int RenderFrame(const FrameCall& c, APPLYSTATE& s, bool extra, ErrorArea area) {
    GETEFF& image = s.image;
    if (!IsUsableTarget(c.target)) {
        ReportError(kErrBadArgument, kFlagNone, area, sites::kBadTarget);
        return 0;
    }
    const bool masked = IsMaskTransition(image);
    BYTE* maskBits = nullptr;
    if (masked) {
        maskBits = PrepareFrameMask(static_cast<DWORD>(c.handle), &image, c.target->biWidth,
                                    c.target->biHeight, area);
        if (!maskBits) return 0;
    }
    if (DWORD site = FailedImageCheck(c)) {
        ReportError(kErrBadArgument, kFlagNone, area, site);
        return 0;
    }
    HMODULE module = RenderCacheModule(image.nEffectNo, image.szFileName);
    if (!module) return 0;
    auto entry = EntryAs<TXE_RENDER_ENTRY>(GetEffectEntry(module, TXE_ENTRY_RENDER));
    if (!entry) return 0;   // the module stays cached

    VXAPPLYPARAM block;
    memset(&block, 0, sizeof block);
    block.pMaskBits = maskBits;
    FillBlock(block, c, s, extra);
    if (!KeyTrackValue(image.pKeyTrack, FrameIndex(c.frameNumber), FrameSpan(c.frameCount),
                       &block.fProgress)) {
        ReportError(kErrBadCall, kFlagNone, area, sites::kNoKeyTrack);
        return 0;
    }
    return RenderTiles(entry, block, c, image) ? 1 : 0;
}

}  // namespace

int ApplyFrame(const FrameCall& call, bool extra, ErrorArea area) {
    StateLock lock(call.handle);
    if (!lock.get()) {
        ReportError(kErrBadArgument, kFlagNone, area, sites::kNoApplyState);
        return 0;
    }
    return RenderFrame(call, *lock.get(), extra, area);
}

}  // namespace zfc
