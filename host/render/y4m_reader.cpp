/*
 * Turns a YUV4MPEG2 stream from a file, pipe or standard input into bottom-up BGR pictures, one
 * frame per call. Opening parses the header line and starts a thread that reads one raw frame
 * ahead; read takes that frame, asks for the next and converts the one it took, so reading and
 * conversion overlap. The two sides meet only through the flags and the waiting frame guarded by
 * the mutex, while the byte buffer and handle belong to the thread once it runs. A reader must be
 * opened with success before read is called, and not read again after a result other than Frame,
 * because the thread has then ended. Conversion picks one of three row routines that give equal
 * bytes and runs it over bands of rows.
 */
#include "y4m_reader.h"
#include <math.h>
#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <immintrin.h>
#include "common/paths.h"
#include "common/text.h"
#include "common/wide_files.h"
#include "txe_fork.h"

namespace txhost {

namespace {

// YUV to RGB in 16-bit lanes, 6 fractional bits: Y6, U6, V6 = (Y - offset,
// U - 128, V - 128) x 64, each weight split into a whole part (0, 1 or 2:
// adds) and a fraction below 1 in 32768ths taken with a rounding high
// multiply (SSSE3 pmulhrsw; the plain loop does the same sums):
//   Y' = Y6 + Y6 * ky,  R = Y' + V6 + V6 * kr,  G = Y' + U6 * kgu + V6 * kgv,
//   B = Y' + 2 U6 + U6 * kb,  then (x + 32) >> 6, clamped to 0..255.
// Every sum stays inside 16 bits for both ranges and both matrices.
struct Coefficients {
    int16_t ky, kr, kgu, kgv, kb;
    int16_t yOffset;
};

// Takes the whole parts out of the weights so that the rest fits a signed 16-bit fraction.
// Full-range BT.601 has a red weight of 1.402, so kr is 0.402 x 32768 = 13173, and a blue weight
// of 1.772, so kb is -0.228 x 32768 = -7471. The green weights stay between -1 and 0 and need no
// whole part.
Coefficients coefficientsOf(const Y4mFormat& f) {
    const double kr = f.bt709 ? 0.2126 : 0.299, kb = f.bt709 ? 0.0722 : 0.114, kg = 1 - kr - kb;
    const double ys = f.tvRange ? 255.0 / 219.0 : 1.0, cs = f.tvRange ? 255.0 / 224.0 : 1.0;
    auto q = [](double v) { return (int16_t)lround(v * 32768); };
    Coefficients c;
    c.ky = q(ys - 1);
    c.kr = q(cs * 2 * (1 - kr) - 1);
    c.kb = q(cs * 2 * (1 - kb) - 2);
    c.kgu = q(-cs * 2 * (1 - kb) * kb / kg);
    c.kgv = q(-cs * 2 * (1 - kr) * kr / kg);
    c.yOffset = f.tvRange ? 16 : 0;
    return c;
}

// Matches one lane of pmulhrsw: adding 16384, half of 32768, before the shift rounds to nearest.
// Both factors come from 16-bit values, so the product fits 32 bits.
inline int32_t mulhrs(int32_t a, int32_t b) { return (a * b + 16384) >> 15; }
inline int16_t sat16(int32_t v) { return (int16_t)(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }
// Drops the 6 fractional bits with rounding, then clamps. The addition saturates first, as the
// vector code's does, so both give the same byte at the extremes.
inline BYTE out8(int32_t v6) {
    const int32_t v = (sat16(v6 + 32)) >> 6;
    return v < 0 ? 0 : v > 255 ? 255 : (BYTE)v;
}

// Pixels x0 .. w - 1 of one row; `shift` 1 for half-width chroma.
void rowFrom(LONG x0, const BYTE* y, const BYTE* u, const BYTE* v, int shift, LONG w, BYTE* bgr,
             const Coefficients& k) {
    // Full-range BT.601 with Y 100, U 128 and V 228: y6 and v6 are both 6400, the fraction of V
    // adds 2573, and red is (15373 + 32) >> 6 = 240.
    for (LONG x = x0; x < w; ++x) {
        const int32_t y6 = (y[x] - k.yOffset) * 64;
        // Half-width chroma is repeated, not interpolated: pixels 4 and 5 both use sample 2.
        // Without chroma planes both differences are 0, which makes the pixel grey.
        const int32_t u6 = u ? (u[x >> shift] - 128) * 64 : 0, v6 = v ? (v[x >> shift] - 128) * 64 : 0;
        const int32_t yy = sat16(y6 + mulhrs(y6, k.ky));
        bgr[x * 3 + 2] = out8(sat16(sat16(yy + v6) + mulhrs(v6, k.kr)));
        bgr[x * 3 + 1] = out8(sat16(sat16(yy + mulhrs(u6, k.kgu)) + mulhrs(v6, k.kgv)));
        // The additions keep the order and the saturation of the vector code; regrouping them
        // could change bytes. In TV range, Y and U of 255 give 17811 + 8128 + 8128, which sticks
        // at 32767 and still ends as 255.
        bgr[x * 3 + 0] = out8(sat16(sat16(sat16(yy + u6) + u6) + mulhrs(u6, k.kb)));
    }
}

// Shuffle masks that spread one channel's 16 bytes over 48 interleaved ones. An index with its top
// bit set makes the shuffle write 0, so the three channels' results can be joined with OR.
struct Interleave {
    // The alignment is required: the rows load these masks with the aligned load instruction.
    alignas(16) signed char part[3][3][16];   // [channel][which 16 bytes of the 48]
    Interleave() {
        for (int c = 0; c < 3; ++c)
            for (int v = 0; v < 3; ++v)
                for (int i = 0; i < 16; ++i) {
                    // Output byte d belongs to channel d % 3 of pixel d / 3. Byte 16, the first of
                    // the second part, is therefore green (1) of pixel 5.
                    const int d = 16 * v + i;
                    part[c][v][i] = (signed char)(d % 3 == c ? d / 3 : 0x80);
                }
    }
};

// 16 pixels a time: Y and the (replicated) chroma widened to 16 bits and
// scaled by 64, the sums above with saturating adds and pmulhrsw, a
// rounding shift, saturating packs, and three shuffles per 16 output bytes
// to interleave blue, green and red.  Bytes equal to rowFrom's.
__attribute__((target("ssse3"))) void rowSsse3(const BYTE* y, const BYTE* u, const BYTE* v, int shift, LONG w,
                                               BYTE* bgr, const Coefficients& k) {
    static const Interleave il;
    const __m128i zero = _mm_setzero_si128();
    const __m128i ky = _mm_set1_epi16(k.ky), kr = _mm_set1_epi16(k.kr), kgu = _mm_set1_epi16(k.kgu),
                  kgv = _mm_set1_epi16(k.kgv), kb = _mm_set1_epi16(k.kb), half = _mm_set1_epi16(32);
    const __m128i yOff = _mm_set1_epi16(k.yOffset), c128 = _mm_set1_epi16(128);
    LONG x = 0;
    // Stops while 16 whole pixels remain, so the 48 bytes stored never run past the row into one
    // that another band may be writing.
    for (; x + 16 <= w; x += 16) {
        const __m128i y8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + x));
        __m128i u8, v8;
        if (!u) {
            // 128 is neutral chroma and becomes 0 below, the value rowFrom uses when there are no
            // planes.
            u8 = v8 = _mm_set1_epi8((char)128);
        } else if (shift) {
            // Only 8 chroma samples are loaded for 16 pixels. Unpacking a register with itself
            // doubles each one: c0 c0 c1 c1 and so on.
            const __m128i uh = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + x / 2));
            const __m128i vh = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + x / 2));
            u8 = _mm_unpacklo_epi8(uh, uh);
            v8 = _mm_unpacklo_epi8(vh, vh);
        } else {
            u8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + x));
            v8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + x));
        }
        __m128i r16[2], g16[2], b16[2];
        for (int h = 0; h < 2; ++h) {
            // Widening with zero and shifting by 6 cannot overflow a lane: the largest value is
            // 255 x 64 = 16320.
            const __m128i y6 = _mm_slli_epi16(_mm_sub_epi16(h ? _mm_unpackhi_epi8(y8, zero) : _mm_unpacklo_epi8(y8, zero), yOff), 6);
            const __m128i u6 = _mm_slli_epi16(_mm_sub_epi16(h ? _mm_unpackhi_epi8(u8, zero) : _mm_unpacklo_epi8(u8, zero), c128), 6);
            const __m128i v6 = _mm_slli_epi16(_mm_sub_epi16(h ? _mm_unpackhi_epi8(v8, zero) : _mm_unpacklo_epi8(v8, zero), c128), 6);
            const __m128i yy = _mm_adds_epi16(y6, _mm_mulhrs_epi16(y6, ky));
            const __m128i r = _mm_adds_epi16(_mm_adds_epi16(yy, v6), _mm_mulhrs_epi16(v6, kr));
            const __m128i g = _mm_adds_epi16(_mm_adds_epi16(yy, _mm_mulhrs_epi16(u6, kgu)), _mm_mulhrs_epi16(v6, kgv));
            const __m128i b = _mm_adds_epi16(_mm_adds_epi16(_mm_adds_epi16(yy, u6), u6), _mm_mulhrs_epi16(u6, kb));
            // The arithmetic shift keeps the sign, so the unsigned pack that follows can turn
            // negative values into 0 and values above 255 into 255, as out8 does.
            r16[h] = _mm_srai_epi16(_mm_adds_epi16(r, half), 6);
            g16[h] = _mm_srai_epi16(_mm_adds_epi16(g, half), 6);
            b16[h] = _mm_srai_epi16(_mm_adds_epi16(b, half), 6);
        }
        // Blue, green, red: the order must match the channel index of the Interleave masks.
        const __m128i c[3] = {_mm_packus_epi16(b16[0], b16[1]), _mm_packus_epi16(g16[0], g16[1]),
                              _mm_packus_epi16(r16[0], r16[1])};
        for (int part = 0; part < 3; ++part) {
            __m128i out = zero;
            for (int cc = 0; cc < 3; ++cc)
                out = _mm_or_si128(out, _mm_shuffle_epi8(c[cc], _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                                    il.part[cc][part]))));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(bgr + x * 3 + part * 16), out);
        }
    }
    // The last 0 to 15 pixels. The pointers still stand at the start of the row and x is passed
    // on, so the chroma index stays right.
    rowFrom(x, y, u, v, shift, w, bgr, k);
}

