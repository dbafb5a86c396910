// Options requests: the instance's effect module, kept in the render module
// cache, handles the editor's OPTIONDATA through its render entry (command 0).
#include "effect_options.h"
#include "catalog/effect_modules.h"
#include "library/fpu_state.h"
#include "library/resource_module.h"
#include "library/scoped_module.h"
#include "image/preview_dibs.h"
#include "module_cache/module_cache.h"

namespace zfc {
namespace {
constexpr int kRenderEntryNameSize = 260;
}  // namespace

int RunOptionsRequest(GETEFF* pEff, OPTIONDATA* pOption) {
    HMODULE module = RenderCacheModule(pEff->nEffectNo, pEff->szFileName);
    if (!module) return 0;
    char entryName[kRenderEntryNameSize];
    LoadResString(TXE_ENTRY_RENDER, entryName, sizeof entryName);
    auto entry = EntryAs<TXE_RENDER_ENTRY>(GetProcAddress(module, entryName));
    if (!entry) return 0;   // the module stays cached
    if (!pOption->pfnCallback) {
        pOption->dwCallbackValue = 0;
        pOption->pfnCallback = PreviewDIBCallback;
    }
    return CallModuleEntry(entry, TXE_CMD_OPTIONS, pOption, 0);
}

}  // namespace zfc
