// Blur dissolve: the picture blurs as the first clip dissolves into the
// second, most at the middle, and sharpens again as the second settles.
//
// The parameters are the table below (kParams); the radius is stored as
// pixels, 0 giving 24, or as a share of the frame's width (mostRadius).
// The mode "ahead" (xfade's hblur) has a window of its own (blurAhead).
// The dissolve is blurred with a box of radius round(radius x (1 - |2p - 1|)),
// zero at both ends, so progress 0 and 1 are the sources exactly.  Pixels
// beyond the frame's edge repeat the edge.  A tile reads source pixels up to
// the radius beyond it; rendering in place over a source keeps the rows it
// still needs, so one tile in place is exact.  Without memory for its rows
// the module renders the plain dissolve.
#include <emmintrin.h>
#include <string.h>
#include "txe_kernels.h"
#include "txe_edge.h"
#include "txe_fork.h"
#include "txe_module.h"
#include "txe_params.h"
#include "txe_scratch.h"

namespace {

const TxeDescription kBlur = {
    .group = "Dissolves",
    .title = "Blur Dissolve",
    .description = "The picture blurs as the first clip dissolves into the second, then sharpens; both ways or horizontally.",
    .nTEType = TXE_TYPE_DISSOLVE,
};

constexpr LONG kDefaultRadius = 24, kMostRadius = 200;

LONG clampTo(LONG v, LONG lo, LONG hi) { return v < lo ? lo : v > hi ? hi : v; }

// The mean of a box of `count` bytes from their sum: sum x inverse / 2^22,
// rounded, with inverse = 2^22 / count (the sum is at most 255 count, so the
// product stays below 2^31).
constexpr uint32_t kMeanShift = 22;
struct Mean {
    uint32_t inverse;
    explicit Mean(LONG count)
        : inverse((uint32_t)((((uint32_t)1 << kMeanShift) + count / 2) / count)) {}
    BYTE of(uint32_t sum) const { return meanOf(sum, inverse); }
    static TXE_INLINE BYTE meanOf(uint32_t sum, uint32_t inverse) {
        const uint32_t v = (sum * inverse + ((uint32_t)1 << (kMeanShift - 1))) >> kMeanShift;
        return (BYTE)(v > 255 ? 255 : v);
    }
};

// The rows and sums of one tile's blur, carved from the module's buffer.
struct BlurWork {
    LONG radius, n;       // n: tile width in pixels
    size_t rowBytes;      // a ring row, n pixels rounded up to 16 bytes
    BYTE* mixed;          // one dissolved row, n + 2 radius pixels
    uint32_t* prefix;     // its running sums per channel, 3 (n + 2 radius + 1)
    BYTE* ring;           // 2 radius + 1 horizontally blurred rows of n pixels
    BYTE* fresh;          // the row entering the ring, n pixels
    uint32_t* sums;       // column sums of the ring, 3 n
    // across: the horizontal blur only, which needs no ring.
    bool make(LONG r, LONG width, bool across) {
        radius = r;
        n = width;
        rowBytes = ((size_t)n * 3 + 15) & ~(size_t)15;
        // One spare 16-byte block: the vector running sums read a pixel as
        // four bytes and write it as four 16-bit sums.
        const size_t mixedBytes = (((size_t)(n + 2 * r) * 3 + 15) & ~(size_t)15) + 16;
        const size_t prefixBytes = (((size_t)(n + 2 * r + 1) * 3 * sizeof(uint32_t) + 15) & ~(size_t)15) + 16;
        const size_t ringBytes = across ? 0 : (size_t)(2 * r + 2) * rowBytes;
        BYTE* block = TxeScratch(mixedBytes + prefixBytes + ringBytes +
                                 (across ? 0 : (size_t)n * 3 * sizeof(uint32_t)));
        if (!block) return false;
        mixed = block;
        prefix = reinterpret_cast<uint32_t*>(block + mixedBytes);
        ring = block + mixedBytes + prefixBytes;
        fresh = across ? nullptr : ring + (size_t)(2 * r + 1) * rowBytes;
        sums = across ? nullptr : reinterpret_cast<uint32_t*>(block + mixedBytes + prefixBytes + ringBytes);
        return true;
    }
    BYTE* slot(LONG j) const { return ring + (size_t)(j % (2 * radius + 1)) * rowBytes; }
};

// d[i] = the mean of the box whose sum is prefix[i + span] - prefix[i].
TXE_INLINE void boxMeans(BYTE* d, const uint32_t* prefix, size_t n, size_t span, uint32_t inverse) {
    for (size_t i = 0; i < n; ++i) d[i] = Mean::meanOf(prefix[i + span] - prefix[i], inverse);
}
TXE_KERNEL(boxMeans, (BYTE* d, const uint32_t* prefix, size_t n, size_t span, uint32_t inverse),
           (d, prefix, n, span, inverse))

// Windows of at most this many pixels sum to less than 65536 per channel,
// so running sums kept modulo 65536 still give exact window sums.
constexpr LONG kMostNarrowCount = 257;

// Four bytes from p without alignment.
TXE_INLINE uint32_t load32(const BYTE* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

// The vector levels' horizontal blur for windows of at most 257 pixels, in
// 16-bit lanes.  Running sums: the three channel sums of a pixel are one
// register's low lanes, so the chain is one addition a pixel rather than
// three loads and stores; each pixel's sums are stored as four lanes, the
// fourth overwritten by the next pixel (p has one spare lane).
#define BLUR_PREFIX16_BODY                                                        \
    const __m128i zero = _mm_setzero_si128();                                     \
    __m128i acc = zero;                                                           \
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), acc);                         \
    for (size_t x = 0; x < pixels; ++x) {                                         \
        const __m128i px = _mm_cvtsi32_si128((int)load32(m + 3 * x));             \
        acc = _mm_add_epi16(acc, _mm_unpacklo_epi8(px, zero));                    \
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 3 * x + 3), acc);         \
    }

