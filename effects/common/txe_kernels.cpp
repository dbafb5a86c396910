#include "txe_kernels.h"

namespace {

TxeKernelLevel gLevel = kTxeScalar;

// The processor's best level.  The modules run without the runtime's
// start-up code, so the compiler's feature table is filled here first.
TxeKernelLevel processorLevel() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return kTxeAvx2;
    if (__builtin_cpu_supports("sse2")) return kTxeSse2;
    return kTxeScalar;
}

bool sameText(const char* a, const char* b) {
    for (; *a || *b; ++a, ++b) {
        char x = *a >= 'A' && *a <= 'Z' ? (char)(*a + 32) : *a;
        if (x != *b) return false;
    }
    return true;
}

// The cap named by ZFCTX_TXE_KERNELS; no cap when unset or unknown.
TxeKernelLevel environmentCap() {
    char text[16];
    DWORD n = GetEnvironmentVariableA("ZFCTX_TXE_KERNELS", text, sizeof text);
    if (n == 0 || n >= sizeof text) return kTxeAvx2;
    if (sameText(text, "scalar")) return kTxeScalar;
    if (sameText(text, "sse2")) return kTxeSse2;
    return kTxeAvx2;
}

}  // namespace

void TxeChooseKernels() {
    TxeKernelLevel best = processorLevel(), cap = environmentCap();
    gLevel = cap < best ? cap : best;
}

TxeKernelLevel TxeKernels() { return gLevel; }
