// Tap tables of the resampler, computed once per job in ResampleInit.
#include "resample.h"

namespace svcbase {

namespace {

constexpr int kOne = 16384;   // Q14

// Largest number of source samples one target sample reads.
DWORD TapsFor(DWORD n, DWORD m) {
    if (n == m || n == 1) return 1;
    if (m > n) return 2;
    DWORD taps = (n + m - 1) / m + 1;   // an interval of n/m samples touches at most this many
    return taps < n ? taps : n;
}

// Bilinear: target centre (i + 0.5) n / m - 0.5 in source samples, clamped
// to the source; in units of 1/(2m) to stay in integers.  Within the size
// limits (2^14 a side) every product stays below 2^30: 32-bit arithmetic.
void Enlarge(Axis& a) {
    const int n = int(a.source), m = int(a.target);
    for (int i = 0; i < m; ++i) {
        int c2 = (2 * i + 1) * n - m;   // 2m x centre
        if (c2 < 0) c2 = 0;
        int x0 = c2 / (2 * m);
        int frac = c2 - x0 * 2 * m;     // in 1/(2m)
        if (x0 >= n - 1) {              // last sample: weight on the second tap
            x0 = n - 2;
            frac = 2 * m;
        }
        int w1 = (frac * kOne + m) / (2 * m);
        a.start[i] = DWORD(x0);
        a.weight[2 * i] = int16_t(kOne - w1);
        a.weight[2 * i + 1] = int16_t(w1);
    }
}

// Area average: target i covers source [i n / m, (i + 1) n / m); source
// sample j covers [j, j + 1).  In units of 1/m both ends are integers.
void Shrink(Axis& a) {
    const DWORD n = a.source, m = a.target, t = a.taps;
    for (DWORD i = 0; i < m; ++i) {
        const DWORD lo = i * n, hi = lo + n;   // in 1/m; below 2^29 within the limits
        DWORD first = DWORD(lo / m);
        DWORD start = first + t <= n ? first : n - t;
        int16_t* w = a.weight + size_t(i) * t;
        // Weights from the rounded running total of the overlaps: none is
        // negative and they add up to exactly one.
        DWORD covered = 0;   // at most n
        int before = 0;
        for (DWORD k = 0; k < t; ++k) {
            DWORD j0 = (start + k) * m, j1 = j0 + m;
            DWORD a0 = j0 > lo ? j0 : lo, a1 = j1 < hi ? j1 : hi;
            if (a1 > a0) covered += a1 - a0;
            int upTo = int((covered * kOne + n / 2) / n);
            w[k] = int16_t(upTo - before);
            before = upTo;
        }
        a.start[i] = start;
    }
}

void Fill(Axis& a) {
    if (a.taps == 1) {
        for (DWORD i = 0; i < a.target; ++i) {
            a.start[i] = a.source == 1 ? 0 : i;
            a.weight[i] = kOne;
        }
    } else if (a.target > a.source) {
        Enlarge(a);
    } else {
        Shrink(a);
    }
}

bool SizeValid(DWORD w, DWORD h) {
    return w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

}  // namespace

Plan* NewPlan(DWORD w, LONG h, DWORD W, DWORD H, Level level) {
    const DWORD rows = h < 0 ? DWORD(-int64_t(h)) : DWORD(h);
    if (!SizeValid(w, rows) || !SizeValid(W, H)) return nullptr;
    const DWORD tx = TapsFor(w, W), ty = TapsFor(rows, H);
    const DWORD ringStride = (W + 7) & ~7u;
    // Up to kRingTaps taps the intermediate rows are kept in a ring, each
    // scaled once; beyond, one row at a time is added into 32-bit sums.
    // Two taps across over the ring are a blend from the nearer column at
    // every level, so that the levels agree; SSE2 runs it in bands.
    const bool blendAcross = tx == 2 && ty <= kRingTaps;
    const bool banded = blendAcross && level >= kSse2;
    const DWORD ringRows = banded ? kBandRing : ty <= kRingTaps ? ty : 1;
    const size_t bandBytes = (blendAcross ? size_t(W) * (16 + 8) : 0) +
                             (banded ? size_t(W) * 16 + size_t(w) * 16 : 0);
    const size_t sumBytes = ty <= kRingTaps ? 0 : size_t(W) * 4;
    auto round16 = [](size_t n) { return (n + 15) & ~size_t(15); };
    const size_t ringBytes = size_t(ringRows) * ringStride * 2;
    const size_t bytes = sizeof(Plan) + 16 + round16(ringBytes) + round16(size_t(W) * 4) +
                         round16(size_t(W) * tx * 2) + round16(size_t(H) * 4) +
                         round16(size_t(H) * ty * 2) +
                         round16(sumBytes) + round16(size_t(ty) * sizeof(void*)) + bandBytes + 48;   // far below 2^32 within the limits
    BYTE* block = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, bytes));
    if (!block) return nullptr;
    Plan* plan = reinterpret_cast<Plan*>(block);
    BYTE* p = reinterpret_cast<BYTE*>((reinterpret_cast<uintptr_t>(block + sizeof(Plan)) + 15) &
                                      ~uintptr_t(15));
    auto take = [&p, &round16](size_t n) {
        BYTE* q = p;
        p += round16(n);
        return q;
    };
    plan->ring = reinterpret_cast<int16_t*>(take(ringBytes));
    plan->x = Axis{w, W, tx, reinterpret_cast<DWORD*>(take(size_t(W) * 4)),
                   reinterpret_cast<int16_t*>(take(size_t(W) * tx * 2))};
    plan->y = Axis{rows, H, ty, reinterpret_cast<DWORD*>(take(size_t(H) * 4)),
                   reinterpret_cast<int16_t*>(take(size_t(H) * ty * 2))};
    plan->sums = sumBytes ? reinterpret_cast<int32_t*>(take(sumBytes)) : nullptr;
    plan->rows = reinterpret_cast<const int16_t**>(take(size_t(ty) * sizeof(void*)));
    plan->level = level;
    plan->ringRows = ringRows;
    plan->banded = banded;
    plan->nearer = blendAcross ? reinterpret_cast<DWORD*>(take(size_t(W) * 8)) : nullptr;
    plan->fraction = blendAcross ? reinterpret_cast<int16_t*>(take(size_t(W) * 16)) : nullptr;
    plan->band = banded ? reinterpret_cast<int16_t*>(take(size_t(W) * 16)) : nullptr;
    plan->columns = banded ? reinterpret_cast<int16_t*>(take(size_t(w) * 16)) : nullptr;
    plan->sourceWidth = w;
    plan->sourceHeight = rows;
    plan->topDown = h < 0;
    plan->ringStride = ringStride;
    Fill(plan->x);
    Fill(plan->y);
    if (blendAcross) {
        for (DWORD i = 0; i < W; ++i) {
            const DWORD s0 = plan->x.start[i];
            const int w1 = plan->x.weight[2 * i + 1];
            // The farther column weighs at most one half, so f fits 15 bits.
            const bool second = w1 > 8192;
            const int f = second ? (16384 - w1) * 4 : (w1 * 4 > 32767 ? 32767 : w1 * 4);
            plan->nearer[2 * i] = second ? s0 + 1 : s0;
            plan->nearer[2 * i + 1] = second ? s0 : s0 + 1;
            for (int k = 0; k < 8; ++k) plan->fraction[i * 8 + k] = int16_t(f);
        }
    }
    return plan;
}

void FreePlan(Plan* plan) {
    if (plan) HeapFree(GetProcessHeap(), 0, plan);
}

}  // namespace svcbase