// The means: with inverse = high 2^16 + low, (sum inverse + 2^21) >> 22 is
// (sum high + (sum low >> 16) + 32) >> 6 for every sum up to 255 x 257 (the
// bits dropped never carry; checked exhaustively), and every term stays
// below 2^15, so the scalar level's rounding is kept byte for byte.
#define BLUR_MEANS16_BODY                                                         \
    const __m128i high = _mm_set1_epi16((short)(inverse >> 16));                  \
    const __m128i low = _mm_set1_epi16((short)(uint16_t)inverse);                 \
    const __m128i half = _mm_set1_epi16(32);                                      \
    size_t i = 0;                                                                 \
    for (; i + 16 <= n; i += 16) {                                                \
        const __m128i* a = reinterpret_cast<const __m128i*>(p + i);               \
        const __m128i* b = reinterpret_cast<const __m128i*>(p + i + span);        \
        const __m128i s0 = _mm_sub_epi16(_mm_loadu_si128(b), _mm_loadu_si128(a)); \
        const __m128i s1 = _mm_sub_epi16(_mm_loadu_si128(b + 1), _mm_loadu_si128(a + 1)); \
        const __m128i m0 = _mm_srli_epi16(                                        \
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s0, high), _mm_mulhi_epu16(s0, low)), half), 6); \
        const __m128i m1 = _mm_srli_epi16(                                        \
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s1, high), _mm_mulhi_epu16(s1, low)), half), 6); \
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(m0, m1)); \
    }                                                                             \
    for (; i < n; ++i) d[i] = Mean::meanOf((uint16_t)(p[i + span] - p[i]), inverse);

// The 16-bit kernels exist at the vector levels only; the scalar level is
// the reference in 32-bit sums.
bool narrowSums(LONG r) { return TxeKernels() != kTxeScalar && 2 * r + 1 <= kMostNarrowCount; }
#define BLUR_RUN16(name, args)                      \
    do {                                            \
        if (TxeKernels() == kTxeAvx2) name##Avx2 args; \
        else name##Sse2 args;                       \
    } while (0)

TXE_SSE2 void prefix16Sse2(uint16_t* p, const BYTE* m, size_t pixels) { BLUR_PREFIX16_BODY }
TXE_AVX2 void prefix16Avx2(uint16_t* p, const BYTE* m, size_t pixels) { BLUR_PREFIX16_BODY }
TXE_SSE2 void means16Sse2(BYTE* d, const uint16_t* p, size_t n, size_t span, uint32_t inverse) {
    BLUR_MEANS16_BODY
}
TXE_AVX2 void means16Avx2(BYTE* d, const uint16_t* p, size_t n, size_t span, uint32_t inverse) {
    BLUR_MEANS16_BODY
}

