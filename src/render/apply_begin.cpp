// The two ends of a render: the snapshot of the instance into a fresh apply
// state, and its release.
#include "apply_state.h"
#include <float.h>
#include <string.h>
#include "catalog/effect_table.h"
#include "frame_mask.h"
#include "library/handle_pool.h"
#include "library/services.h"
#include "instance/key_track.h"

namespace zfc {

namespace {

namespace sites = site::apply_begin;

// The private data travels with the state only when the module reads it:
// option data, or the path of a mask file.
bool SharesPrivateData(const GETEFF& inst, const EFFDESC& desc) {
    return (desc.dwEffectFlags & TXE_EF_OPTIONDATA) != 0 ||
           (inst.nMaskSource != TXE_MASK_SOURCE_UNSET && inst.nMaskSource != TXE_MASK_SOURCE_DEFAULT);
}

void FillImage(GETEFF& image, const GETEFF& inst, const EFFDESC& desc) {
    image.nEffectNo = inst.nEffectNo;
    // The names come from the editor's record and may lack their NUL:
    // each is cut to its field.
    CopyBoundedText(image.szBaseName, sizeof image.szBaseName, inst.szBaseName,
                    sizeof inst.szBaseName);
    CopyBoundedText(image.szFileName, sizeof image.szFileName, inst.szFileName,
                    sizeof inst.szFileName);
    CopyBoundedText(image.szTitle, sizeof image.szTitle, inst.szTitle, sizeof inst.szTitle);
    image.nDirection = inst.nDirection;
    image.nHostValue1 = inst.nHostValue1;
    image.nHostValue2 = inst.nHostValue2;
    image.nTilesX = inst.nTilesX;
    image.nTilesY = inst.nTilesY;
    image.dwDescValue1 = desc.dwDescValue1;
    image.dwEffectFlags = desc.dwEffectFlags;
    image.dwFlags = inst.dwFlags;
    image.nMaskSource = inst.nMaskSource;
    image.dwDescValue2 = desc.dwDescValue2;
    TxeCopyInstanceFields(image, inst);
    image.pKeyTrack = inst.pKeyTrack;
    if (SharesPrivateData(inst, desc)) {
        image.cbData = inst.cbData;
        image.pData = inst.pData;
    }
}

}  // namespace

int ApplyBegin(GETEFF* inst, DWORD nFrames, const VXAPPLYEXTRA* extra, ErrorArea area) {
    // Divisions by zero in the tile arithmetic give infinities, not traps,
    // on the thread that renders.  The setting is left in place.
    _control87(_MCW_EM, _MCW_EM);
    DWORD handle = hpAlloc(kApplyPoolId);
    if (static_cast<int>(handle) <= 0) {
        ReportError(kErrNoMemory, kFlagNone, area, sites::kAllocState);
        return 0;
    }
    auto* state = static_cast<APPLYSTATE*>(hpLock(handle));
    if (!state) {
        hpFree(handle);
        ReportError(kErrNoMemory, kFlagNone, area, sites::kLockState);
        return 0;
    }
    EffectTableLock table;
    const EFFDESC* desc = inst ? table.at(inst->nEffectNo) : nullptr;
    if (!desc) {
        // A released record (-1) or a number from another catalog: the
        // descriptor look-up would read outside the table.
        hpFree(handle);
        ReportError(kErrBadArgument, kFlagNone, area, sites::kNoEffect);
        return 0;
    }
    if (extra) {
        state->dwExtra1 = extra->dwExtra1;
        state->dwExtra2 = extra->dwExtra2;
    }
    RescaleKeyTrack(inst, nFrames);
    FillImage(state->image, *inst, *desc);
    hpUnlock(handle);
    return static_cast<int>(handle);
}

int ApplyEnd(int handle) {
    ReleaseFrameMaskOf(static_cast<DWORD>(handle));
    hpFree(static_cast<DWORD>(handle));
    return 1;
}

}  // namespace zfc
