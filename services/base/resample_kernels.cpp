// The resampler's passes, in SSE2 where the processor has it (chosen at run
// time, as the effect modules do) and in plain code otherwise.  Both give
// the same bytes.
#include "resample.h"
#include <emmintrin.h>
#include <string.h>

#define SVC_SSE2 __attribute__((target("sse2")))

namespace svcbase {

namespace {

// Q14 weights on 8-bit samples give Q21 sums; Q7 keeps 7 fractional bits
// within int16 (255 x 128 = 32640).
constexpr int kToQ7 = 7, kQ7Half = 1 << (kToQ7 - 1);
constexpr int kFromQ21 = 21, kQ21Half = 1 << (kFromQ21 - 1);

void RowXPlain(const Axis& a, const BYTE* s, int16_t* out) {
    const int16_t* w = a.weight;
    for (DWORD i = 0; i < a.target; ++i, w += a.taps) {
        const BYTE* p = s + a.start[i];
        int sum = 0;
        for (DWORD k = 0; k < a.taps; ++k) sum += p[k] * w[k];
        out[i] = int16_t((sum + kQ7Half) >> kToQ7);
    }
}

BYTE Pixel(const int16_t* const* rows, const int16_t* w, DWORD taps, DWORD x) {
    int sum = 0;
    for (DWORD k = 0; k < taps; ++k) sum += rows[k][x] * w[k];
    sum = (sum + kQ21Half) >> kFromQ21;
    return BYTE(sum < 0 ? 0 : sum > 255 ? 255 : sum);
}

void RowYPlain(const int16_t* const* rows, const int16_t* w, DWORD taps, DWORD width, BYTE* d,
               DWORD from) {
    for (DWORD x = from; x < width; ++x) d[x] = Pixel(rows, w, taps, x);
}

// Two taps per target sample (enlarging): each pair of source samples is
// one unaligned 16-bit load, eight targets per step.
SVC_SSE2 void RowX2Sse2(const Axis& a, const BYTE* s, int16_t* out) {
    const DWORD* st = a.start;
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(kQ7Half);
    DWORD i = 0;
    auto pair = [s](DWORD at) { DWORD v; memcpy(&v, s + at, 2); return v & 0xFFFF; };
    for (; i + 8 <= a.target; i += 8) {
        __m128i v = _mm_setr_epi32(int(pair(st[i]) | pair(st[i + 1]) << 16),
                                   int(pair(st[i + 2]) | pair(st[i + 3]) << 16),
                                   int(pair(st[i + 4]) | pair(st[i + 5]) << 16),
                                   int(pair(st[i + 6]) | pair(st[i + 7]) << 16));
        const __m128i* w = reinterpret_cast<const __m128i*>(a.weight + 2 * i);
        __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), _mm_loadu_si128(w));
        __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), _mm_loadu_si128(w + 1));
        lo = _mm_srai_epi32(_mm_add_epi32(lo, half), kToQ7);
        hi = _mm_srai_epi32(_mm_add_epi32(hi, half), kToQ7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(lo, hi));
    }
    for (; i < a.target; ++i) {
        const BYTE* p = s + st[i];
        out[i] = int16_t((p[0] * a.weight[2 * i] + p[1] * a.weight[2 * i + 1] + kQ7Half) >> kToQ7);
    }
}

// Target row from intermediate rows, sixteen pixels per step, taps taken
// in pairs (an odd last tap paired with itself at weight 0).
SVC_SSE2 void RowYSse2(const int16_t* const* rows, const int16_t* w, DWORD taps, DWORD width,
                       BYTE* d) {
    const __m128i half = _mm_set1_epi32(kQ21Half);
    DWORD x = 0;
    for (; x + 16 <= width; x += 16) {
        __m128i acc[4] = {half, half, half, half};
        for (DWORD k = 0; k < taps; k += 2) {
            const bool pairOk = k + 1 < taps;
            const int16_t* ra = rows[k] + x;
            const int16_t* rb = pairOk ? rows[k + 1] + x : ra;
            const int wb = pairOk ? w[k + 1] : 0;
            const __m128i wab = _mm_set1_epi32(int((DWORD(uint16_t(wb)) << 16) | uint16_t(w[k])));
            for (int h = 0; h < 2; ++h) {
                __m128i A = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ra + 8 * h));
                __m128i B = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb + 8 * h));
                acc[2 * h] = _mm_add_epi32(acc[2 * h], _mm_madd_epi16(_mm_unpacklo_epi16(A, B), wab));
                acc[2 * h + 1] = _mm_add_epi32(acc[2 * h + 1], _mm_madd_epi16(_mm_unpackhi_epi16(A, B), wab));
            }
        }
        __m128i lo = _mm_packs_epi32(_mm_srai_epi32(acc[0], kFromQ21), _mm_srai_epi32(acc[1], kFromQ21));
        __m128i hi = _mm_packs_epi32(_mm_srai_epi32(acc[2], kFromQ21), _mm_srai_epi32(acc[3], kFromQ21));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
    }
    RowYPlain(rows, w, taps, width, d, x);
}