// The running sums of `pixels` pixels of m in 32 bits, per channel, into
// p[3 .. 3 pixels + 2] (p[0..2] = 0).  The scalar level keeps three chains;
// the vector levels keep the three sums in one register's lanes (one
// addition a pixel), storing four lanes a pixel as prefix16 does (p and m
// have a spare block).
TXE_SCALAR void prefix32Scalar(uint32_t* p, const BYTE* m, size_t pixels) {
    uint32_t s0 = 0, s1 = 0, s2 = 0;   // in registers: no wait on the last store
    p[0] = p[1] = p[2] = 0;
    for (size_t x = 0; x < pixels; ++x) {
        const BYTE* m3 = m + 3 * x;
        p[3 * x + 3] = s0 += m3[0];
        p[3 * x + 4] = s1 += m3[1];
        p[3 * x + 5] = s2 += m3[2];
    }
}
#define BLUR_PREFIX32_BODY                                                        \
    const __m128i zero = _mm_setzero_si128();                                     \
    __m128i acc = zero;                                                           \
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), acc);                         \
    for (size_t x = 0; x < pixels; ++x) {                                         \
        const __m128i px = _mm_cvtsi32_si128((int)load32(m + 3 * x));             \
        acc = _mm_add_epi32(acc, _mm_unpacklo_epi16(_mm_unpacklo_epi8(px, zero), zero)); \
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 3 * x + 3), acc);         \
    }
TXE_SSE2 void prefix32Sse2(uint32_t* p, const BYTE* m, size_t pixels) { BLUR_PREFIX32_BODY }
TXE_AVX2 void prefix32Avx2(uint32_t* p, const BYTE* m, size_t pixels) { BLUR_PREFIX32_BODY }
void prefix32(uint32_t* p, const BYTE* m, size_t pixels) {
    switch (TxeKernels()) {
    case kTxeAvx2: prefix32Avx2(p, m, pixels); break;
    case kTxeSse2: prefix32Sse2(p, m, pixels); break;
    default: prefix32Scalar(p, m, pixels); break;
    }
}

// The box means of b.mixed into `row`: the scalar reference in 32-bit sums,
// the vector levels in 16-bit ones where the window allows.
void boxRow(const BlurWork& b, BYTE* row) {
    const LONG r = b.radius;
    const size_t pixels = (size_t)(b.n + 2 * r), n = (size_t)b.n * 3, span = (size_t)(2 * r + 1) * 3;
    const uint32_t inverse = Mean(2 * r + 1).inverse;
    if (narrowSums(r)) {
        uint16_t* p = reinterpret_cast<uint16_t*>(b.prefix);
        BLUR_RUN16(prefix16, (p, b.mixed, pixels));
        BLUR_RUN16(means16, (row, p, n, span, inverse));
        return;
    }
    // Running sums, then each box as the difference of two of them.
    prefix32(b.prefix, b.mixed, pixels);
    TXE_RUN(boxMeans, (row, b.prefix, n, span, inverse));
}

// Row y of the dissolve, columns x0 - r .. x1 + r clamped to the frame, into
// b.mixed, then the horizontal box mean of it for columns x0 .. x1 into `row`.
void blurRow(const TxeTile& t, LONG y, unsigned w, const BlurWork& b, BYTE* row) {
    const LONG r = b.radius, lo = clampTo(t.x0 - r, 0, t.frameWidth), hi = clampTo(t.x1 + r, 0, t.frameWidth);
    BYTE* m = b.mixed + (size_t)(lo - (t.x0 - r)) * 3;
    TxeBlendBytes(m, t.src1.pixel(lo, y), t.src2.pixel(lo, y), (size_t)(hi - lo) * 3, w);
    // Columns beyond the frame repeat its edge pixels.
    for (LONG x = t.x0 - r; x < lo; ++x)
        for (int c = 0; c < 3; ++c) b.mixed[(x - (t.x0 - r)) * 3 + c] = m[c];
    for (LONG x = hi; x < t.x1 + r; ++x)
        for (int c = 0; c < 3; ++c) b.mixed[(x - (t.x0 - r)) * 3 + c] = b.mixed[(hi - 1 - (t.x0 - r)) * 3 + c];
    boxRow(b, row);
}

TXE_INLINE void addRow(uint32_t* sums, const BYTE* row, size_t n) {
    for (size_t i = 0; i < n; ++i) sums[i] += row[i];
}
TXE_INLINE void meanRow(BYTE* d, const uint32_t* sums, size_t n, uint32_t inverse) {
    for (size_t i = 0; i < n; ++i) d[i] = Mean::meanOf(sums[i], inverse);
}
// One pass for a step of the ring: the means of the present sums into d,
// then the held row out of the sums and the fresh one in, in its place
// (three passes over the sums cost twice as much).
TXE_INLINE void stepRow(BYTE* d, uint32_t* sums, BYTE* held, const BYTE* fresh, size_t n, uint32_t inverse) {
    for (size_t i = 0; i < n; ++i) {
        d[i] = Mean::meanOf(sums[i], inverse);
        sums[i] += (uint32_t)fresh[i] - held[i];
        held[i] = fresh[i];
    }
}
TXE_KERNEL(addRow, (uint32_t* sums, const BYTE* row, size_t n), (sums, row, n))
TXE_KERNEL(meanRow, (BYTE* d, const uint32_t* sums, size_t n, uint32_t inverse), (d, sums, n, inverse))
TXE_KERNEL(stepRow, (BYTE* d, uint32_t* sums, BYTE* held, const BYTE* fresh, size_t n, uint32_t inverse),
           (d, sums, held, fresh, n, inverse))

