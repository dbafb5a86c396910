/*
 * Reads the parameter description of the instance's effect, looks the named preset up in it and
 * copies only the fields flagged in its dwFields; a null argument, a failed read or an unknown
 * name returns before any field is written.
 */
#include "instance_presets.h"
#include "catalog/effect_params.h"

namespace zfc {

void PutPresetFields(GETEFF* eff, const TXEPRESET& s) {
    if (s.dwFields & TXE_PRESET_PARAM0) eff->dwParam0 = s.dwParam0;
    if (s.dwFields & TXE_PRESET_PARAM1) eff->dwParam1 = s.dwParam1;
    if (s.dwFields & TXE_PRESET_PARAM2) eff->dwParam2 = s.dwParam2;
    if (s.dwFields & TXE_PRESET_FPARAM1) eff->fParam1 = s.fParam1;
    if (s.dwFields & TXE_PRESET_FPARAM2) eff->fParam2 = s.fParam2;
}

int ApplyPreset(GETEFF* eff, const char* name) {
    if (!eff || !name) return VXPARAMS_FAILED;
    EffectParams params;
    const int read = params.read(eff->nEffectNo);
    if (read != VXPARAMS_OK) return read;
    const TXEPRESET* s = FindPresetIn(params.view(), name);
    if (!s) return VXPARAMS_UNKNOWN;
    PutPresetFields(eff, *s);
    return VXPARAMS_OK;
}

}  // namespace zfc