// The same 32 pixels a time on 256-bit lanes: each 128-bit lane does what
// rowSsse3 does for 16 pixels (the unpacks, packs and shuffles stay inside
// their lane), so the bytes are the same.
__attribute__((target("avx2"))) void rowAvx2(const BYTE* y, const BYTE* u, const BYTE* v, int shift, LONG w,
                                             BYTE* bgr, const Coefficients& k) {
    static const Interleave il;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ky = _mm256_set1_epi16(k.ky), kr = _mm256_set1_epi16(k.kr), kgu = _mm256_set1_epi16(k.kgu),
                  kgv = _mm256_set1_epi16(k.kgv), kb = _mm256_set1_epi16(k.kb), half = _mm256_set1_epi16(32);
    const __m256i yOff = _mm256_set1_epi16(k.yOffset), c128 = _mm256_set1_epi16(128);
    __m256i masks[3][3];
    // The 256-bit shuffle looks up bytes within each 128-bit lane, so both lanes need the same
    // 16-byte mask.
    for (int c = 0; c < 3; ++c)
        for (int part = 0; part < 3; ++part)
            masks[c][part] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(il.part[c][part])));
    LONG x = 0;
    for (; x + 32 <= w; x += 32) {
        const __m256i y8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y + x));
        __m256i u8, v8;
        if (!u) {
            u8 = v8 = _mm256_set1_epi8((char)128);
        } else if (shift) {
            const __m128i uh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + x / 2));
            const __m128i vh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + x / 2));
            // The doubling is done on 128-bit halves and then joined, which puts the chroma of
            // pixels 0 to 15 in the low lane and of 16 to 31 in the high one. A 256-bit unpack of
            // the samples would not give that order.
            u8 = _mm256_set_m128i(_mm_unpackhi_epi8(uh, uh), _mm_unpacklo_epi8(uh, uh));
            v8 = _mm256_set_m128i(_mm_unpackhi_epi8(vh, vh), _mm_unpacklo_epi8(vh, vh));
        } else {
            u8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(u + x));
            v8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + x));
        }
        __m256i r16[2], g16[2], b16[2];
        for (int h = 0; h < 2; ++h) {
            // The unpack for h = 0 yields pixels 0 to 7 and 16 to 23, the other 8 to 15 and 24 to
            // 31. The packs below work by lane too and restore the order, so no permute is needed.
            const __m256i y6 = _mm256_slli_epi16(
                _mm256_sub_epi16(h ? _mm256_unpackhi_epi8(y8, zero) : _mm256_unpacklo_epi8(y8, zero), yOff), 6);
            const __m256i u6 = _mm256_slli_epi16(
                _mm256_sub_epi16(h ? _mm256_unpackhi_epi8(u8, zero) : _mm256_unpacklo_epi8(u8, zero), c128), 6);
            const __m256i v6 = _mm256_slli_epi16(
                _mm256_sub_epi16(h ? _mm256_unpackhi_epi8(v8, zero) : _mm256_unpacklo_epi8(v8, zero), c128), 6);
            const __m256i yy = _mm256_adds_epi16(y6, _mm256_mulhrs_epi16(y6, ky));
            const __m256i r = _mm256_adds_epi16(_mm256_adds_epi16(yy, v6), _mm256_mulhrs_epi16(v6, kr));
            const __m256i g =
                _mm256_adds_epi16(_mm256_adds_epi16(yy, _mm256_mulhrs_epi16(u6, kgu)), _mm256_mulhrs_epi16(v6, kgv));
            const __m256i b =
                _mm256_adds_epi16(_mm256_adds_epi16(_mm256_adds_epi16(yy, u6), u6), _mm256_mulhrs_epi16(u6, kb));
            r16[h] = _mm256_srai_epi16(_mm256_adds_epi16(r, half), 6);
            g16[h] = _mm256_srai_epi16(_mm256_adds_epi16(g, half), 6);
            b16[h] = _mm256_srai_epi16(_mm256_adds_epi16(b, half), 6);
        }
        const __m256i c[3] = {_mm256_packus_epi16(b16[0], b16[1]), _mm256_packus_epi16(g16[0], g16[1]),
                              _mm256_packus_epi16(r16[0], r16[1])};
        __m256i out[3];
        for (int part = 0; part < 3; ++part)
            out[part] = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(c[0], masks[0][part]),
                                                        _mm256_shuffle_epi8(c[1], masks[1][part])),
                                        _mm256_shuffle_epi8(c[2], masks[2][part]));
        BYTE* o = bgr + x * 3;
        for (int part = 0; part < 3; ++part) {
            // The low lanes of the three parts form the 48 bytes of pixels 0 to 15, the high lanes
            // those of pixels 16 to 31, so the high ones go 48 bytes further on.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + part * 16), _mm256_castsi256_si128(out[part]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 48 + part * 16), _mm256_extracti128_si256(out[part], 1));
        }
    }
    // At most 31 pixels are left. x is a multiple of 32, hence even, so moving the half-width
    // chroma pointers by x >> 1 keeps each sample with its pair of pixels.
    rowSsse3(y + x, u ? u + (x >> shift) : nullptr, v ? v + (x >> shift) : nullptr, shift, w - x, bgr + x * 3, k);
}

