// Parameter descriptions of effect modules: the block read from an effect's
// module, and presets looked up across the catalog.
#pragma once
#include <windows.h>
#include "param_block.h"
#include "zfctxeff.h"

namespace zfc {

// A description read from an effect's module, owned until destruction.
class EffectParams {
public:
    EffectParams() = default;
    ~EffectParams();
    EffectParams(const EffectParams&) = delete;
    EffectParams& operator=(const EffectParams&) = delete;

    // Loads effect `effectNo`'s module and reads its description.  Answers
    // VXPARAMS_OK (data()/size() valid), VXPARAMS_FAILED (no such effect, the
    // module cannot be loaded: the loader's record stays), VXPARAMS_NONE (no
    // entry) or VXPARAMS_MALFORMED (the answer or the block is refused).
    int read(int effectNo);
    const BYTE* data() const { return data_; }
    DWORD size() const { return size_; }
    ParamView view() const { return ViewParamBlock(data_); }

private:
    BYTE* data_ = nullptr;
    DWORD size_ = 0;
};

// The first preset named `name` in the catalog: effects are searched in
// their numbers' order, so of two modules claiming one name the effect with
// the lower number wins.  Modules without a description, or whose
// description is refused, are passed over.  VXPARAMS_OK or VXPARAMS_UNKNOWN.
int FindCatalogPreset(const char* name, VXPRESET* out);

// Reads a description through a module's params entry into a fresh block
// (HeapFree'd by the caller), checked.  Same answers as EffectParams::read
// without VXPARAMS_FAILED.
int ReadModuleParams(HMODULE module, BYTE** block, DWORD* size);

}  // namespace zfc
