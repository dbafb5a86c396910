// The floating-point state around calls into effect module code.
// A module may unmask exceptions or change rounding or precision and leave
// them so; the editor's own arithmetic must not change with it.  The x87
// control word and, where the processor has SSE, MXCSR are saved before the
// call and put back after it, whatever the module did.
//
// The exception flags go back too: the caller's pending flags are kept as
// they were and the module's are dropped.  Putting back only the control
// word would be unsafe: a module that leaves a flag pending under an
// unmasked exception would make the guard's own restore trap (fldcw is a
// waiting instruction), after the module has returned.  So the x87 state is
// put back as a whole environment (fnstenv/fldenv never wait), and MXCSR,
// whose flags never trap by being set, is loaded as saved.
#pragma once
#include <windows.h>

namespace zfc {

class FpuStateGuard {
public:
    // nodiscard: a guard made as a nameless temporary would restore at once,
    // before the module is even called.
    [[nodiscard]] FpuStateGuard();
    ~FpuStateGuard();
    FpuStateGuard(const FpuStateGuard&) = delete;
    FpuStateGuard& operator=(const FpuStateGuard&) = delete;

private:
    unsigned short x87_;      // control word
    unsigned short status_;   // status word: the caller's exception flags
    unsigned int mxcsr_;
};

// Calls a module's entry with the guard held for the call only.
template <typename Entry, typename... Args>
auto CallModuleEntry(Entry entry, Args... args) {
    FpuStateGuard guard;
    return entry(args...);
}

}  // namespace zfc