// Gives rowFrom the signature of Row, which has no starting column.
void rowScalar(const BYTE* y, const BYTE* u, const BYTE* v, int shift, LONG w, BYTE* bgr, const Coefficients& k) {
    rowFrom(0, y, u, v, shift, w, bgr, k);
}

typedef void (*Row)(const BYTE*, const BYTE*, const BYTE*, int, LONG, BYTE*, const Coefficients&);

// YuvToPicture keeps the answer in a static, so a change of the environment variable after the
// first conversion has no effect.
Row bestRow() {
    __builtin_cpu_init();
    // The modules' kernel cap ("scalar", "sse2", "avx2"), so that a
    // comparison of levels covers this conversion too.
    const char* cap = getenv("ZFCTX_TXE_KERNELS");
    if (cap && strcmp(cap, "scalar") == 0) return rowScalar;
    // The "sse2" cap rules out only the AVX2 row; the SSSE3 row is still chosen where the
    // processor has it.
    if (__builtin_cpu_supports("avx2") && !(cap && strcmp(cap, "sse2") == 0)) return rowAvx2;
    return __builtin_cpu_supports("ssse3") ? rowSsse3 : rowScalar;
}

// What each band needs, passed through the untyped context pointer. It owns nothing: the pointers
// are to objects that YuvToPicture holds or was given, and must outlive the bands.
struct Conversion {
    const Y4mFormat* format;
    const Coefficients* k;
    Row row;
    const BYTE* planes;
    Picture* out;
};

