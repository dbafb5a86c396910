// The floating-point control state around calls into effect module code.
// A module may unmask exceptions or change rounding or precision and leave
// them so; the editor's own arithmetic must not change with it.  The x87
// control word and, where the processor has SSE, MXCSR are saved before the
// call and put back after it, whatever the module did.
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
    unsigned short x87_;
    unsigned int mxcsr_;
};

// Calls a module's entry with the guard held for the call only.
template <typename Entry, typename... Args>
auto CallModuleEntry(Entry entry, Args... args) {
    FpuStateGuard guard;
    return entry(args...);
}

}  // namespace zfc
