// One effect module file loaded the way the manager loads it (the module's
// folder as the current directory while it loads), with its entries found
// by the names the resource module gives.  A fault inside an entry would end
// the process; while an entry runs, a handler turns a fault at an address
// inside the module into a report line naming the call, and exit code 1.
#pragma once
#include <windows.h>
#include <string>
#include "zfctxmodule.h"

namespace txhost {

// The entry names of the resource module (TXE_ENTRY_* of zfcwire.h).
std::string EntryName(UINT id);

class EffectModule {
public:
    EffectModule() = default;
    ~EffectModule();
    EffectModule(const EffectModule&) = delete;
    EffectModule& operator=(const EffectModule&) = delete;

    // Loads the file; false with `why` in words (and the system's error).
    bool load(const std::string& path, std::string& why);
    HMODULE handle() const { return module_; }
    const void* entry(UINT id) const;

    // The file name part of a path, and its base name (up to the first '.').
    static std::string FileName(const std::string& path);
    static std::string BaseName(const std::string& path);

private:
    HMODULE module_ = nullptr;
};

// Marks the call in progress for the fault handler: while an object lives,
// a fault inside `module` is reported as a failure of `what`.
class FaultWatch {
public:
    FaultWatch(HMODULE module, const std::string& what);
    ~FaultWatch();
    FaultWatch(const FaultWatch&) = delete;
    FaultWatch& operator=(const FaultWatch&) = delete;
};

}  // namespace txhost
