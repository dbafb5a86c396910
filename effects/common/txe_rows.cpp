#include "txe_rows.h"
#include "txe_kernels.h"

namespace {

TXE_INLINE void expand3(uint16_t* out, const uint16_t* w, LONG n) {
    for (LONG i = 0; i < n; ++i) out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = w[i];
}
TXE_KERNEL(expand3, (uint16_t* out, const uint16_t* w, LONG n), (out, w, n))

// Blends n pixels of mixed weights, a piece at a time.
void blendMixed(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, LONG n) {
    uint16_t bytes[kTxeRowPiece * 3];
    for (LONG i = 0; i < n; i += kTxeRowPiece) {
        const LONG m = n - i < kTxeRowPiece ? n - i : kTxeRowPiece;
        TXE_RUN(expand3, (bytes, w + i, m));
        TxeBlendWeighted(d + 3 * i, a + 3 * i, b + 3 * i, bytes, (size_t)m * 3);
    }
}

bool solid(uint16_t v) { return v == 0 || v >= 256; }

int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

LONG clampIndex(int64_t i, LONG n) { return i < 0 ? 0 : i > n ? n : (LONG)i; }

void fillValue(uint16_t* w, LONG from, LONG to, uint16_t v) {
    for (LONG i = from; i < to; ++i) w[i] = v;
}

}  // namespace

void TxeBlendPixels(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, LONG n) {
    blendMixed(d, a, b, w, n);
}

void TxeBlendPixelRuns(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, LONG n) {
    // Solid runs shorter than this are blended with the rest: copying them
    // one by one costs more than blending (a noise dissolve's runs are a
    // pixel or two long).
    constexpr LONG kShortestCopy = 24;
    LONG i = 0;
    while (i < n) {
        LONG j = i;
        while (j < n) {
            if (!solid(w[j])) {
                ++j;
                continue;
            }
            LONG k = j + 1;
            while (k < n && w[k] == w[j]) ++k;
            if (k - j >= kShortestCopy) break;
            j = k;
        }
        if (j > i) blendMixed(d + 3 * i, a + 3 * i, b + 3 * i, w + i, j - i);
        if (j == n) break;
        // A long solid run from j.
        LONG k = j + 1;
        while (k < n && w[k] == w[j]) ++k;
        TxeCopyBytes(d + 3 * j, (w[j] ? b : a) + 3 * j, (size_t)(k - j) * 3);
        i = k;
    }
}

void TxeFillRamp(uint16_t* w, LONG n, int64_t d0, int64_t step, const TxeRamp& ramp) {
    if (n <= 0) return;
    if (step == 0) return fillValue(w, 0, n, (uint16_t)ramp.weight(d0));
    // The weight is strictly between 0 and 256 where 0 < front - d < width;
    // that index range, widened by one each side, is worked out exactly.
    const int64_t s = step > 0 ? step : -step;
    const int64_t nearEdge = step > 0 ? ramp.front() - ramp.width() - d0 : d0 - ramp.front();
    const int64_t farEdge = step > 0 ? ramp.front() - d0 : d0 - ramp.front() + ramp.width();
    const LONG lo = clampIndex(floorDiv(nearEdge, s), n);
    const LONG hi = clampIndex(floorDiv(farEdge, s) + 2, n);
    fillValue(w, 0, lo, step > 0 ? 256 : 0);
    for (LONG i = lo; i < hi; ++i) w[i] = (uint16_t)ramp.weight(d0 + (int64_t)i * step);
    fillValue(w, hi, n, step > 0 ? 0 : 256);
}

void TxeMaxWeights(uint16_t* w, const uint16_t* v, LONG n) {
    for (LONG i = 0; i < n; ++i) w[i] = w[i] > v[i] ? w[i] : v[i];
}

void TxeMinWeights(uint16_t* w, const uint16_t* v, LONG n) {
    for (LONG i = 0; i < n; ++i) w[i] = w[i] < v[i] ? w[i] : v[i];
}
