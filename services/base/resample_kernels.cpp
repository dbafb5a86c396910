// The resampler's passes, in SSE2 where the processor has it (chosen at run
// time, as the effect modules do; the two-tap row blend also in AVX2) and in
// plain code otherwise.  Every variant gives the same bytes: they do the
// same integer arithmetic.
//
// Enlarging (two taps each way) runs in bands: eight source rows become
// columns of eight 16-bit lanes, each target column is a blend of two such
// columns (one load each, no gather), and the band goes back to rows; then
// each target row is a blend of two of those rows.
#include "resample.h"
#include <immintrin.h>
#include <string.h>

#define SVC_SSE2 __attribute__((target("sse2")))

namespace svcbase {

namespace {

// The processor's best level; asked once.  The library runs no start-up
// code, so the compiler's processor table is filled here.
Level ProcessorLevel() {
    static volatile LONG answer = -1;   // constant-initialised; races only repeat the query
    if (answer < 0) {
        __builtin_cpu_init();
        answer = __builtin_cpu_supports("avx2") ? kAvx2
                 : IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) ? kSse2
                                                                              : kPlain;
    }
    return Level(answer);
}

// The level ZFCTX_TXE_KERNELS names; no cap when it is unset or unknown.
Level EnvironmentCap() {
    char text[16];
    DWORD n = GetEnvironmentVariableA("ZFCTX_TXE_KERNELS", text, sizeof text);
    if (n == 0 || n >= sizeof text) return kAvx2;
    if (lstrcmpiA(text, "scalar") == 0) return kPlain;
    if (lstrcmpiA(text, "sse2") == 0) return kSse2;
    return kAvx2;
}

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

// Two taps across as a blend from the nearer column, the same arithmetic as
// BandX2Sse2 on one row.
void RowXBlendPlain(const Plan& p, const BYTE* s, int16_t* out) {
    for (DWORD i = 0; i < p.x.target; ++i) {
        const int base = s[p.nearer[2 * i]] << kToQ7, other = s[p.nearer[2 * i + 1]] << kToQ7;
        out[i] = int16_t(base + (((other - base) * p.fraction[8 * i]) >> 16));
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

// Two vertical taps as a blend from the nearer row: base + (other - base) x
// f / 65536, f at most 32767 (the farther row weighs at most one half), so
// that the difference and the product fit the 16-bit lanes.
struct Blend {
    const int16_t* base;
    const int16_t* other;
    int f;
};

Blend BlendFor(const int16_t* r0, const int16_t* r1, const int16_t* w) {
    const int w1 = w[1];   // Q14, weight of r1
    if (w1 <= 8192) return Blend{r0, r1, w1 * 4 > 32767 ? 32767 : w1 * 4};
    return Blend{r1, r0, (16384 - w1) * 4};
}

BYTE BlendPixel(const Blend& b, DWORD x) {
    int v = b.base[x] + ((int(b.other[x] - b.base[x]) * b.f) >> 16);
    v = (v + kQ7Half) >> kToQ7;
    return BYTE(v < 0 ? 0 : v > 255 ? 255 : v);
}

void RowY2Plain(const Blend& b, DWORD width, BYTE* d, DWORD from) {
    for (DWORD x = from; x < width; ++x) d[x] = BlendPixel(b, x);
}

#define SVC_SSE2_INLINE __attribute__((target("sse2"), always_inline)) inline

SVC_SSE2_INLINE __m128i BlendEight(const Blend& b, DWORD at, __m128i f, __m128i half) {
    __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(b.base + at));
    __m128i o = _mm_load_si128(reinterpret_cast<const __m128i*>(b.other + at));
    __m128i v = _mm_add_epi16(a, _mm_mulhi_epi16(_mm_sub_epi16(o, a), f));
    return _mm_srai_epi16(_mm_add_epi16(v, half), kToQ7);
}

// The same blend, 32 pixels a step, where the processor has AVX2 (the row
// pass is bound by instructions, not memory).  Same bytes as RowY2Sse2.
__attribute__((target("avx2"), always_inline)) inline __m256i BlendWide(const Blend& b, DWORD at, __m256i f,
                                                                         __m256i half) {
    __m256i a = _mm256_load_si256(reinterpret_cast<const __m256i*>(b.base + at));
    __m256i o = _mm256_load_si256(reinterpret_cast<const __m256i*>(b.other + at));
    __m256i v = _mm256_add_epi16(a, _mm256_mulhi_epi16(_mm256_sub_epi16(o, a), f));
    return _mm256_srai_epi16(_mm256_add_epi16(v, half), kToQ7);
}

__attribute__((target("avx2"))) DWORD RowY2Avx2(const Blend& b, DWORD width, BYTE* d) {
    const __m256i f = _mm256_set1_epi16(int16_t(b.f)), half = _mm256_set1_epi16(kQ7Half);
    DWORD x = 0;
    for (; x + 32 <= width; x += 32) {
        // packus works within 128-bit lanes: put the quarters back in order.
        __m256i packed = _mm256_packus_epi16(BlendWide(b, x, f, half), BlendWide(b, x + 16, f, half));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    return x;
}

SVC_SSE2 void RowY2Sse2(const Blend& b, DWORD width, BYTE* d, bool avx2) {
    const __m128i f = _mm_set1_epi16(int16_t(b.f)), half = _mm_set1_epi16(kQ7Half);
    DWORD x = avx2 ? RowY2Avx2(b, width, d) : 0;
    for (; x + 16 <= width; x += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                         _mm_packus_epi16(BlendEight(b, x, f, half), BlendEight(b, x + 8, f, half)));
    RowY2Plain(b, width, d, x);
}

// Eight source rows into columns: columns[j] holds sample j of each row,
// widened to 16 bits as Q7 (an 8 x 8 byte transpose per eight columns).
SVC_SSE2 void RowsToColumns(const BYTE* const* rows, DWORD n, __m128i* columns) {
    const __m128i zero = _mm_setzero_si128();
    DWORD j = 0;
#define SVC_LOAD8(k) _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[k] + j))
    for (; j + 8 <= n; j += 8) {
        __m128i t0 = _mm_unpacklo_epi8(SVC_LOAD8(0), SVC_LOAD8(1));
        __m128i t1 = _mm_unpacklo_epi8(SVC_LOAD8(2), SVC_LOAD8(3));
        __m128i t2 = _mm_unpacklo_epi8(SVC_LOAD8(4), SVC_LOAD8(5));
        __m128i t3 = _mm_unpacklo_epi8(SVC_LOAD8(6), SVC_LOAD8(7));
        __m128i u0 = _mm_unpacklo_epi16(t0, t1), u1 = _mm_unpackhi_epi16(t0, t1);
        __m128i u2 = _mm_unpacklo_epi16(t2, t3), u3 = _mm_unpackhi_epi16(t2, t3);
        const __m128i v[4] = {_mm_unpacklo_epi32(u0, u2), _mm_unpackhi_epi32(u0, u2),
                              _mm_unpacklo_epi32(u1, u3), _mm_unpackhi_epi32(u1, u3)};
        for (int c = 0; c < 4; ++c) {
            columns[j + 2 * c] = _mm_slli_epi16(_mm_unpacklo_epi8(v[c], zero), kToQ7);
            columns[j + 2 * c + 1] = _mm_slli_epi16(_mm_unpackhi_epi8(v[c], zero), kToQ7);
        }
    }
#undef SVC_LOAD8
    for (; j < n; ++j)
        columns[j] = _mm_slli_epi16(_mm_setr_epi16(rows[0][j], rows[1][j], rows[2][j], rows[3][j], rows[4][j],
                                                   rows[5][j], rows[6][j], rows[7][j]),
                                    kToQ7);
}

// Columns back into eight rows of 16-bit samples (an 8 x 8 transpose of
// 16-bit lanes per eight columns).
SVC_SSE2 void ColumnsToRows(const __m128i* c, DWORD m, int16_t* const* rows) {
    DWORD x = 0;
    for (; x + 8 <= m; x += 8, c += 8) {
        __m128i a0 = _mm_unpacklo_epi16(c[0], c[1]), a1 = _mm_unpackhi_epi16(c[0], c[1]);
        __m128i a2 = _mm_unpacklo_epi16(c[2], c[3]), a3 = _mm_unpackhi_epi16(c[2], c[3]);
        __m128i a4 = _mm_unpacklo_epi16(c[4], c[5]), a5 = _mm_unpackhi_epi16(c[4], c[5]);
        __m128i a6 = _mm_unpacklo_epi16(c[6], c[7]), a7 = _mm_unpackhi_epi16(c[6], c[7]);
        __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
        __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
        __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
        __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
        const __m128i r[8] = {_mm_unpacklo_epi64(b0, b4), _mm_unpackhi_epi64(b0, b4),
                              _mm_unpacklo_epi64(b1, b5), _mm_unpackhi_epi64(b1, b5),
                              _mm_unpacklo_epi64(b2, b6), _mm_unpackhi_epi64(b2, b6),
                              _mm_unpacklo_epi64(b3, b7), _mm_unpackhi_epi64(b3, b7)};
        for (int k = 0; k < 8; ++k) _mm_store_si128(reinterpret_cast<__m128i*>(rows[k] + x), r[k]);
    }
    for (; x < m; ++x, ++c) {
        int16_t lanes[8];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), *c);
        for (int k = 0; k < 8; ++k) rows[k][x] = lanes[k];
    }
}

// Eight rows scaled across at once: each target column is a blend of two
// source columns, all eight rows in one register, with no gather.
SVC_SSE2 void BandX2Sse2(const Plan& p, const BYTE* const* in, int16_t* const* out) {
    const Axis& a = p.x;
    __m128i* columns = reinterpret_cast<__m128i*>(p.columns);
    __m128i* band = reinterpret_cast<__m128i*>(p.band);
    const __m128i* fraction = reinterpret_cast<const __m128i*>(p.fraction);
    const DWORD* nearer = p.nearer;
    RowsToColumns(in, a.source, columns);
    for (DWORD i = 0; i < a.target; ++i) {
        const __m128i base = columns[nearer[2 * i]], other = columns[nearer[2 * i + 1]];
        band[i] = _mm_add_epi16(base, _mm_mulhi_epi16(_mm_sub_epi16(other, base), fraction[i]));
    }
    ColumnsToRows(band, a.target, out);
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

}  // namespace

// One tap across at the same width: the samples widened to Q7.
static SVC_SSE2 void RowX1Sse2(const BYTE* s, DWORD n, int16_t* out) {
    const __m128i zero = _mm_setzero_si128();
    DWORD i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_slli_epi16(_mm_unpacklo_epi8(v, zero), kToQ7));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_slli_epi16(_mm_unpackhi_epi8(v, zero), kToQ7));
    }
    for (; i < n; ++i) out[i] = int16_t(s[i] << kToQ7);
}

