// Calls into an effect module's entries the way the manager does (cdecl,
// 32-bit arguments), while watching what a person cannot see from outside:
// whether the entry removed its own arguments (a stdcall entry, which would
// unbalance the manager's stack), and whether it left the floating-point
// control state changed.  The caller's stack and control state are restored
// after every call, so one faulty entry does not spoil the next check.
#pragma once
#include <windows.h>

namespace txhost {

struct FpState {
    unsigned short x87 = 0;   // x87 control word
    DWORD mxcsr = 0;          // SSE control and status, sticky flags masked off
    bool operator==(const FpState& o) const { return x87 == o.x87 && mxcsr == o.mxcsr; }
    bool operator!=(const FpState& o) const { return !(*this == o); }
};

FpState CurrentFpState();
void RestoreFpState(const FpState& state);

struct EntryCall {
    int result = 0;
    int bytesPopped = 0;      // arguments the entry removed itself: 0 for cdecl
    FpState before, after;    // control state around the call
    bool fpChanged() const { return before != after; }
};

// Calls `entry` with `argc` 32-bit arguments (first argument first).
EntryCall CallEntry(const void* entry, int argc, const DWORD* argv);

}  // namespace txhost