// The column sums of at most 257 rows stay below 65536: the vector levels
// keep them in 16-bit lanes (half the bytes a step moves) and take the
// means as the horizontal pass does.
TXE_INLINE void addRow16(uint16_t* sums, const BYTE* row, size_t n) {
    for (size_t i = 0; i < n; ++i) sums[i] = (uint16_t)(sums[i] + row[i]);
}
TXE_INLINE void meanRow16(BYTE* d, const uint16_t* sums, size_t n, uint32_t inverse) {
    for (size_t i = 0; i < n; ++i) d[i] = Mean::meanOf(sums[i], inverse);
}
// The means of the 16-bit sums into d, then row `in` into the sums and row
// `out` out of them; KEEP stores the fresh row where the ring holds it (the
// step) or nothing (the slide over rows the bands share).
#define BLUR_SUMS16_BODY(out, in, KEEP_VECTOR, KEEP_ONE)                          \
    const __m128i zero = _mm_setzero_si128();                                     \
    const __m128i high = _mm_set1_epi16((short)(inverse >> 16));                  \
    const __m128i low = _mm_set1_epi16((short)(uint16_t)inverse);                 \
    const __m128i half = _mm_set1_epi16(32);                                      \
    size_t i = 0;                                                                 \
    for (; i + 16 <= n; i += 16) {                                                \
        __m128i* s = reinterpret_cast<__m128i*>(sums + i);                        \
        const __m128i s0 = _mm_loadu_si128(s), s1 = _mm_loadu_si128(s + 1);       \
        const __m128i m0 = _mm_srli_epi16(                                        \
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s0, high), _mm_mulhi_epu16(s0, low)), half), 6); \
        const __m128i m1 = _mm_srli_epi16(                                        \
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s1, high), _mm_mulhi_epu16(s1, low)), half), 6); \
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(m0, m1)); \
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)); \
        const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i)); \
        _mm_storeu_si128(s, _mm_sub_epi16(_mm_add_epi16(s0, _mm_unpacklo_epi8(f, zero)), \
                                          _mm_unpacklo_epi8(h, zero)));           \
        _mm_storeu_si128(s + 1, _mm_sub_epi16(_mm_add_epi16(s1, _mm_unpackhi_epi8(f, zero)), \
                                              _mm_unpackhi_epi8(h, zero)));       \
        KEEP_VECTOR;                                                              \
    }                                                                             \
    for (; i < n; ++i) {                                                          \
        d[i] = Mean::meanOf(sums[i], inverse);                                    \
        sums[i] = (uint16_t)(sums[i] + in[i] - out[i]);                           \
        KEEP_ONE;                                                                 \
    }
#define BLUR_STEP16_BODY \
    BLUR_SUMS16_BODY(held, fresh, _mm_storeu_si128(reinterpret_cast<__m128i*>(held + i), f), held[i] = fresh[i])

TXE_SSE2 void addRow16Sse2(uint16_t* sums, const BYTE* row, size_t n) { addRow16(sums, row, n); }
TXE_AVX2 void addRow16Avx2(uint16_t* sums, const BYTE* row, size_t n) { addRow16(sums, row, n); }
TXE_SSE2 void meanRow16Sse2(BYTE* d, const uint16_t* sums, size_t n, uint32_t inverse) {
    meanRow16(d, sums, n, inverse);
}
TXE_AVX2 void meanRow16Avx2(BYTE* d, const uint16_t* sums, size_t n, uint32_t inverse) {
    meanRow16(d, sums, n, inverse);
}
TXE_SSE2 void stepRow16Sse2(BYTE* d, uint16_t* sums, BYTE* held, const BYTE* fresh, size_t n, uint32_t inverse) {
    BLUR_STEP16_BODY
}
TXE_AVX2 void stepRow16Avx2(BYTE* d, uint16_t* sums, BYTE* held, const BYTE* fresh, size_t n, uint32_t inverse) {
    BLUR_STEP16_BODY
}