// Converts rows y0 up to but not including y1. It writes only those rows' places in the picture
// and only reads the rest, so bands that do not overlap need no lock.
void convertRows(const TxeTile& band, const void* context) {
    const Conversion& c = *static_cast<const Conversion*>(context);
    const Y4mFormat& f = *c.format;
    const LONG w = f.width, h = f.height, cw = f.chromaWidth(), chh = f.chromaHeight();
    const BYTE* Y = c.planes;
    // The planes lie one after the other without padding: Y, U, V. An alpha plane would follow V
    // and is not looked at.
    const BYTE* U = f.layout == ChromaLayout::Mono ? nullptr : Y + (size_t)w * h;
    const BYTE* V = U ? U + (size_t)cw * chh : nullptr;
    const int shift = f.layout == ChromaLayout::C420 || f.layout == ChromaLayout::C422 ? 1 : 0;
    const int vshift = f.layout == ChromaLayout::C420 ? 1 : 0;
    for (LONG y = band.y0; y < band.y1; ++y) {
        // With 4:2:0 two rows share one chroma row: rows 0 and 1 use row 0, and the last row of a
        // height of 5 uses row 2, the third of three.
        const size_t crow = (size_t)(y >> vshift) * cw;
        // The stream runs top-down and the picture bottom-up: at a height of 1080, row 0 lands in
        // row 1079.
        c.row(Y + (size_t)y * w, U ? U + crow : nullptr, V ? V + crow : nullptr, shift, w,
              &c.out->bits[(size_t)(h - 1 - y) * c.out->stride()], *c.k);
    }
}

