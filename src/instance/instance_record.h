// Helpers shared by the instance operations (record, stream, options and
// hardware data).  The key track and private data of a GETEFF come from the
// framework's allocator; the key block is movable global memory.
#pragma once
#include <windows.h>
#include <stddef.h>
#include "zfctxeff.h"
#include "zfcerrors.h"

namespace zfc {

// The instance flags (TXE_IF_*) and mask sources (TXE_MASK_SOURCE_*) are
// wire values: zfcwire.h.

// n bytes from the framework's allocator, or null after its memory exception
// was deleted and recorded as (kErrNoMemory, kFlagMarked, area, site).
void* AllocOwned(size_t n, ErrorArea area, DWORD site);

// True when pData is a mask file path that the record owns.
inline bool HasMaskPath(const GETEFF* pEff) {
    return (pEff->dwFlags & TXE_IF_MASK) && pEff->nMaskSource == TXE_MASK_SOURCE_FILE;
}

// Releases what the record owns and marks it released (nEffectNo -1).
void ReleaseInstance(GETEFF* pEff);

// vxClipAdd: a new instance of effect pEff->nEffectNo with its defaults; 0
// (nEffectNo -1 for an effect outside the table) when it cannot be made.
int ClipAdd(GETEFF* pEff);
// vxCompareGeteff: 1 when both instances describe the same transition.
int CompareInstances(const GETEFF* pFirst, const GETEFF* pSecond);
int GetDirection(const GETEFF* pEff, int* pnDirection);
int SetDirection(GETEFF* pEff, int nDirection);

// Copies a text of at most srcSize bytes into a field of dstSize bytes, cut
// to fit with its terminating zero; the rest of the field is zero-filled.
void CopyTextField(char* dst, size_t dstSize, const char* src, size_t srcSize);

}  // namespace zfc