// The vertical pass over rows shared by the bands: as stepRow, but the row
// leaving the window stays as it is (other bands still read it).
TXE_INLINE void slideRow(BYTE* d, uint32_t* sums, const BYTE* out, const BYTE* in, size_t n, uint32_t inverse) {
    for (size_t i = 0; i < n; ++i) {
        d[i] = Mean::meanOf(sums[i], inverse);
        sums[i] += (uint32_t)in[i] - out[i];
    }
}
TXE_KERNEL(slideRow, (BYTE* d, uint32_t* sums, const BYTE* out, const BYTE* in, size_t n, uint32_t inverse),
           (d, sums, out, in, n, inverse))
#define BLUR_SLIDE16_BODY BLUR_SUMS16_BODY(out, in, (void)0, (void)0)
TXE_SSE2 void slideRow16Sse2(BYTE* d, uint16_t* sums, const BYTE* out, const BYTE* in, size_t n, uint32_t inverse) {
    BLUR_SLIDE16_BODY
}
TXE_AVX2 void slideRow16Avx2(BYTE* d, uint16_t* sums, const BYTE* out, const BYTE* in, size_t n, uint32_t inverse) {
    BLUR_SLIDE16_BODY
}

// Both directions: a ring of the horizontally blurred rows y - r .. y + r
// (clamped to the frame) and their column sums.  Row y + r + 1 is read from
// the sources before target row y + 1 is written, and rows below the tile's
// first are read before any of the tile is, so a target that is a source
// loses nothing the tile still needs.
void blurBoth(const TxeTile& t, unsigned w, BlurWork& b) {
    const LONG r = b.radius, top = t.frameHeight - 1;
    const size_t bytes = (size_t)b.n * 3;
    const bool narrow = narrowSums(r);
    uint16_t* sums16 = reinterpret_cast<uint16_t*>(b.sums);
    for (size_t i = 0; i < bytes; ++i) {
        if (narrow) sums16[i] = 0;
        else b.sums[i] = 0;
    }
    // Slot j of the ring serves row t.y0 - r + j (modulo the ring).
    for (LONG j = 0; j <= 2 * r; ++j) {
        BYTE* row = b.slot(j);
        blurRow(t, clampTo(t.y0 - r + j, 0, top), w, b, row);
        if (narrow) BLUR_RUN16(addRow16, (sums16, row, bytes));
        else TXE_RUN(addRow, (b.sums, row, bytes));
    }
    const uint32_t inverse = Mean(2 * r + 1).inverse;
    for (LONG y = t.y0; y + 1 < t.y1; ++y) {
        // Row y + r + 1 is read before target row y is written (a target
        // that is a source still holds it), and takes the slot of row y - r.
        blurRow(t, clampTo(y + r + 1, 0, top), w, b, b.fresh);
        BYTE* d = t.target.pixel(t.x0, y);
        if (narrow) BLUR_RUN16(stepRow16, (d, sums16, b.slot(y - t.y0), b.fresh, bytes, inverse));
        else TXE_RUN(stepRow, (d, b.sums, b.slot(y - t.y0), b.fresh, bytes, inverse));
    }
    BYTE* last = t.target.pixel(t.x0, t.y1 - 1);
    if (narrow) BLUR_RUN16(meanRow16, (last, sums16, bytes, inverse));
    else TXE_RUN(meanRow, (last, b.sums, bytes, inverse));
}

// Both directions on several threads: the horizontally blurred rows the
// tile needs are made once, in bands, into a buffer the call shares, and
// then the bands of the target take the column sums of their windows from
// it, so no band makes the rows its neighbour makes too (a band of a few
// dozen rows would otherwise make 2 r more of them).  The sums are those of
// the ring, so the bytes are the same.  Never with a target that is a
// source: the rows are read after other bands have written theirs.
struct SharedRows {
    const TxeTile* tile;
    unsigned w;
    LONG radius, first;   // first: the frame row held in rows[0]
    BYTE* rows;
    size_t rowBytes;
    bool failed[kTxeMaxThreads];
    const BYTE* row(LONG y) const {
        const LONG top = tile->frameHeight - 1;
        return rows + (size_t)(clampTo(y, 0, top) - first) * rowBytes;
    }
};

void sharedAcross(const TxeTile& band, const void* context) {
    const SharedRows& s = *static_cast<const SharedRows*>(context);
    BlurWork b;
    if (!b.make(s.radius, s.tile->x1 - s.tile->x0, true)) {
        const_cast<SharedRows&>(s).failed[TxeSlot()] = true;
        return;
    }
    for (LONG y = band.y0; y < band.y1; ++y)
        blurRow(*s.tile, y, s.w, b, s.rows + (size_t)(y - s.first) * s.rowBytes);
}

