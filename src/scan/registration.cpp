// Turns one effect module file into one descriptor: the steps of
// registration_steps.h load it from the effect folder and let its info entry
// fill a new table slot (three calls); here the slot is kept, or dropped
// again if its file name is already in the table.
#include "registration.h"
#include <string.h>
#include "catalog/effect_table.h"
#include "library/resource_module.h"
#include "library/services.h"
#include "catalog/module_files.h"
#include "catalog/registration_steps.h"
#include "module_guard.h"

namespace zfc {

namespace {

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

// The steps' hooks: the scan marker, and the table's new slot made before
// call 3 (so that no module is asked to fill what cannot be kept).
struct StepContext {
    bool outOfMemory = false;
};

void noteStep(void*, TXASIDE_STEP step) { NoteScanStep(step); }

bool makeRoom(void* context) {
    if (growTable()) return true;
    static_cast<StepContext*>(context)->outOfMemory = true;
    return false;
}

// The descriptor call 3 filled into the new last slot, its texts terminated;
// copies out the file and group names as the module left them and reports
// whether the slot duplicates an earlier descriptor (and was dropped).
// False when the table cannot be reached (the slot is taken back).
bool keepNewSlot(const EFFDESC& filled, char* keptFile, char* keptGroup, bool* duplicate) {
    EffectTableLock lock;
    EFFDESC* table = lock.descriptors();
    if (!table) {
        g_catalog.nEffects -= 1;
        return false;
    }
    const LONG last = g_catalog.nEffects - 1;
    EFFDESC* slot = table + last;
    memcpy(slot, &filled, sizeof *slot);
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

}  // namespace

int RegisterEffectModule(const char* fileName) {
    // The 16-bit count cannot grow further.
    if (g_catalog.nEffects == kMaxEffects) return 0;
    char infoEntry[32];
    LoadResString(TXE_ENTRY_INFO, infoEntry, sizeof infoEntry);
    StepContext context;
    const RegistrationHooks hooks = {noteStep, makeRoom, &context};
    EFFDESC filled;
    // The new slot's number: the table's count before it grows.
    const RegistrationAnswer a = RunRegistrationSteps(g_catalog.szEffectFolder, fileName, infoEntry,
                                                      g_catalog.nEffects, &filled, hooks);
    switch (a.step) {
    case kStepFilled:
        break;
    case kStepNotLoaded:
    case kStepNoInfoEntry:
        // The load's error is withdrawn: a file that is not an effect module
        // is skipped, not a failure of the start-up.
        svc::ResetModuleErrorInfo();
        return 0;
    case kStepCall2Overran:
        ReportError(kErrModuleOverrun, kFlagNone, kAreaModuleLoad, site::registration::kDescriptorOverrun);
        return 0;
    case kStepCall3Overran:
        ReportError(kErrModuleOverrun, kFlagNone, kAreaModuleLoad, site::registration::kDescriptorOverrun);
        g_catalog.nEffects -= 1;
        return 0;
    case kStepNoRoom:
        return context.outOfMemory ? -1 : 0;
    case kStepCall3:
        g_catalog.nEffects -= 1;   // the slot is taken back
        return 0;
    default:
        return 0;
    }

    char keptFile[sizeof(EFFDESC::szFileName)];
    char keptGroup[sizeof(EFFDESC::szGroupName)];
    bool duplicate = false;
    if (!keepNewSlot(filled, keptFile, keptGroup, &duplicate)) return 0;
    if (duplicate || !g_catalog.dwListActive) return 1;
    NoteRegisteredModule(keptFile, keptGroup);
    return 1;
}

}  // namespace zfc
