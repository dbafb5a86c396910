#include "txe_pixels.h"
#include <string.h>

void TxeCopyBytes(BYTE* d, const BYTE* s, size_t n) {
    if (d != s) memmove(d, s, n);
}

void TxeBlendBytes(BYTE* d, const BYTE* a, const BYTE* b, size_t n, unsigned w) {
    if (w == 0) return TxeCopyBytes(d, a, n);
    if (w >= 256) return TxeCopyBytes(d, b, n);
    const unsigned wa = 256 - w;
    for (size_t i = 0; i < n; ++i)
        d[i] = (BYTE)((a[i] * wa + b[i] * w + 128) >> 8);
}

void TxeBlendPixels(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, size_t n) {
    for (size_t i = 0; i < n; ++i, d += 3, a += 3, b += 3) {
        const unsigned wb = w[i], wa = 256 - wb;
        d[0] = (BYTE)((a[0] * wa + b[0] * wb + 128) >> 8);
        d[1] = (BYTE)((a[1] * wa + b[1] * wb + 128) >> 8);
        d[2] = (BYTE)((a[2] * wa + b[2] * wb + 128) >> 8);
    }
}