void sharedDown(const TxeTile& band, const void* context) {
    const SharedRows& s = *static_cast<const SharedRows*>(context);
    const LONG r = s.radius;
    const size_t bytes = (size_t)(band.x1 - band.x0) * 3;
    const bool narrow = narrowSums(r);
    const uint32_t inverse = Mean(2 * r + 1).inverse;
    BYTE* block = TxeScratch(bytes * sizeof(uint32_t));
    if (!block) {
        // Without room for the sums, every row from its window.
        for (LONG y = band.y0; y < band.y1; ++y) {
            BYTE* d = band.target.pixel(band.x0, y);
            for (size_t i = 0; i < bytes; ++i) {
                uint32_t sum = 0;
                for (LONG k = -r; k <= r; ++k) sum += s.row(y + k)[i];
                d[i] = Mean::meanOf(sum, inverse);
            }
        }
        return;
    }
    uint32_t* sums = reinterpret_cast<uint32_t*>(block);
    uint16_t* sums16 = reinterpret_cast<uint16_t*>(block);
    memset(block, 0, bytes * (narrow ? sizeof(uint16_t) : sizeof(uint32_t)));
    for (LONG k = -r; k <= r; ++k) {
        if (narrow) BLUR_RUN16(addRow16, (sums16, s.row(band.y0 + k), bytes));
        else TXE_RUN(addRow, (sums, s.row(band.y0 + k), bytes));
    }
    for (LONG y = band.y0; y + 1 < band.y1; ++y) {
        BYTE* d = band.target.pixel(band.x0, y);
        const BYTE *out = s.row(y - r), *in = s.row(y + r + 1);
        if (narrow) BLUR_RUN16(slideRow16, (d, sums16, out, in, bytes, inverse));
        else TXE_RUN(slideRow, (d, sums, out, in, bytes, inverse));
    }
    BYTE* last = band.target.pixel(band.x0, band.y1 - 1);
    if (narrow) BLUR_RUN16(meanRow16, (last, sums16, bytes, inverse));
    else TXE_RUN(meanRow, (last, sums, bytes, inverse));
}

// False when the rows cannot be had (the caller renders as before).
bool blurBothShared(const TxeTile& t, unsigned w, LONG r) {
    SharedRows s{};
    s.tile = &t;
    s.w = w;
    s.radius = r;
    s.first = clampTo(t.y0 - r, 0, t.frameHeight - 1);
    const LONG end = clampTo(t.y1 + r, 1, t.frameHeight);
    s.rowBytes = ((size_t)(t.x1 - t.x0) * 3 + 15) & ~(size_t)15;
    s.rows = TxeSharedScratch((size_t)(end - s.first) * s.rowBytes);
    if (!s.rows) return false;
    TxeTile across = t;
    across.y0 = s.first;
    across.y1 = end;
    TxeRenderBands(across, sharedAcross, &s, 1);
    for (bool f : s.failed)
        if (f) return false;
    TxeRenderBands(t, sharedDown, &s, 1);
    return true;
}

// Horizontal only: each row's dissolve is held whole before its target row
// is written.
void blurAcross(const TxeTile& t, unsigned w, BlurWork& b) {
    for (LONG y = t.y0; y < t.y1; ++y) blurRow(t, y, w, b, t.target.pixel(t.x0, y));
}

enum BlurMode : DWORD { kBoth = 0, kAcross = 1, kAhead = 2 };

struct BlurParams {
    BlurMode mode;
    TxeSoftEdge radius;   // pixels, or a share of the frame's width
};

