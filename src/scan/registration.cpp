// Turns one effect module file into one descriptor: load it from the effect
// folder, let its info entry fill a new table slot (three calls), drop the
// slot again if its file name is already in the table, free the module.
#include "registration.h"
#include <string.h>
#include "catalog/effect_modules.h"
#include "catalog/effect_table.h"
#include "library/fpu_state.h"
#include "library/module_fence.h"
#include "library/resource_module.h"
#include "library/services.h"
#include "library/scoped_module.h"
#include "catalog/module_files.h"
#include "module_guard.h"

namespace zfc {

namespace {

// Calls 2 and 3 fill a descriptor in a fenced buffer (module_fence.h) that
// is copied in and out: a module writing past the 300 bytes is refused as
// if it had answered 0, and reported, instead of overwriting the next
// descriptor of the table or the manager's stack.
int fillFenced(TXE_INFO_ENTRY info, EFFDESC* desc) {
    FencedBuffer fenced(sizeof *desc);
    if (!fenced.ok()) return 0;
    memcpy(fenced.data(), desc, sizeof *desc);
    const FencedAnswer answer = CallFencedEntry(fenced, info, reinterpret_cast<EFFDESC*>(fenced.data()));
    if (answer.overran) {
        ReportError(kErrModuleOverrun, kFlagNone, kAreaModuleLoad, site::registration::kDescriptorOverrun);
        return 0;
    }
    memcpy(desc, fenced.data(), sizeof *desc);
    return answer.result;
}

// Calls 1 and 2 of the filling protocol: the module answers at all and
// speaks interface version 40.
bool moduleAccepts(TXE_INFO_ENTRY info) {
    NoteScanStep(TXASIDE_INFO_1);
    if (CallModuleEntry(info, nullptr) < 1) return false;
    EFFDESC scratch = {};
    scratch.nInterfaceVersion = 0;
    NoteScanStep(TXASIDE_INFO_2);
    if (fillFenced(info, &scratch) < 1) return false;
    return scratch.nInterfaceVersion == TXE_INTERFACE_VERSION;
}

// Grows the table by one slot; false (table empty, error recorded) when the
// memory cannot be had.
bool growTable() {
    if (g_catalog.nEffects == 0) {
        ReleaseEffectTable();
        g_catalog.hEffectTable = GlobalAlloc(kTableFlags, kDescSize);
        if (!g_catalog.hEffectTable) {
            ReportError(kErrNoMemory, kFlagNone, kAreaModuleLoad, site::registration::kFirstEffect);
            return false;
        }
        g_catalog.nEffects = 1;
        return true;
    }
    HGLOBAL grown = GlobalReAlloc(g_catalog.hEffectTable,
                                  static_cast<SIZE_T>(g_catalog.nEffects + 1) * kDescSize,
                                  kTableFlags);
    if (!grown) {
        ReleaseEffectTable();
        ReportError(kErrNoMemory, kFlagNone, kAreaModuleLoad, site::registration::kGrowTable);
        return false;
    }
    g_catalog.hEffectTable = grown;
    g_catalog.nEffects += 1;
    return true;
}

// Call 3 on the new last slot.  Returns false when the module refused and
// the slot was taken back; otherwise copies out the file and group names as
// the module left them and reports whether the slot duplicates an earlier
// descriptor (and was dropped).
bool fillNewSlot(TXE_INFO_ENTRY info, const char* fileName, char* keptFile, char* keptGroup,
                 bool* duplicate) {
    EffectTableLock lock;
    EFFDESC* table = lock.descriptors();
    if (!table) {
        g_catalog.nEffects -= 1;
        return false;
    }
    const LONG last = g_catalog.nEffects - 1;
    EFFDESC* slot = table + last;
    memset(slot, 0, sizeof *slot);
    slot->nEffectNo = slot->nEffectNoCopy = last;
    CopyBoundedText(slot->szFileName, sizeof slot->szFileName, fileName, strlen(fileName));
    CharUpperA(slot->szFileName);
    NoteScanStep(TXASIDE_INFO_3);
    if (fillFenced(info, slot) == 0) {
        g_catalog.nEffects -= 1;
        return false;
    }
    TerminateDescriptorTexts(slot);
    CopyBoundedText(keptFile, sizeof slot->szFileName, slot->szFileName, sizeof slot->szFileName);
    CopyBoundedText(keptGroup, sizeof slot->szGroupName, slot->szGroupName, sizeof slot->szGroupName);
    *duplicate = false;
    for (LONG i = 0; i < last; ++i) {
        if (SameTextInLocale(slot->szFileName, table[i].szFileName)) {
            g_catalog.nEffects -= 1;
            *duplicate = true;
            break;
        }
    }
    return true;
}

// Frees the module when registration is over, telling the scan marker first:
// the module's own shutdown code runs inside FreeLibrary.
class RegisteredModule {
public:
    explicit RegisteredModule(HMODULE h) : h_(h) {}
    ~RegisteredModule() {
        NoteScanStep(TXASIDE_FREEING);
        FreeLibrary(h_);
    }
    RegisteredModule(const RegisteredModule&) = delete;
    RegisteredModule& operator=(const RegisteredModule&) = delete;
private:
    HMODULE h_;
};

}  // namespace

int RegisterEffectModule(const char* fileName) {
    // A name that does not fit szFileName would be registered under a cut
    // name that no later load finds; the 16-bit count cannot grow further.
    if (strlen(fileName) > sizeof(EFFDESC::szFileName) - 1 || g_catalog.nEffects == kMaxEffects)
        return 0;
    char path[MAX_PATH];
    if (lstrlenA(g_catalog.szEffectFolder) + strlen(fileName) >= sizeof path) return 0;
    lstrcpyA(path, g_catalog.szEffectFolder);
    lstrcatA(path, fileName);

    HMODULE module = LoadEffectModule(g_catalog.szEffectFolderBare, path);
    if (!module) {
        svc::ResetModuleErrorInfo();
        return 0;
    }
    RegisteredModule unload(module);   // no module stays loaded after registration
    auto info = EntryAs<TXE_INFO_ENTRY>(GetEffectEntry(module, TXE_ENTRY_INFO));
    if (!info) {
        svc::ResetModuleErrorInfo();
        return 0;
    }
    if (!moduleAccepts(info)) return 0;
    if (!growTable()) return -1;

    char keptFile[sizeof(EFFDESC::szFileName)];
    char keptGroup[sizeof(EFFDESC::szGroupName)];
    bool duplicate = false;
    if (!fillNewSlot(info, fileName, keptFile, keptGroup, &duplicate)) return 0;
    if (duplicate || !g_catalog.dwListActive) return 1;
    NoteRegisteredModule(keptFile, keptGroup);
    return 1;
}

}  // namespace zfc
