#include "txe_rows.h"
#include <string.h>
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

TXE_INLINE void fillWith(uint16_t* w, LONG n, uint16_t v) {
    for (LONG i = 0; i < n; ++i) w[i] = v;
}
TXE_KERNEL(fillWith, (uint16_t* w, LONG n, uint16_t v), (w, n, v))

void fillValue(uint16_t* w, LONG from, LONG to, uint16_t v) {
    if (to > from) TXE_RUN(fillWith, (w + from, to - from, v));
}

}  // namespace

void TxeBlendPixels(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, LONG n) {
    blendMixed(d, a, b, w, n);
}

namespace {

// Solid runs shorter than this are blended with the rest: copying them one
// by one costs more than blending (a noise dissolve's runs are a pixel or
// two long).
constexpr LONG kShortestCopy = 24;

// The end of the run of w[j]'s value from j: two weights compared at a time.
LONG sameUntil(const uint16_t* w, LONG j, LONG n) {
    const uint16_t v = w[j];
    const uint32_t pair = (uint32_t)v | (uint32_t)v << 16;
    LONG k = j + 1;
    for (; k + 2 <= n; k += 2) {
        uint32_t two;
        memcpy(&two, w + k, sizeof two);
        if (two != pair) break;
    }
    while (k < n && w[k] == v) ++k;
    return k;
}

void addRun(TxeRowRuns& runs, LONG end, TxeRowRuns::Kind kind) {
    runs.run[runs.count++] = TxeRowRuns::Run{(uint16_t)end, kind};
}

}  // namespace

void TxeFindRuns(const uint16_t* w, LONG n, TxeRowRuns& runs) {
    runs.count = 0;
    LONG i = 0;
    while (i < n) {
        LONG j = i;   // [i, j): mixed, up to the next long solid run
        while (j < n) {
            if (!solid(w[j])) {
                ++j;
                continue;
            }
            const LONG k = sameUntil(w, j, n);
            if (k - j >= kShortestCopy) break;
            j = k;
        }
        if (j > i) addRun(runs, j, TxeRowRuns::kBlend);
        if (j == n) break;
        const LONG k = sameUntil(w, j, n);
        addRun(runs, k, w[j] ? TxeRowRuns::kSecond : TxeRowRuns::kFirst);
        i = k;
    }
}

void TxeApplyRuns(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, const TxeRowRuns& runs) {
    LONG i = 0;
    for (int r = 0; r < runs.count; ++r) {
        const LONG end = runs.run[r].end;
        switch (runs.run[r].kind) {
        case TxeRowRuns::kFirst: TxeCopyBytes(d + 3 * i, a + 3 * i, (size_t)(end - i) * 3); break;
        case TxeRowRuns::kSecond: TxeCopyBytes(d + 3 * i, b + 3 * i, (size_t)(end - i) * 3); break;
        default: blendMixed(d + 3 * i, a + 3 * i, b + 3 * i, w + i, end - i); break;
        }
        i = end;
    }
}

void TxeBlendPixelRuns(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, LONG n) {
    for (LONG i = 0; i < n; i += kTxeRowPiece) {
        const LONG m = n - i < kTxeRowPiece ? n - i : kTxeRowPiece;
        TxeRowRuns runs;
        TxeFindRuns(w + i, m, runs);
        TxeApplyRuns(d + 3 * i, a + 3 * i, b + 3 * i, w + i, runs);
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
