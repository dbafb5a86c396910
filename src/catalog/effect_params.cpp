// Parameter descriptions read from effect modules, and presets found in
// the catalog.  A module's block is copied into memory the manager owns and
// checked there (param_block.h) before anything else reads it.
#include "effect_params.h"
#include <string.h>
#include "effect_modules.h"
#include "effect_table.h"
#include "library/fpu_state.h"
#include "library/module_fence.h"
#include "library/services.h"
#include "library/resource_module.h"
#include "library/scoped_module.h"

namespace zfc {

int ReadModuleParams(HMODULE module, BYTE** block, DWORD* size) {
    *block = nullptr;
    *size = 0;
    auto entry = EntryAs<TXE_PARAMS_ENTRY>(GetEffectEntry(module, TXE_ENTRY_PARAMS));
    if (!entry) return VXPARAMS_NONE;
    const int asked = CallModuleEntry(entry, static_cast<void*>(nullptr), 0);
    if (asked < (int)sizeof(TXEPARAMS) || (DWORD)asked > kMaxParamsSize) return VXPARAMS_MALFORMED;
    // Filled in a fenced buffer of exactly the size answered: a module that
    // writes more faults at its first byte too many (module_fence.h), whatever
    // the byte's value, and is refused; only a checked block is copied out.
    const DWORD n = (DWORD)asked;
    FencedBuffer fenced(n);
    if (!fenced.ok()) return VXPARAMS_FAILED;
    const FencedAnswer answered = CallFencedEntry(fenced, entry, static_cast<void*>(fenced.data()), asked);
    if (answered.overran) {
        ReportError(kErrModuleOverrun, kFlagNone, kAreaModuleLoad, site::registration::kParamsOverrun);
        return VXPARAMS_MALFORMED;
    }
    if (answered.result != asked || !CheckParamBlock(fenced.data(), n, nullptr, 0)) return VXPARAMS_MALFORMED;
    BYTE* b = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, n));
    if (!b) return VXPARAMS_FAILED;
    memcpy(b, fenced.data(), n);
    *block = b;
    *size = n;
    return VXPARAMS_OK;
}

EffectParams::~EffectParams() {
    if (data_) HeapFree(GetProcessHeap(), 0, data_);
}

int EffectParams::read(int effectNo) {
    char fileName[sizeof(EFFDESC::szFileName)];
    {
        // The file name is copied out so that the table is unlocked again before the module is
        // loaded.
        EffectTableLock table;
        const EFFDESC* d = table.at(effectNo);
        if (!d) return VXPARAMS_FAILED;
        memcpy(fileName, d->szFileName, sizeof fileName);
    }
    ScopedModule module(LoadEffectModule(g_catalog.szEffectFolderBare, fileName));
    if (!module) return VXPARAMS_FAILED;
    // The block is a heap copy, so it outlives `module`.
    return ReadModuleParams(module.get(), &data_, &size_);
}

int FindCatalogPreset(const char* name, VXPRESET* out) {
    for (int n = 0; n < (int)g_catalog.nEffects; ++n) {
        EffectParams params;
        if (params.read(n) != VXPARAMS_OK) continue;
        const TXEPRESET* s = FindPresetIn(params.view(), name);
        if (!s) continue;
        memset(out, 0, sizeof *out);
        out->nEffectNo = n;
        memcpy(out->szName, s->szName, sizeof out->szName);
        memcpy(out->szTitle, s->szTitle, sizeof out->szTitle);
        out->dwFields = s->dwFields;
        TxeCopyInstanceFields(*out, *s);
        return VXPARAMS_OK;
    }
    return VXPARAMS_UNKNOWN;
}

}  // namespace zfc
