// The info entry's filling protocol as registration runs it: call 1 with
// null, call 2 with a scratch record whose interface version is 0, call 3 on
// a table slot pre-filled with the effect number and the upper-case file
// name; then once more as the catalog queries call it later, on a fresh
// all-zero record.  Records lie between guard bytes, so a module that writes
// past the 300 bytes is caught.
#pragma once
#include <string>
#include "effect_module.h"
#include "entry_call.h"

namespace txhost {

struct InfoCall {
    bool made = false;
    EntryCall call;
    EFFDESC record{};           // the record after the call
    bool guardsIntact = true;
};

struct InfoRun {
    std::string fileName;       // upper-case, as registration pre-fills it
    bool loaded = false;
    bool hasEntry = false;
    InfoCall call1, call2, call3, query;
    // The first failure as registration would meet it, in words; empty when
    // the module would register.
    std::string failure;
};

// Runs the protocol on a loaded module (stopping where registration stops).
InfoRun RunInfoProtocol(const EffectModule& module, const std::string& path);

// "the entry removed its own 4 bytes of arguments (stdcall); ..." or "".
std::string CallingFault(const EntryCall& c, int argc);
std::string FpFault(const EntryCall& c);

}  // namespace txhost
