// The editor's render calls: apply begin, frame apply, apply end, the mask
// look-up, and their plain exports (the three without VXAPPLYEXTRA, which
// the editor has always had, then those of zfctx.h).  Each forwards to the
// render or image subsystem.
#include "zfctxeff.h"
#include "image/mask_cache.h"
#include "render/apply_state.h"
#include "render/frame_apply.h"

using namespace zfc;

namespace {

// The values reach FrameCall by position alone. The two sources have the same types, as have
// nFrames and nFrame, so exchanging either pair would still compile and would quietly render the
// wrong picture or frame; keep this order in step with FrameCall and with both callers.
FrameCall MakeCall(int hApply, BITMAPINFOHEADER* pTargetHeader, void* pTargetBits,
                   BITMAPINFOHEADER* pSrc1Header, void* pSrc1Bits,
                   BITMAPINFOHEADER* pSrc2Header, void* pSrc2Bits, unsigned long nFrames,
                   unsigned long nFrame, int nHostValue, unsigned long dwHostValue,
                   unsigned long* pdwHostResult) {
    return {hApply,   pTargetHeader, pTargetBits, pSrc1Header, pSrc1Bits,  pSrc2Header,
            pSrc2Bits, nFrames,      nFrame,      nHostValue,  dwHostValue, pdwHostResult};
}

}  // namespace

int CzTxEffect::vxApplyBegin(GETEFF* pEff, unsigned long nFrames) {
    // The null stands for the absent VXAPPLYEXTRA, and the area names this entry point as the one
    // to which a failure belongs.
    return ApplyBegin(pEff, nFrames, nullptr, kAreaApplyBegin);
}

int CzTxEffect::vxApplyBegin(GETEFF* pEff, unsigned long nFrames, VXAPPLYEXTRA* pExtra) {
    // A null pExtra is passed on like any other, and then only the area differs from the shorter
    // overload: 30 frames give ApplyBegin(pEff, 30, nullptr, kAreaApplyExtra) here and the same
    // call with kAreaApplyBegin there.
    return ApplyBegin(pEff, nFrames, pExtra, kAreaApplyExtra);
}

int CzTxEffect::vxApply(int hApply, BITMAPINFOHEADER* pTargetHeader, void* pTargetBits,
                        BITMAPINFOHEADER* pSrc1Header, void* pSrc1Bits,
                        BITMAPINFOHEADER* pSrc2Header, void* pSrc2Bits, unsigned long nFrames,
                        unsigned long nFrame, int nHostValue, unsigned long dwHostValue,
                        unsigned long* pdwHostResult) {
    // Both vxApply overloads build the same FrameCall; they differ only in the flag and the area
    // that follow it, so a change to the frame arguments has to be made in both.
    return ApplyFrame(MakeCall(hApply, pTargetHeader, pTargetBits, pSrc1Header, pSrc1Bits,
                               pSrc2Header, pSrc2Bits, nFrames, nFrame, nHostValue, dwHostValue,
                               pdwHostResult),
                      false, kAreaApply);
}

// The VXAPPLYEXTRA given here is not read: the values given to
// vxApplyBegin go to the module.
int CzTxEffect::vxApply(int hApply, BITMAPINFOHEADER* pTargetHeader, void* pTargetBits,
                        BITMAPINFOHEADER* pSrc1Header, void* pSrc1Bits,
                        BITMAPINFOHEADER* pSrc2Header, void* pSrc2Bits, unsigned long nFrames,
                        unsigned long nFrame, int nHostValue, unsigned long dwHostValue,
                        unsigned long* pdwHostResult, VXAPPLYEXTRA*) {
    // The flag is true because this overload was called, whatever the pointer holds: a null
    // VXAPPLYEXTRA still takes this route.
    return ApplyFrame(MakeCall(hApply, pTargetHeader, pTargetBits, pSrc1Header, pSrc1Bits,
                               pSrc2Header, pSrc2Bits, nFrames, nFrame, nHostValue, dwHostValue,
                               pdwHostResult),
                      true, kAreaApplyExtra);
}

int CzTxEffect::vxApplyEnd(int hApply) { return ApplyEnd(hApply); }

// The second argument is ignored, null included, so both overloads end a handle in the same way.
int CzTxEffect::vxApplyEnd(int hApply, VXAPPLYEXTRA*) { return ApplyEnd(hApply); }

// A null instance gives no mask (0, *ppMask null); a null slot fails.
int CzTxEffect::vxGetMask(GETEFF* pEff, void** ppMask) {
    // This test has to come first, because the branch for a null instance already writes through
    // ppMask.
    if (!ppMask) return 0;
    if (!pEff) {
        *ppMask = nullptr;
        return 0;
    }
    return GetMask(pEff, ppMask);
}

extern "C" {

// The render members are static, so these exports need no host handle and do not go through
// CallHost.
int vxApplyBegin(GETEFF* pEff, unsigned long nFrames) {
    return CzTxEffect::vxApplyBegin(pEff, nFrames);
}

int vxApply(int hApply, BITMAPINFOHEADER* pTargetHeader, void* pTargetBits,
            BITMAPINFOHEADER* pSrc1Header, void* pSrc1Bits, BITMAPINFOHEADER* pSrc2Header,
            void* pSrc2Bits, unsigned long nFrames, unsigned long nFrame, int nHostValue,
            unsigned long dwHostValue, unsigned long* pdwHostResult) {
    return CzTxEffect::vxApply(hApply, pTargetHeader, pTargetBits, pSrc1Header, pSrc1Bits,
                               pSrc2Header, pSrc2Bits, nFrames, nFrame, nHostValue, dwHostValue,
                               pdwHostResult);
}

// The class qualifier is needed: without it the name would find this export itself, and the call
// would recurse without end.
int vxApplyEnd(int hApply) { return CzTxEffect::vxApplyEnd(hApply); }

// The overloads with VXAPPLYEXTRA and vxGetMask, for zfctx.h.
int vxApplyBeginEx(GETEFF* pEff, unsigned long nFrames, VXAPPLYEXTRA* pExtra) {
    // Three arguments select the overload with VXAPPLYEXTRA even when pExtra is null. The export
    // has a name of its own because two functions with C linkage cannot share one and differ only
    // in their parameters.
    return CzTxEffect::vxApplyBegin(pEff, nFrames, pExtra);
}

int vxApplyEx(int hApply, BITMAPINFOHEADER* pTargetHeader, void* pTargetBits,
              BITMAPINFOHEADER* pSrc1Header, void* pSrc1Bits, BITMAPINFOHEADER* pSrc2Header,
              void* pSrc2Bits, unsigned long nFrames, unsigned long nFrame, int nHostValue,
              unsigned long dwHostValue, unsigned long* pdwHostResult, VXAPPLYEXTRA* pExtra) {
    return CzTxEffect::vxApply(hApply, pTargetHeader, pTargetBits, pSrc1Header, pSrc1Bits,
                               pSrc2Header, pSrc2Bits, nFrames, nFrame, nHostValue, dwHostValue,
                               pdwHostResult, pExtra);
}

int vxApplyEndEx(int hApply, VXAPPLYEXTRA* pExtra) {
    return CzTxEffect::vxApplyEnd(hApply, pExtra);
}

int vxGetMask(GETEFF* pEff, void** ppMask) { return CzTxEffect::vxGetMask(pEff, ppMask); }

}  // extern "C"
