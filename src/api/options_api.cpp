// Options requests and hardware effects.
#include "zfctxeff.h"
#include "instance/effect_options.h"
#include "instance/hardware_effects.h"

int CzTxEffect::vxOptionDB(GETEFF* pEff, OPTIONDATA* pOption) {
    return zfc::RunOptionsRequest(pEff, pOption);
}

int CzTxEffect::vxIsHWVFX(GETEFF* pEff, unsigned long* pdwHWEffect) {
    return zfc::IsHardwareEffect(pEff, pdwHWEffect);
}

int CzTxEffect::vxFillInHWEffectData(GETEFF* pEff, unsigned long nFrames, HWOPTION* pOption) {
    return zfc::FillInHardwareEffectData(pEff, nFrames, pOption);
}