// Many vertical taps: each tap's source row is scaled into the one ring row
// and added into the sums at its weight.
template <class ScaleRow>
void RunSummed(Plan* plan, ScaleRow& scaleRow, BYTE* target, DWORD dstStride) {
    const Axis& ay = plan->y;
    const DWORD width = plan->x.target;
    int32_t* sums = plan->sums;
    for (DWORD y = 0; y < ay.target; ++y) {
        for (DWORD x = 0; x < width; ++x) sums[x] = kQ21Half;
        const int16_t* w = ay.weight + size_t(y) * ay.taps;
        for (DWORD k = 0; k < ay.taps; ++k) {
            if (!w[k]) continue;
            scaleRow(ay.start[y] + k, plan->ring);
            for (DWORD x = 0; x < width; ++x) sums[x] += plan->ring[x] * w[k];
        }
        BYTE* d = target + size_t(y) * dstStride;
        for (DWORD x = 0; x < width; ++x) {
            int v = sums[x] >> kFromQ21;
            d[x] = BYTE(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    }
}

bool HaveSse2() {
    static volatile LONG answer = -1;   // constant-initialised; races only repeat the query
    if (answer < 0) answer = IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) ? 1 : 0;
    return answer == 1;
}

}  // namespace

void RunPlan(Plan* plan, const BYTE* source, BYTE* target) {
    const DWORD srcStride = (plan->sourceWidth + 3) & ~3u;
    const DWORD dstStride = (plan->x.target + 3) & ~3u;
    const DWORD rowsIn = plan->sourceHeight;
    // Row r counted from the bottom, as the target's rows are.
    auto sourceRow = [&](DWORD r) {
        return source + size_t(plan->topDown ? rowsIn - 1 - r : r) * srcStride;
    };
    const Axis& ax = plan->x;
    const Axis& ay = plan->y;
    if (ax.taps == 1 && ay.taps == 1 && ax.source == ax.target && ay.source == ay.target) {
        for (DWORD r = 0; r < ay.target; ++r) memcpy(target + size_t(r) * dstStride, sourceRow(r), ax.target);
        return;
    }
    const bool sse2 = HaveSse2();
    auto scaleRow = [&](DWORD r, int16_t* out) {
        if (sse2 && ax.taps == 2)
            RowX2Sse2(ax, sourceRow(r), out);
        else
            RowXPlain(ax, sourceRow(r), out);
    };
    if (plan->sums) {
        RunSummed(plan, scaleRow, target, dstStride);
        return;
    }
    const DWORD ringRows = plan->ringRows;
    DWORD next = 0;   // next source row to scale into the ring
    for (DWORD y = 0; y < ay.target; ++y) {
        const DWORD first = ay.start[y];
        if (next < first) next = first;   // rows a shrink passes over are never scaled
        for (; next < first + ay.taps; ++next)
            scaleRow(next, plan->ring + size_t(next % ringRows) * plan->ringStride);
        for (DWORD k = 0; k < ay.taps; ++k)
            plan->rows[k] = plan->ring + size_t((first + k) % ringRows) * plan->ringStride;
        const int16_t* w = ay.weight + size_t(y) * ay.taps;
        BYTE* d = target + size_t(y) * dstStride;
        if (sse2)
            RowYSse2(plan->rows, w, ay.taps, ax.target, d);
        else
            RowYPlain(plan->rows, w, ay.taps, ax.target, d, 0);
    }
}

}  // namespace svcbase
