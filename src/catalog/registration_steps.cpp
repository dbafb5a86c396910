#include "registration_steps.h"
#include <string.h>
#include "library/module_fence.h"
#include "module_load.h"

namespace zfc {

namespace {

void note(const RegistrationHooks& hooks, TXASIDE_STEP step) {
    if (hooks.noteStep) hooks.noteStep(hooks.context, step);
}

// Calls 2 and 3 fill the record in a fenced buffer that is copied in and
// out: a module writing past the 300 bytes is stopped at its write and its
// answer refused, instead of overwriting what lies beyond the record.
FencedAnswer fillFenced(TXE_INFO_ENTRY info, EFFDESC* desc) {
    FencedBuffer fenced(sizeof *desc);
    if (!fenced.ok()) return {0, false};
    memcpy(fenced.data(), desc, sizeof *desc);
    const FencedAnswer answer = CallFencedEntry(fenced, info, reinterpret_cast<EFFDESC*>(fenced.data()));
    if (!answer.overran) memcpy(desc, fenced.data(), sizeof *desc);
    return answer;
}

// Frees the module when the steps are over, telling the hook first: the
// module's own shutdown code runs inside FreeLibrary.
class LoadedModule {
public:
    LoadedModule(HMODULE h, const RegistrationHooks& hooks) : h_(h), hooks_(hooks) {}
    ~LoadedModule() {
        note(hooks_, TXASIDE_FREEING);
        FreeLibrary(h_);
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
private:
    HMODULE h_;
    const RegistrationHooks& hooks_;
};

// The steps with the module loaded.
RegistrationAnswer callInfoEntry(TXE_INFO_ENTRY info, const char* fileName, LONG effectNo,
                                 EFFDESC* record, const RegistrationHooks& hooks) {
    RegistrationAnswer a = {kStepCall1, 0, 0, 0};
    note(hooks, TXASIDE_INFO_1);
    a.answer = CallModuleEntry(info, nullptr);
    if (a.answer < 1) return a;

    EFFDESC scratch = {};
    scratch.nInterfaceVersion = 0;
    note(hooks, TXASIDE_INFO_2);
    FencedAnswer two = fillFenced(info, &scratch);
    a.answer = two.result;
    a.step = kStepCall2Overran;
    if (two.overran) return a;
    a.version = scratch.nInterfaceVersion;
    a.step = kStepCall2;
    if (two.result < 1) return a;
    a.step = kStepVersion;
    if (a.version != TXE_INTERFACE_VERSION) return a;
    a.step = kStepNoRoom;
    if (hooks.makeRoom && !hooks.makeRoom(hooks.context)) return a;

    // The record as a new table slot starts: zeros, its number, its name.
    memset(record, 0, sizeof *record);
    record->nEffectNo = record->nEffectNoCopy = effectNo;
    memcpy(record->szFileName, fileName, strlen(fileName) + 1);
    CharUpperA(record->szFileName);
    note(hooks, TXASIDE_INFO_3);
    FencedAnswer three = fillFenced(info, record);
    a.answer = three.result;
    a.step = three.overran ? kStepCall3Overran : three.result == 0 ? kStepCall3 : kStepFilled;
    return a;
}

}  // namespace

RegistrationAnswer RunRegistrationSteps(const char* folder, const char* fileName,
                                        const char* infoEntry, LONG effectNo, EFFDESC* record,
                                        const RegistrationHooks& hooks) {
    RegistrationAnswer a = {kStepNameTooLong, 0, 0, 0};
    // A name that does not fit szFileName would be registered under a cut
    // name that no later load finds.
    if (strlen(fileName) > sizeof(EFFDESC::szFileName) - 1) return a;
    a.step = kStepPathTooLong;
    char path[MAX_PATH];
    char bare[MAX_PATH];
    const size_t f = strlen(folder);
    if (f + strlen(fileName) >= sizeof path) return a;
    memcpy(path, folder, f);
    memcpy(path + f, fileName, strlen(fileName) + 1);
    // The folder as the load is given it: without its last character.
    memcpy(bare, folder, f + 1);
    if (f) bare[f - 1] = 0;

    HMODULE module = LoadModuleInFolder(bare, path);
    if (!module) {
        a.step = kStepNotLoaded;
        a.systemError = GetLastError();
        return a;
    }
    LoadedModule unload(module, hooks);   // no module stays loaded after the steps
    FARPROC entry = infoEntry && infoEntry[0] ? GetProcAddress(module, infoEntry) : nullptr;
    if (!entry) {
        a.step = kStepNoInfoEntry;
        return a;
    }
    return callInfoEntry(reinterpret_cast<TXE_INFO_ENTRY>(reinterpret_cast<void*>(entry)), fileName,
                         effectNo, record, hooks);
}

}  // namespace zfc