// Returns a value so that a static initialiser in YuvToPicture can make the choice of threads
// once.
int threads() {
    TxeChooseThreads();
    return TxeThreads();
}

// Reads "30000:1001" as 30000 and 1001. Missing numbers and trailing text are refused and leave
// num and den as they were; zeros pass, and the caller decides what they mean.
bool parseRatio(const std::string& v, unsigned& num, unsigned& den) {
    char* end = nullptr;
    const unsigned long a = strtoul(v.c_str(), &end, 10);
    if (end == v.c_str() || *end != ':') return false;
    const char* second = end + 1;
    const unsigned long b = strtoul(second, &end, 10);
    if (end == second || *end) return false;
    num = (unsigned)a;
    den = (unsigned)b;
    return true;
}

}  // namespace

// Odd widths round up, so the last column has a chroma sample of its own: a width of 5 has 3.
LONG Y4mFormat::chromaWidth() const {
    return layout == ChromaLayout::C444 ? width : layout == ChromaLayout::Mono ? 0 : (width + 1) / 2;
}

// Only 4:2:0 halves the height; 4:2:2 has a chroma row for each luma row.
LONG Y4mFormat::chromaHeight() const {
    return layout == ChromaLayout::C420 ? (height + 1) / 2 : layout == ChromaLayout::Mono ? 0 : height;
}

// The bytes after a FRAME line: 1920x1080 in 4:2:0 has 2073600 + 2 x 960 x 540 = 3110400. Alpha
// adds a plane the size of luma, which must be counted to stay in step with the stream. With sides
// of at most 16384 the sum is at most 2^30, which fits a 32-bit size_t.
size_t Y4mFormat::frameBytes() const {
    const size_t luma = (size_t)width * height;
    return luma * (alpha ? 2 : 1) + 2 * (size_t)chromaWidth() * chromaHeight();
}

