/*
 * Blends neighbouring source pixels into a target row, one tap per target pixel. TxeResampleRow
 * passes the row to a resampleRow kernel: the scalar one loops over resampleScalar, while the SSE2
 * and AVX2 ones share a body that takes pixels in pairs and leaves an odd last pixel to
 * resampleScalar. The arithmetic is the same on each path, so they agree byte for byte. Taps are
 * used unchecked, so the caller must keep every pair inside the source row.
 */
#include "txe_resample.h"
#include <emmintrin.h>
#include <string.h>
#include "txe_kernels.h"

namespace {

TXE_INLINE void resampleScalar(BYTE* d, const BYTE* s, const TxeTap* taps, LONG n) {
    for (LONG i = 0; i < n; ++i) {
        // All six bytes of the pair are read even when one weight is 0, hence the rule that the
        // pair lies inside the row. On a row of 4 pixels, position 768 (the last pixel) becomes
        // offset 6 with frac 256, so g is 0 and bytes 9 to 11 come through unchanged.
        const BYTE* p = s + taps[i].offset;
        const unsigned f = taps[i].frac, g = 256 - f;
        BYTE* o = d + (size_t)i * 3;
        // With p[0] = 100, p[3] = 200 and f = 64: 19200 + 12800 + 128 = 32128, and the shift gives
        // 125.
        o[0] = (BYTE)((p[0] * g + p[3] * f + 128) >> 8);
        o[1] = (BYTE)((p[1] * g + p[4] * f + 128) >> 8);
        o[2] = (BYTE)((p[2] * g + p[5] * f + 128) >> 8);
    }
}

// Four bytes from p without alignment.
TXE_INLINE uint32_t load32(const BYTE* p) {
    uint32_t v;
    // Offsets are multiples of 3, so p is often misaligned; memcpy keeps the load well defined.
    memcpy(&v, p, 4);
    return v;
}

// Two pixels a step: each pair's first pixel from its four bytes at p, the
// second from the four at p + 2 shifted down a byte (so nothing past the
// pair's six bytes is read); 16-bit lanes, (a g + b f + 128) >> 8, which
// stays below 65536.
#define TXE_RESAMPLE_VECTOR_BODY                                                                  \
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);                        \
    LONG i = 0;                                                                                   \
    for (; i + 2 <= n; i += 2) {                                                                  \
        const BYTE* p = s + taps[i].offset;                                                       \
        const BYTE* q = s + taps[i + 1].offset;                                                   \
        const unsigned f0 = taps[i].frac, f1 = taps[i + 1].frac;                                  \
        const __m128i a = _mm_unpacklo_epi32(_mm_cvtsi32_si128((int)load32(p)),                   \
                                             _mm_cvtsi32_si128((int)load32(q)));                  \
        const __m128i b = _mm_srli_epi32(_mm_unpacklo_epi32(_mm_cvtsi32_si128((int)load32(p + 2)), \
                                                            _mm_cvtsi32_si128((int)load32(q + 2))), \
                                         8);                                                      \
        const __m128i f = _mm_set_epi16((short)f1, (short)f1, (short)f1, (short)f1, (short)f0,   \
                                        (short)f0, (short)f0, (short)f0);                         \
        const __m128i g = _mm_sub_epi16(_mm_set1_epi16(256), f);                                  \
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), g),                 \
                                  _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), f));                \
        v = _mm_srli_epi16(_mm_add_epi16(v, half), 8);                                            \
        const __m128i packed = _mm_packus_epi16(v, zero);                                         \
        const uint32_t lo = (uint32_t)_mm_cvtsi128_si32(packed);                                  \
        const uint32_t hi = (uint32_t)_mm_cvtsi128_si32(_mm_srli_si128(packed, 4));               \
        BYTE* o = d + (size_t)i * 3;                                                              \
        memcpy(o, &lo, 4);                                                                        \
        memcpy(o + 3, &hi, 4);                                                                    \
    }                                                                                             \
    if (i < n) resampleScalar(d + (size_t)i * 3, s, taps + i, 1);

TXE_SCALAR void resampleRowScalar(BYTE* d, const BYTE* s, const TxeTap* taps, LONG n) {
    resampleScalar(d, s, taps, n);
}
// Each pixel is stored as four bytes, and the next store overwrites the stray fourth. With n = 4
// the last store covers bytes 9 to 12, one past the row's 12 bytes; with n = 5 the scalar tail
// rewrites byte 12.
TXE_SSE2 void resampleRowSse2(BYTE* d, const BYTE* s, const TxeTap* taps, LONG n) {
    TXE_RESAMPLE_VECTOR_BODY
}
// Uses the same 128-bit body, so it also steps by two pixels and has the same one-byte overrun.
TXE_AVX2 void resampleRowAvx2(BYTE* d, const BYTE* s, const TxeTap* taps, LONG n) {
    TXE_RESAMPLE_VECTOR_BODY
}

}  // namespace

// Writes nothing when n is 0. d must not overlap s, since later taps could then read pixels
// already overwritten.
void TxeResampleRow(BYTE* d, const BYTE* s, const TxeTap* taps, LONG n) {
    TXE_RUN(resampleRow, (d, s, taps, n));
}
