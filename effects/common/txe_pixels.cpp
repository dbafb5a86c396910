// The blend kernels, each built at the three kernel levels from one body.
#include "txe_pixels.h"
#include <string.h>
#include "txe_kernels.h"

namespace {

// Works for w in 0..256 only, as a larger w would wrap the unsigned wa. With a = 10, b = 20, w =
// 64 the sum is 1920 + 1280 + 128 = 3328, which gives 13 (12.5 rounded up).
TXE_INLINE void blendBytes(BYTE* d, const BYTE* a, const BYTE* b, size_t n, unsigned w) {
    const unsigned wa = 256 - w;
    for (size_t i = 0; i < n; ++i)
        d[i] = (BYTE)((a[i] * wa + b[i] * w + 128) >> 8);
}

TXE_INLINE void blendWeighted(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, size_t n) {
    for (size_t i = 0; i < n; ++i)
        d[i] = (BYTE)((a[i] * (256u - w[i]) + b[i] * w[i] + 128) >> 8);
}

TXE_KERNEL(blendBytes, (BYTE* d, const BYTE* a, const BYTE* b, size_t n, unsigned w),
           (d, a, b, n, w))
TXE_KERNEL(blendWeighted, (BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, size_t n),
           (d, a, b, w, n))

}  // namespace

// memmove, so partly overlapping ranges still copy correctly.
void TxeCopyBytes(BYTE* d, const BYTE* s, size_t n) {
    if (d != s) memmove(d, s, n);
}

void TxeBlendBytes(BYTE* d, const BYTE* a, const BYTE* b, size_t n, unsigned w) {
    if (w == 0) return TxeCopyBytes(d, a, n);
    // Also caps weights above 256, which the kernel could not take.
    if (w >= 256) return TxeCopyBytes(d, b, n);
    TXE_RUN(blendBytes, (d, a, b, n, w));
}

// Weights are not capped here: each w[i] must already be at most 256.
void TxeBlendWeighted(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, size_t n) {
    TXE_RUN(blendWeighted, (d, a, b, w, n));
}