// Takes the header line without its leading magic word; the tags may come in any order. The format
// is reset first, and on failure it may be left partly filled.
bool ParseY4mHeader(const std::string& fields, Y4mFormat& f, std::string& error) {
    f = Y4mFormat{};
    bool haveW = false, haveH = false;
    size_t at = 0;
    while (at < fields.size()) {
        // Skipping runs of spaces also ensures that a token has at least its tag letter.
        if (fields[at] == ' ') {
            ++at;
            continue;
        }
        size_t next = fields.find(' ', at);
        if (next == std::string::npos) next = fields.size();
        const std::string token = fields.substr(at, next - at);
        at = next;
        const char tag = token[0];
        const std::string v = token.substr(1);
        if (tag == 'W' || tag == 'H') {
            char* end = nullptr;
            const long n = strtol(v.c_str(), &end, 10);
            if (end == v.c_str() || *end || n <= 0 || n > 16384) {
                error = "the header's size " + token + " is not 1 to 16384 pixels";
                return false;
            }
            (tag == 'W' ? f.width : f.height) = n;
            (tag == 'W' ? haveW : haveH) = true;
        } else if (tag == 'F') {
            if (!parseRatio(v, f.rateNum, f.rateDen) || !f.rateNum || !f.rateDen) {
                // "F0:0" is accepted as a rate that is not stated and leaves both numbers 0; any
                // other zero, such as "F25:0", is an error.
                if (v != "0:0") {
                    error = "the header's frame rate " + token + " is not N:D";
                    return false;
                }
                f.rateNum = f.rateDen = 0;
            }
        } else if (tag == 'A') {
            if (!parseRatio(v, f.aspectNum, f.aspectDen)) {
                error = "the header's pixel aspect " + token + " is not N:D";
                return false;
            }
            // A pixel aspect with a zero on either side counts as not stated and, unlike the rate,
            // is no error.
            if (!f.aspectNum || !f.aspectDen) f.aspectNum = f.aspectDen = 0;
        } else if (tag == 'I') {
            if (v != "p" && v != "?") {
                error = "the stream is interlaced (" + token +
                        "): a transition mixes whole frames; deinterlace it first (for example ffmpeg -vf bwdif)";
                return false;
            }
        } else if (tag == 'C') {
            if (v == "420jpeg" || v == "420mpeg2" || v == "420paldv" || v == "420") {
                f.layout = ChromaLayout::C420;
                // The conversion treats the 4:2:0 variants alike. The tag is kept because PlanOf
                // hands it to the Y4M output, with plain "420" named as 420jpeg.
                f.chromaTag = v == "420" ? "420jpeg" : v;
            } else if (v == "422") {
                f.layout = ChromaLayout::C422;
            } else if (v == "444") {
                f.layout = ChromaLayout::C444;
            } else if (v == "444alpha") {
                f.layout = ChromaLayout::C444;
                f.alpha = true;
            } else if (v == "mono") {
                f.layout = ChromaLayout::Mono;
            } else {
                // A 'p' marks a deeper format such as "420p10". 420paldv also has one but was
                // matched above.
                const bool deep = v.find('p') != std::string::npos;
                error = "the stream's sampling " + token + " is not read" +
                        (deep ? " (more than 8 bits a sample: convert it, e.g. ffmpeg -pix_fmt yuv420p)" : "") +
                        "; 8-bit 420jpeg, 420mpeg2, 420paldv, 422, 444, 444alpha and mono are";
                return false;
            }
        } else if (tag == 'X') {
            // These decide the offset and weights in coefficientsOf. Other X fields leave the
            // range and matrix as they are.
            if (v == "COLORRANGE=FULL") f.tvRange = false;
            if (v == "COLORRANGE=LIMITED") f.tvRange = true;
            if (v == "COLORMATRIX=BT709") f.bt709 = true;
            if (v == "COLORMATRIX=BT601") f.bt709 = false;
        }
        // Other tags are allowed by the format and carry nothing used here.
    }
    if (!haveW || !haveH) {
        error = "the header has no width (W) or height (H)";
        return false;
    }
    return true;
}