constexpr TxeChoiceDef kModes[] = {
    {kBoth, "both", "Both ways"},
    {kAcross, "horizontal", "Horizontally only"},
    {kAhead, "ahead", "Horizontally, window ahead"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("mode", "Blur", "Which way the picture blurs", TXE_FIELD_PARAM0, kModes, kBoth,
                   TXE_MEMBER(BlurParams, mode)),
    {.name = "radius", .title = "Radius",
     .help = "Blur radius at the middle (at most 200 pixels; 0: 24 pixels; plain numbers are pixels)",
     .field = TXE_FIELD_PARAM2, .kind = TXE_KIND_FRACTION, .unit = TXE_UNIT_WIDTH, .bits = 16, .max = 0.5f,
     .step = kTxeSoftStep, .setBits = kTxeSoftFraction, .to = TXE_MEMBER(BlurParams, radius)},
};

constexpr int kRadiusRow = 1;

// A stored share of the width in 1/10000, a share above the row's end
// acting as that end.
DWORD shareOfWidth(DWORD stored) {
    const DWORD most = TxeBitsOf(kParams[kRadiusRow], kParams[kRadiusRow].max);
    return (stored & 0xFFFF) > most ? most : (stored & 0xFFFF);
}

// The radius at the middle: pixels as stored, or as 0x8000nnnn nnnn / 10000
// of the frame's width (so a preset blurs alike at every size), within
// 1 .. kMostRadius.
LONG mostRadius(const TxeSoftEdge& radius, LONG width) {
    const DWORD stored = radius.stored;
    if ((stored & 0xFFFF0000u) == kTxeSoftFraction) {
        const LONG r = (LONG)(shareOfWidth(stored) / 10000.0 * width + 0.5);
        return r < 1 ? 1 : r > kMostRadius ? kMostRadius : r;
    }
    return stored == 0 ? kDefaultRadius : stored > (DWORD)kMostRadius ? kMostRadius : (LONG)stored;
}

// The window ahead (mode "ahead", xfade's hblur): pixel x is the mean of the
// dissolve over [x, x + size), cut at the frame's right edge, with size =
// 1 + floor(2 radius (1 - |2p - 1|)) and the radius not capped (xfade's
// window reaches half the frame).  The full windows are the vector kernel's
// box means; the cut ones near the right edge each have their own count.
// Each row is dissolved aside first, so the target may be a source.
// The cut windows' means: byte k is (end[k] - prefix[k]) / its own count,
// the count's inverse in inverse[k] (the end sums and the inverses laid out
// byte by byte, so the loop vectorises).
TXE_INLINE void cutMeans(BYTE* d, const uint32_t* prefix, const uint32_t* end, const uint32_t* inverse, size_t n) {
    for (size_t k = 0; k < n; ++k) d[k] = Mean::meanOf(end[k] - prefix[k], inverse[k]);
}
TXE_KERNEL(cutMeans, (BYTE* d, const uint32_t* prefix, const uint32_t* end, const uint32_t* inverse, size_t n),
           (d, prefix, end, inverse, n))

void blurAhead(const TxeTile& t, unsigned w, LONG size) {
    const LONG hi = t.x1 + size - 1 < t.frameWidth ? t.x1 + size - 1 : t.frameWidth;
    const LONG m = hi - t.x0, n = t.x1 - t.x0;
    // Columns x0 .. full - 1 have whole windows inside the frame, the rest
    // windows cut at its right edge.
    const LONG full = t.frameWidth - size + 1 < t.x0 ? t.x0 : t.frameWidth - size + 1 > t.x1 ? t.x1
                                                                                           : t.frameWidth - size + 1;
    const size_t cut = (size_t)(t.x1 - full) * 3;
    const size_t mixedBytes = (((size_t)m * 3 + 15) & ~(size_t)15) + 16;
    const size_t prefixBytes = (((size_t)(m + 1) * 3 * sizeof(uint32_t) + 15) & ~(size_t)15) + 16;
    const size_t cutBytes = (cut * sizeof(uint32_t) + 15) & ~(size_t)15;
    BYTE* block = TxeScratch(mixedBytes + prefixBytes + 2 * cutBytes);
    if (!block) {
        TxeForEachRow(t, [&](LONG, BYTE* d, const BYTE* a, const BYTE* b) { TxeBlendBytes(d, a, b, (size_t)n * 3, w); });
        return;
    }
    BYTE* mixed = block;
    uint32_t* prefix = reinterpret_cast<uint32_t*>(block + mixedBytes);
    uint32_t* cutInverse = reinterpret_cast<uint32_t*>(block + mixedBytes + prefixBytes);
    uint32_t* cutEnd = reinterpret_cast<uint32_t*>(block + mixedBytes + prefixBytes + cutBytes);
    for (LONG x = full; x < t.x1; ++x) {
        const uint32_t inverse = Mean(t.frameWidth - x).inverse;
        for (int ch = 0; ch < 3; ++ch) cutInverse[3 * (x - full) + ch] = inverse;
    }
    const uint32_t fullInverse = Mean(size).inverse;
    for (LONG y = t.y0; y < t.y1; ++y) {
        TxeBlendBytes(mixed, t.src1.pixel(t.x0, y), t.src2.pixel(t.x0, y), (size_t)m * 3, w);
        prefix32(prefix, mixed, (size_t)m);
        const uint32_t s0 = prefix[3 * m], s1 = prefix[3 * m + 1], s2 = prefix[3 * m + 2];
        BYTE* d = t.target.pixel(t.x0, y);
        if (full > t.x0) TXE_RUN(boxMeans, (d, prefix, (size_t)(full - t.x0) * 3, (size_t)size * 3, fullInverse));
        if (cut) {
            for (size_t k = 0; k < cut; k += 3) cutEnd[k] = s0, cutEnd[k + 1] = s1, cutEnd[k + 2] = s2;
            const size_t at = (size_t)(full - t.x0) * 3;
            TXE_RUN(cutMeans, (d + at, prefix + at, cutEnd, cutInverse, cut));
        }
    }
}

// The forward window's size at this progress: the radius at the middle as
// mostRadius reads it, but up to the frame's width.
LONG aheadSize(const TxeSoftEdge& radius, LONG width, float towardsMiddle) {
    const DWORD stored = radius.stored;
    double most = stored == 0 ? kDefaultRadius : stored;
    if ((stored & 0xFFFF0000u) == kTxeSoftFraction) most = shareOfWidth(stored) / 10000.0 * width;
    const LONG size = 1 + (LONG)(2.0 * most * towardsMiddle);
    return size < 1 ? 1 : size > width ? width : size;
}

constexpr TxePresetSettings kPresets[] = {
    // xfade's: a box half the frame wide at the middle, ahead of the pixel.
    {.name = "hblur", .title = "Horizontal blur", .set = {{"mode", "ahead"}, {"radius", 0.25}}},
    {.name = "hblurcentred", .title = "Horizontal blur, centred", .set = {{"mode", "horizontal"}, {"radius", 0.25}}},
    {.name = "blur", .title = "Blur dissolve", .set = {{"mode", "both"}, {"radius", kTxeCleared}}},
    {.name = "blurstrong", .title = "Strong blur dissolve", .set = {{"mode", "both"}, {"radius", 0.1}}},
};

constexpr auto kTable = TxeTableOf<BlurParams>(kParams, kPresets);

float towardsMiddleOf(const TxeTile& t) { return t.progress < 0.5f ? 2 * t.progress : 2 - 2 * t.progress; }

// The box's radius at this progress, 0 at both ends.
LONG radiusAt(const TxeTile& t, const BlurParams& p) {
    return (LONG)(mostRadius(p.radius, t.frameWidth) * towardsMiddleOf(t) + 0.5f);
}

void renderBand(const TxeTile& t, const BlurParams& p) {
    const unsigned w = TxeWeight256(t.progress);
    const float towardsMiddle = towardsMiddleOf(t);
    const LONG radius = radiusAt(t, p);
    if (p.mode == kAhead) {
        const LONG size = aheadSize(p.radius, t.frameWidth, towardsMiddle);
        if (size > 1) return blurAhead(t, w, size);
    }
    const bool across = p.mode == kAcross || p.mode == kAhead;
    BlurWork b;
    if (radius == 0 || !b.make(radius, t.x1 - t.x0, across)) {
        const size_t n = (size_t)(t.x1 - t.x0) * 3;
        TxeForEachRow(t, [&](LONG, BYTE* d, const BYTE* a, const BYTE* s2) { TxeBlendBytes(d, a, s2, n, w); });
        return;
    }
    if (across) blurAcross(t, w, b);
    else blurBoth(t, w, b);
}

void bandOf(const TxeTile& band, const void* record) { renderBand(band, *static_cast<const BlurParams*>(record)); }

// The whole tile: both ways through rows the bands share where the tile is
// cut (and the target is no source), anything else band by band.
void renderTile(const TxeTile& t, const BlurParams& p) {
    const bool inPlace = t.target.bits == t.src1.bits || t.target.bits == t.src2.bits;
    if (inPlace) return renderBand(t, p);
    // The shared rows cost a pass over a frame of them and a second fork;
    // they pay where the rows a band's ring would add (2 r) reach half its
    // own (blurstrong everywhere, the default radius at 1080p, not at 4K).
    const int bands = TxeBandCount(t, 1);
    if (p.mode == kBoth && bands > 1) {
        const LONG radius = radiusAt(t, p);
        if (radius > 0 && 4 * radius >= (t.y1 - t.y0) / bands &&
            blurBothShared(t, TxeWeight256(t.progress), radius))
            return;
    }
    TxeRenderBands(t, bandOf, &p, 1);
}

}  // namespace

TXE_MODULE(kBlur, kTable, renderTile, kTxeCutsOwnBands)
