#include "instance_presets.h"
#include "catalog/effect_params.h"

namespace zfc {

void PutPresetFields(GETEFF* eff, const TXEPRESET& s) { TxePutPresetFields(*eff, s); }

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
