// Hardware effects: whether an effect is one (and its hardware effect
// value), and the instance's settings, keys and private data gathered into
// the editor's HWOPTION in two calls (sizes first, then the copy).
#include <float.h>
#include <string.h>
#include "hardware_effects.h"
#include "instance_record.h"
#include "catalog/effect_table.h"
#include "library/services.h"
#include "key_track.h"

namespace zfc {

namespace {

namespace sites = site::is_hw;

// All x87 exception masks, left set on purpose, as render begin does: the
// hardware path's arithmetic then yields infinities instead of traps.
constexpr unsigned int kAllFPExceptions = 0x8001F;

void FillParams(HWPARAMS* p, const GETEFF& inst) {
    p->dwForward = inst.nDirection == 0 ? 1 : 0;
    TxeCopyInstanceFields(*p, inst);
    p->dwFlags = inst.dwFlags;
    p->nTilesX = inst.nTilesX;
    p->nTilesY = inst.nTilesY;
    CopyTextField(p->szFileName, sizeof p->szFileName, inst.szFileName, sizeof inst.szFileName);
}

}  // namespace


int IsHardwareEffect(const GETEFF* pEff, unsigned long* pdwHWEffect) {
    if (!pEff || !pdwHWEffect) {
        ReportError(kErrBadCall, kFlagNone, kAreaIsHW, sites::kNullArgument);
        return 0;
    }
    EffectTableLock table;
    const EFFDESC* d = table.at(pEff->nEffectNo);
    if (!d) {
        ReportError(kErrBadCall, kFlagNone, kAreaIsHW, sites::kBadEffect);
        return 0;
    }
    *pdwHWEffect = (d->dwEffectFlags & TXE_EF_HARDWARE) ? d->dwHWEffect : 0;
    return 1;
}

int FillInHardwareEffectData(GETEFF* pEff, unsigned long nFrames, HWOPTION* pOption) {
    _control87(kAllFPExceptions, kAllFPExceptions);
    // Only a live instance has keys to give: a released one (or one whose
    // creation failed at its key block) gives 0 and leaves HWOPTION alone.
    KEYTRACK* track = pEff->pKeyTrack;
    if (!track || !track->hKeys) return 0;

    if (!pOption->pKeys) {
        RescaleKeyTrack(pEff, nFrames);
        pOption->cbData = pEff->cbData;
        pOption->nKeys = track->nKeys;
        return 1;
    }
    // The second call writes through three of the editor's pointers: a null
    // one (pData only when there is private data to copy) fails it whole.
    if (!pOption->pParams || (pEff->cbData && pEff->pData && !pOption->pData)) return 0;
    FillParams(pOption->pParams, *pEff);
    {
        KeyBlockLock lock(track->hKeys);
        if (!lock.keys()) return 0;
        memcpy(pOption->pKeys, lock.keys(), track->nKeys * sizeof(TRACKKEY));
    }
    // A stream can restore cbData without a block (flags that name no private
    // data); there is nothing to copy then, and reading null would crash.
    if (pEff->cbData && pEff->pData) memcpy(pOption->pData, pEff->pData, pEff->cbData);
    return 1;
}

}  // namespace zfc