void YuvToPicture(const Y4mFormat& f, const BYTE* planes, Picture& out) {
    static const Row row = bestRow();
    static const int forked = threads();
    (void)forked;
    // A picture that already has the size keeps its memory, so a caller that passes the same one
    // for each frame does not reallocate it.
    if (out.header.biWidth != f.width || out.header.biHeight != f.height) out.resize(f.width, f.height);
    const Coefficients k = coefficientsOf(f);
    const Conversion job{&f, &k, row, planes, &out};
    // One tile over the whole frame; x0 and y0 stay 0 from the initialiser.
    TxeTile rows{};
    rows.frameWidth = rows.x1 = f.width;
    rows.frameHeight = rows.y1 = f.height;
    TxeRenderBands(rows, convertRows, &job);
}

Y4mReader::~Y4mReader() {
    if (thread_.joinable()) {
        {
            // Setting the flag under the mutex keeps the thread from missing it between testing
            // its condition and going to sleep.
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        // A thread blocked in ReadFile on a pipe whose writer is idle: its
        // read is cancelled (where the system can), so the join ends.
        if (HANDLE t = pthread_gethandle(thread_.native_handle())) CancelSynchronousIo(t);
        thread_.join();
    }
    // Closed only after the join, since the thread reads from this handle until then. Standard
    // input is not owned and stays open.
    if (own_ && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

bool Y4mReader::open(const std::string& path, std::string& error) {
    if (path == "-") return open(GetStdHandle(STD_INPUT_HANDLE), false, "standard input", "", error);
    HANDLE h = OpenFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) {
        error = ShownPath(path) + ": " + SystemErrorWords(GetLastError());
        return false;
    }
    // Ownership passes here even when the header turns out bad: the handle is stored before
    // anything can fail, and the destructor closes it.
    return open(h, true, ShownPath(path), "", error);
}

// Reads more bytes for the line reader, which calls it only when the buffer is used up. A failed
// read and a read of 0 bytes both count as the end, and the end is remembered.
bool Y4mReader::fill() {
    if (eof_) return false;
    // Starting over at the front leaves the whole buffer free. Without it end_ would reach the
    // buffer's size and the next read would ask for 0 bytes, which looks like the end of the
    // stream.
    if (at_ == end_) at_ = end_ = 0;
    if (buffer_.size() < 65536) buffer_.resize(65536);
    DWORD got = 0;
    if (!ReadFile(handle_, buffer_.data() + end_, (DWORD)(buffer_.size() - end_), &got, nullptr) || got == 0) {
        eof_ = true;
        return false;
    }
    end_ += got;
    return true;
}

// The newline is consumed but not stored. On false, line holds what came before the end or the
// limit, which lets readFrame tell an end between frames from one inside a header.
bool Y4mReader::readLine(std::string& line, size_t limit) {
    line.clear();
    for (;;) {
        while (at_ < end_) {
            const char c = (char)buffer_[at_++];
            if (c == '\n') return true;
            line += c;
            if (line.size() > limit) return false;
        }
        if (!fill()) return false;
    }
}

// Empties the buffer first, then reads straight into the caller's memory, which spares a copy of
// large frames. got is right on failure too, for the error message.
bool Y4mReader::readExact(BYTE* to, size_t n, size_t& got) {
    got = 0;
    const size_t buffered = end_ - at_ < n ? end_ - at_ : n;
    memcpy(to, buffer_.data() + at_, buffered);
    at_ += buffered;
    got = buffered;
    while (got < n && !eof_) {
        DWORD part = 0;
        // A pipe may deliver less than was asked for, so the loop goes on until n bytes are there;
        // one request is at most 16 MB.
        const DWORD ask = n - got > (1u << 24) ? (1u << 24) : (DWORD)(n - got);
        if (!ReadFile(handle_, to + got, ask, &part, nullptr) || part == 0) {
            eof_ = true;
            break;
        }
        got += part;
    }
    return got == n;
}

bool Y4mReader::open(HANDLE handle, bool own, const std::string& name, const std::string& already,
                     std::string& error) {
    handle_ = handle;
    own_ = own;
    name_ = name;
    // The bytes in already were taken from the stream beforehand, so they are parsed before
    // anything is read from the handle. end_ marks how many are valid; the rest of the buffer is
    // only room.
    buffer_.assign(already.begin(), already.end());
    if (buffer_.size() < 65536) buffer_.resize(65536);
    at_ = 0;
    end_ = already.size();
    std::string line;
    if (!readLine(line, 4096) || line.compare(0, 10, "YUV4MPEG2 ") != 0) {
        error = name + ": not a YUV4MPEG2 stream (no \"YUV4MPEG2 \" header line)";
        return false;
    }
    std::string why;
    if (!ParseY4mHeader(line.substr(10), format_, why)) {
        error = name + ": " + why;
        return false;
    }
    LARGE_INTEGER size;
    if (GetFileType(handle_) == FILE_TYPE_DISK && GetFileSizeEx(handle_, &size)) {
        const long long body = size.QuadPart - (long long)(line.size() + 1);
        // Each frame is its planes plus the 6 bytes of "FRAME" and a newline, 3110406 for
        // 1920x1080 in 4:2:0. If the body is not a whole multiple of that, for example because a
        // file is cut short, no count is set.
        const long long each = (long long)format_.frameBytes() + 6;
        if (body >= 0 && body % each == 0) knownFrames_ = body / each;
    }
    // Started last, when the format, name and buffer are in place, since the thread uses them
    // without a lock. Setting wanted_ then has the first frame fetched before read is called.
    thread_ = std::thread([this] { prefetchLoop(); });
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_ = true;
    changed_.notify_all();
    return true;
}

void Y4mReader::readFrame(Raw& raw, unsigned long number) {
    raw.error.clear();
    std::string line;
    if (!readLine(line, 4096)) {
        // The end of input exactly between two frames is the normal end; a few bytes such as "FRA"
        // before it make a failure.
        if (line.empty() && eof_) {
            raw.result = End;
            return;
        }
        raw.result = Failed;
        raw.error = Fmt("%s: the stream ends inside the header of frame %lu", name_.c_str(), number);
        return;
    }
    // Parameters after a space are allowed and ignored; "FRAMES" is refused.
    if (line.compare(0, 5, "FRAME") != 0 || (line.size() > 5 && line[5] != ' ')) {
        raw.result = Failed;
        raw.error = Fmt("%s: frame %lu does not start with a FRAME line (\"%.20s\")", name_.c_str(), number, line.c_str());
        return;
    }
    raw.planes.resize(format_.frameBytes());
    size_t got = 0;
    if (!readExact(raw.planes.data(), raw.planes.size(), got)) {
        raw.result = Failed;
        raw.error = Fmt("%s: the stream ends inside frame %lu (%lu of its %lu bytes came)", name_.c_str(), number,
                        (unsigned long)got, (unsigned long)raw.planes.size());
        return;
    }
    raw.result = Frame;
}

// Reads one frame for each request, so at most one frame waits ahead. It ends when told to stop or
// after the first result that is not a frame.
void Y4mReader::prefetchLoop() {
    unsigned long number = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || wanted_; });
            if (stopping_) return;
            wanted_ = false;
        }
        Raw raw;
        // Reuses the old plane memory. No lock is needed: read set wanted_ after its swap and
        // leaves ahead_ alone until aheadReady_ is set.
        std::swap(raw.planes, ahead_.planes);
        readFrame(raw, ++number);
        const bool last = raw.result != Frame;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ahead_ = std::move(raw);
            aheadReady_ = true;
        }
        changed_.notify_all();
        if (last) return;
    }
}

Y4mReader::Result Y4mReader::read(Picture& out, std::string& error) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return aheadReady_; });
        aheadReady_ = false;
        // Hands the planes converted last time back to the thread as its next buffer, so two
        // buffers go round.
        std::swap(current_, ahead_);
        if (current_.result == Frame) {
            // Asked for before the conversion below, so the next frame loads meanwhile. After an
            // end or failure nothing is asked for, because the thread is gone.
            wanted_ = true;
            changed_.notify_all();
        }
    }
    if (current_.result != Frame) {
        error = current_.error;
        return current_.result;
    }
    ++frameNumber_;
    // Runs without the lock, as current_ is touched only by the caller of read.
    YuvToPicture(format_, current_.planes.data(), out);
    return Frame;
}

}  // namespace txhost
