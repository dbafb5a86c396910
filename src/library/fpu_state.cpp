#include "fpu_state.h"
#include <cpuid.h>

namespace zfc {

namespace {

// MXCSR exists only with SSE (CPUID 1, EDX bit 25); its instructions would
// fault without it.
bool HasSse() {
    static const bool has = [] {
        unsigned int a, b, c, d;
        return __get_cpuid(1, &a, &b, &c, &d) && (d & bit_SSE) != 0;
    }();
    return has;
}

}  // namespace

FpuStateGuard::FpuStateGuard() : x87_(0), mxcsr_(0) {
    __asm__ __volatile__("fnstcw %0" : "=m"(x87_));
    if (HasSse()) __asm__ __volatile__("stmxcsr %0" : "=m"(mxcsr_));
}

FpuStateGuard::~FpuStateGuard() {
    __asm__ __volatile__("fldcw %0" : : "m"(x87_));
    if (HasSse()) __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr_));
}

}  // namespace zfc
