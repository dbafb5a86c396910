// Kernel levels: every per-pixel loop of the modules exists as a plain scalar
// build (the reference), an SSE2 build and an AVX2 build of the same source,
// and the module runs the best level the processor has.  The loops are
// integer only, so every level gives the same bytes: frames rendered on
// different machines agree.  Anything computed in floating point (edge
// positions, ramps) is worked out outside the kernels, once per tile or row,
// by code that does not depend on the level.
//
// The level is chosen once, when the module is loaded: the processor's best,
// capped by the environment variable ZFCTX_TXE_KERNELS ("scalar", "sse2" or
// "avx2"), which lets tests and render farms compare or pin the levels.
#pragma once
#include <windows.h>

enum TxeKernelLevel : int {
    kTxeScalar = 0,
    kTxeSse2 = 1,
    kTxeAvx2 = 2,
};

// Works out the level (processor features, then the environment cap); the
// library entry calls it at attach.
void TxeChooseKernels();

// The level in use.
TxeKernelLevel TxeKernels();

#define TXE_INLINE inline __attribute__((always_inline))
#define TXE_SCALAR __attribute__((optimize("no-tree-vectorize")))
#define TXE_SSE2 __attribute__((target("sse2")))
#define TXE_AVX2 __attribute__((target("avx2")))

// TXE_KERNEL(name, (params), (args)) turns the always-inline body `name`
// into name##Scalar, name##Sse2 and name##Avx2; TXE_RUN(name, (args)) calls
// the one of the level in use.
#define TXE_KERNEL(name, params, args)              \
    TXE_SCALAR void name##Scalar params { name args; } \
    TXE_SSE2 void name##Sse2 params { name args; }     \
    TXE_AVX2 void name##Avx2 params { name args; }

#define TXE_RUN(name, args)                          \
    do {                                             \
        switch (TxeKernels()) {                      \
        case kTxeAvx2: name##Avx2 args; break;       \
        case kTxeSse2: name##Sse2 args; break;       \
        default: name##Scalar args; break;           \
        }                                            \
    } while (0)
