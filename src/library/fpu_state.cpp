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

// The 28-byte protected-mode environment of fnstenv/fldenv (32-bit form).
struct X87Env {
    unsigned short control, pad0;
    unsigned short status, pad1;
    unsigned short tags, pad2;
    unsigned int rest[4];
};
static_assert(sizeof(X87Env) == 28, "");

// Exception flags (IE DE ZE OE UE PE), stack fault and the summary bits
// ES and B: what a pending exception is made of in the status word.
constexpr unsigned short kX87Flags = 0x80FF;

}  // namespace

FpuStateGuard::FpuStateGuard() : x87_(0), status_(0), mxcsr_(0) {
    __asm__ __volatile__("fnstcw %0" : "=m"(x87_));
    __asm__ __volatile__("fnstsw %0" : "=m"(status_));
    if (HasSse()) __asm__ __volatile__("stmxcsr %0" : "=m"(mxcsr_));
}

FpuStateGuard::~FpuStateGuard() {
    // No waiting instruction runs before the caller's control word and flags
    // are in place: fnstenv, plain stores, fldenv.  The module's stack top
    // and condition codes stay (the calling convention leaves the stack
    // empty); only control and exception bits are the caller's again.
    X87Env env;
    __asm__ __volatile__("fnstenv %0" : "=m"(env));
    env.control = x87_;
    env.status = (unsigned short)((env.status & ~kX87Flags) | (status_ & kX87Flags));
    __asm__ __volatile__("fldenv %0" : : "m"(env));
    if (HasSse()) __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr_));
}

}  // namespace zfc
