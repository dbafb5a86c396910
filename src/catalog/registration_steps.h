// The steps that decide whether one effect module file gives a descriptor:
// its name, the load from the effect folder, the info entry, and calls 1 to
// 3 of the filling protocol (each through the floating-point guard, calls 2
// and 3 into a fenced record), with the interface version checked after
// call 2.  Registration runs them on every file of a scan; txhost runs the
// very same code (library zfc_registration_steps) to say why a module file
// is not in the catalog, instead of re-telling the steps in its own words.
//
// The steps touch no table, record no error and write no scan marker: the
// caller does that from the hooks and from the answer.
#pragma once
#include <windows.h>
#include "zfctxeff.h"

namespace zfc {

// Where the steps stopped, in the order they are run.
enum RegistrationStep : int {
    kStepFilled = 0,     // call 3 answered non-zero: the record holds the descriptor
    kStepNameTooLong,    // the file name does not fit szFileName (8.3 form)
    kStepPathTooLong,    // folder + file name do not fit MAX_PATH
    kStepNotLoaded,      // the library does not load (the system's reason in systemError)
    kStepNoInfoEntry,    // no export by the info entry's name
    kStepCall1,          // call 1 (null) answered below 1
    kStepCall2,          // call 2 (scratch record) answered below 1
    kStepCall2Overran,   // call 2 wrote past the record's 300 bytes
    kStepVersion,        // call 2 answered, but not with interface version 40
    kStepNoRoom,         // the caller had no room for the descriptor (out of memory)
    kStepCall3,          // call 3 (the prefilled record) answered 0
    kStepCall3Overran,   // call 3 wrote past the record's 300 bytes
};

struct RegistrationAnswer {
    RegistrationStep step;
    int answer;          // the module's answer to the last call made; 0 before call 1
    DWORD version;       // nInterfaceVersion as call 2 left it; 0 before it or after an overrun
    DWORD systemError;   // GetLastError of a failed load; 0 otherwise
};

struct RegistrationHooks {
    // What the steps are about to do with the module (TXASIDE_INFO_1 to
    // TXASIDE_FREEING), told before each call into module code; may be null.
    void (*noteStep)(void* context, TXASIDE_STEP step);
    // Called once call 2 has accepted, before call 3: false when there is no
    // room for the descriptor (call 3 is then not made); may be null.
    bool (*makeRoom)(void* context);
    void* context;
};

// Runs the steps on `folder` (with its final backslash) + `fileName`, with
// the info entry exported as `infoEntry`.  Call 3 fills `record`, which is
// first set to zeros, `effectNo` in both effect number fields and the file
// name in upper case; the module's texts are left as it wrote them (not
// terminated).  No module stays loaded when this returns.
RegistrationAnswer RunRegistrationSteps(const char* folder, const char* fileName,
                                        const char* infoEntry, LONG effectNo, EFFDESC* record,
                                        const RegistrationHooks& hooks);

}  // namespace zfc
