// Hardware effects (vxIsHWVFX, vxFillInHWEffectData).
#pragma once
#include "zfctxeff.h"

namespace zfc {

// 1 and the hardware effect value (0 for a software effect), or 0 after a
// report for a null argument or an effect outside the table.
int IsHardwareEffect(const GETEFF* pEff, unsigned long* pdwHWEffect);
// Sizes first (pOption->pKeys null, the track rescaled to nFrames), then the
// copy; 0 for an instance without a usable key track.
int FillInHardwareEffectData(GETEFF* pEff, unsigned long nFrames, HWOPTION* pOption);

}  // namespace zfc
