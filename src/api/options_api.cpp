// Options requests and hardware effects.
#include "zfctxeff.h"
#include "api/host_call.h"
#include "instance/effect_options.h"
#include "instance/hardware_effects.h"

// A null record fails (0) before any module is loaded.
int CzTxEffect::vxOptionDB(GETEFF* pEff, OPTIONDATA* pOption) {
    if (!pEff || !pOption) return 0;
    return zfc::RunOptionsRequest(pEff, pOption);
}

// Neither pointer is tested at this level, unlike in the two neighbouring members:
// IsHardwareEffect receives a null record or a null out slot as given, and its answer is returned
// unchanged.
int CzTxEffect::vxIsHWVFX(GETEFF* pEff, unsigned long* pdwHWEffect) {
    return zfc::IsHardwareEffect(pEff, pdwHWEffect);
}

int CzTxEffect::vxFillInHWEffectData(GETEFF* pEff, unsigned long nFrames, HWOPTION* pOption) {
    // Both pointers must be present before the work is handed on; nFrames is not judged here, so a
    // count of 0 goes through as it is.
    if (!pEff || !pOption) return 0;
    return zfc::FillInHardwareEffectData(pEff, nFrames, pOption);
}

extern "C" {

int vxOptionDB(ZFCTXHOST* pHost, GETEFF* pEff, OPTIONDATA* pOption) {
    return zfc::CallHost(pHost, &CzTxEffect::vxOptionDB, pEff, pOption);
}

int vxIsHWVFX(ZFCTXHOST* pHost, GETEFF* pEff, unsigned long* pdwHWEffect) {
    return zfc::CallHost(pHost, &CzTxEffect::vxIsHWVFX, pEff, pdwHWEffect);
}

// CallHost turns a null handle and a thrown exception into the same 0 that a null record gives, so
// a 0 does not tell the caller which it was.
int vxFillInHWEffectData(ZFCTXHOST* pHost, GETEFF* pEff, unsigned long nFrames,
                         HWOPTION* pOption) {
    return zfc::CallHost(pHost, &CzTxEffect::vxFillInHWEffectData, pEff, nFrames, pOption);
}

}  // extern "C"