Level KernelLevel() {
    const Level best = ProcessorLevel(), cap = EnvironmentCap();
    return cap < best ? cap : best;
}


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
    const bool sse2 = plan->level >= kSse2;
    const bool sameWidth = ax.taps == 1 && ax.source == ax.target;
    auto scaleRow = [&](DWORD r, int16_t* out) {
        if (sse2 && sameWidth)
            RowX1Sse2(sourceRow(r), ax.target, out);
        else if (plan->nearer)   // not banded: below SSE2
            RowXBlendPlain(*plan, sourceRow(r), out);
        else if (sse2 && ax.taps == 2)
            RowX2Sse2(ax, sourceRow(r), out);
        else
            RowXPlain(ax, sourceRow(r), out);
    };
    if (plan->sums) {
        RunSummed(plan, scaleRow, target, dstStride);
        return;
    }
    const DWORD ringRows = plan->ringRows;
    auto ringRow = [&](DWORD r) { return plan->ring + size_t(r % ringRows) * plan->ringStride; };
    DWORD next = 0;   // next source row to scale into the ring
    for (DWORD y = 0; y < ay.target; ++y) {
        const DWORD first = ay.start[y];
        if (plan->banded) {
            // Whole bands of eight rows; a last band past the source's end
            // repeats its last row into the ring rows nothing reads.
            for (; next < first + ay.taps; next += kBandRows) {
                const BYTE* in[kBandRows];
                int16_t* out[kBandRows];
                for (DWORD k = 0; k < kBandRows; ++k) {
                    in[k] = sourceRow(next + k < rowsIn ? next + k : rowsIn - 1);
                    out[k] = ringRow(next + k);
                }
                BandX2Sse2(*plan, in, out);
            }
        } else {
            if (next < first) next = first;   // rows a shrink passes over are never scaled
            for (; next < first + ay.taps; ++next) scaleRow(next, ringRow(next));
        }
        const int16_t* w = ay.weight + size_t(y) * ay.taps;
        BYTE* d = target + size_t(y) * dstStride;
        if (ay.taps <= 2) {   // one tap is a blend with nothing of the other row
            const Blend b = ay.taps == 2 ? BlendFor(ringRow(first), ringRow(first + 1), w)
                                         : Blend{ringRow(first), ringRow(first), 0};
            if (sse2)
                RowY2Sse2(b, ax.target, d, plan->level >= kAvx2);
            else
                RowY2Plain(b, ax.target, d, 0);
            continue;
        }
        for (DWORD k = 0; k < ay.taps; ++k) plan->rows[k] = ringRow(first + k);
        if (sse2)
            RowYSse2(plan->rows, w, ay.taps, ax.target, d);
        else
            RowYPlain(plan->rows, w, ay.taps, ax.target, d, 0);
    }
}

}  // namespace svcbase
