// The caller's floating-point control state, read and written directly, for
// the tests that show calls into module code leave it alone.
#pragma once

namespace zfctest {

struct FpuState {
    unsigned short x87;   // x87 control word
    unsigned int mxcsr;   // SSE control and status register
};

inline FpuState ReadFpuState() {
    FpuState s;
    __asm__ __volatile__("fnstcw %0" : "=m"(s.x87));
    __asm__ __volatile__("stmxcsr %0" : "=m"(s.mxcsr));
    return s;
}

// Puts a state back (after a failed check, so that it does not spread).
inline void WriteFpuState(const FpuState& s) {
    __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(s.x87));
    __asm__ __volatile__("ldmxcsr %0" : : "m"(s.mxcsr));
}

// Loads a state without clearing the x87 flags first (MXCSR's flags are
// part of the state).
inline void WriteFpuStateKeepingFlags(const FpuState& s) {
    __asm__ __volatile__("fldcw %0" : : "m"(s.x87));
    __asm__ __volatile__("ldmxcsr %0" : : "m"(s.mxcsr));
}

}  // namespace zfctest
