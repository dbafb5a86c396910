// The blend kernels.  Each is built twice: for the baseline processor and
// with SSE2, where the compiler vectorises the 16-bit arithmetic; the SSE2
// build is chosen when the processor has it (every one that runs a current
// Windows does, but the modules' baseline stays the toolchain's).
#include "txe_pixels.h"
#include <string.h>

namespace {

#define TXE_INLINE inline __attribute__((always_inline))
#define TXE_SSE2 __attribute__((target("sse2")))

TXE_INLINE void blendBytes(BYTE* d, const BYTE* a, const BYTE* b, size_t n, unsigned w) {
    const unsigned wa = 256 - w;
    for (size_t i = 0; i < n; ++i)
        d[i] = (BYTE)((a[i] * wa + b[i] * w + 128) >> 8);
}

TXE_INLINE void blendWeighted(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, size_t n) {
    for (size_t i = 0; i < n; ++i)
        d[i] = (BYTE)((a[i] * (256u - w[i]) + b[i] * w[i] + 128) >> 8);
}

void blendBytesBase(BYTE* d, const BYTE* a, const BYTE* b, size_t n, unsigned w) {
    blendBytes(d, a, b, n, w);
}
TXE_SSE2 void blendBytesSse2(BYTE* d, const BYTE* a, const BYTE* b, size_t n, unsigned w) {
    blendBytes(d, a, b, n, w);
}
void blendWeightedBase(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, size_t n) {
    blendWeighted(d, a, b, w, n);
}
TXE_SSE2 void blendWeightedSse2(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, size_t n) {
    blendWeighted(d, a, b, w, n);
}

// Asked once; a race between two first callers stores the same answer.
bool haveSse2() {
    static int answer = -1;
    if (answer < 0) answer = IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) ? 1 : 0;
    return answer == 1;
}

}  // namespace

void TxeCopyBytes(BYTE* d, const BYTE* s, size_t n) {
    if (d != s) memmove(d, s, n);
}

void TxeBlendBytes(BYTE* d, const BYTE* a, const BYTE* b, size_t n, unsigned w) {
    if (w == 0) return TxeCopyBytes(d, a, n);
    if (w >= 256) return TxeCopyBytes(d, b, n);
    if (haveSse2()) blendBytesSse2(d, a, b, n, w);
    else blendBytesBase(d, a, b, n, w);
}

void TxeBlendWeighted(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, size_t n) {
    if (haveSse2()) blendWeightedSse2(d, a, b, w, n);
    else blendWeightedBase(d, a, b, w, n);
}
