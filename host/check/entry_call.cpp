#include "entry_call.h"

// int TxhCallCdecl(const void* fn, int argc, const DWORD* argv, int* espDelta)
// Pushes the arguments, calls, and reports by how much the entry moved the
// stack pointer beyond what the call itself pushed (0 for cdecl, 4 × argc
// for stdcall); the stack pointer is then put back as it was.
asm(R"(
    .text
    .globl _TxhCallCdecl
    .def _TxhCallCdecl; .scl 2; .type 32; .endef
_TxhCallCdecl:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 12(%ebp), %ecx
    movl 16(%ebp), %esi
    movl %esp, %edi
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:  call *8(%ebp)
    movl %esp, %ecx
    subl %edi, %ecx
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    movl %edi, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");

extern "C" int TxhCallCdecl(const void* fn, int argc, const DWORD* argv, int* espDelta);

namespace txhost {

namespace {
// Exception flags in MXCSR are sticky results, not settings; a module that
// merely computes may raise them.
constexpr DWORD kMxcsrFlags = 0x3F;
}  // namespace

FpState CurrentFpState() {
    FpState s;
    asm volatile("fnstcw %0" : "=m"(s.x87));
    DWORD m = 0;
    asm volatile("stmxcsr %0" : "=m"(m));
    s.mxcsr = m & ~kMxcsrFlags;
    return s;
}

void RestoreFpState(const FpState& state) {
    unsigned short cw = state.x87;
    asm volatile("fldcw %0" ::"m"(cw));
    DWORD m = state.mxcsr;
    asm volatile("ldmxcsr %0" ::"m"(m));
}

EntryCall CallEntry(const void* entry, int argc, const DWORD* argv) {
    EntryCall c;
    c.before = CurrentFpState();
    int delta = 0;
    c.result = TxhCallCdecl(entry, argc, argv, &delta);
    c.after = CurrentFpState();
    c.bytesPopped = delta + 4 * argc;
    if (c.fpChanged()) RestoreFpState(c.before);
    return c;
}

}  // namespace txhost
