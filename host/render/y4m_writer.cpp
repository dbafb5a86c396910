#include "y4m_writer.h"
#include "common/wide_files.h"
#include "common/whole_file.h"
#include <errno.h>
#include <string.h>
#include <fcntl.h>
#include <io.h>
#include <stdint.h>
#include <tmmintrin.h>
#include "txe_fork.h"

namespace txhost {

namespace {

// BT.601 weights in 32768ths, each row summing exactly (full range: 32768
// for Y, 0 for chroma, so white is 255 and grey has no colour), and the
// offsets with the rounding half added.  Chroma weighs the sum of four
// pixels, so it shifts by 17.
struct Weights {
    int16_t yr, yg, yb;
    int32_t yOffset;
    int16_t ur, ug, ub, vr, vg, vb;
};

constexpr int32_t kChromaOffset = (128 << 17) + (1 << 16);

// Full range (JFIF): Y = .299 R + .587 G + .114 B; U = .5 B - .168736 R -
// .331264 G + 128; V = .5 R - .418688 G - .081312 B + 128.
constexpr Weights kFull = {9798, 19235, 3735, 1 << 14, -5529, -10855, 16384, 16384, -13720, -2664};
// TV range: the same scaled by 219 / 255 (Y, plus 16) and 224 / 255 (chroma).
constexpr Weights kTv = {8414, 16519, 3208, (16 << 15) + (1 << 14), -4857, -9535, 14392, 14392, -12052, -2340};
// BT.709: Y = .2126 R + .7152 G + .0722 B; U = (B - Y) / 1.8556; V = (R - Y)
// / 1.5748; rounded so that each row sums as above.
constexpr Weights kFull709 = {6966, 23436, 2366, 1 << 14, -3754, -12630, 16384, 16384, -14882, -1502};
constexpr Weights kTv709 = {5983, 20127, 2032, (16 << 15) + (1 << 14), -3298, -11094, 14392, 14392, -13073, -1319};

inline BYTE clamp255(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : (BYTE)v; }

inline BYTE luma(const BYTE* bgr, const Weights& k) {
    return (BYTE)((k.yr * bgr[2] + k.yg * bgr[1] + k.yb * bgr[0] + k.yOffset) >> 15);
}

// Pixels x0 .. w - 1 of a row pair (x0 even): the luma of rows `top` and
// `bottom` (the same row for the last row of an odd height) and their
// chroma, the last column counted twice on an odd width.
void rowPairFrom(LONG x0, const BYTE* top, const BYTE* bottom, LONG w, BYTE* y0, BYTE* y1, BYTE* u, BYTE* v,
                 const Weights& k) {
    for (LONG x = x0; x < w; ++x) {
        y0[x] = luma(top + x * 3, k);
        y1[x] = luma(bottom + x * 3, k);
    }
    for (LONG x = x0; x < w; x += 2) {
        const BYTE* a = top + x * 3;
        const BYTE* b = bottom + x * 3;
        const LONG right = x + 1 < w ? 3 : 0;
        const int32_t r = a[2] + a[right + 2] + b[2] + b[right + 2], g = a[1] + a[right + 1] + b[1] + b[right + 1],
                      bl = a[0] + a[right] + b[0] + b[right];
        u[x / 2] = clamp255((k.ur * r + k.ug * g + k.ub * bl + kChromaOffset) >> 17);
        v[x / 2] = clamp255((k.vr * r + k.vg * g + k.vb * bl + kChromaOffset) >> 17);
    }
}

// The same 16 pixels at a time: three shuffles part 48 bytes into their
// blue, green and red bytes, multiply-adds of 16-bit pairs make the sums,
// and the packs saturate.  Bytes equal to rowPairFrom's.
struct Shuffles {
    alignas(16) signed char part[3][3][16];   // [channel][which 16 bytes of the 48]
    Shuffles() {
        for (int c = 0; c < 3; ++c)
            for (int v = 0; v < 3; ++v)
                for (int i = 0; i < 16; ++i) {
                    const int src = 3 * i + c;
                    part[c][v][i] = (signed char)(src / 16 == v ? src % 16 : 0x80);
                }
    }
};

__attribute__((target("ssse3"))) inline __m128i channel(const __m128i (&t)[3], const signed char (&m)[3][16]) {
    const __m128i m0 = _mm_load_si128(reinterpret_cast<const __m128i*>(m[0]));
    const __m128i m1 = _mm_load_si128(reinterpret_cast<const __m128i*>(m[1]));
    const __m128i m2 = _mm_load_si128(reinterpret_cast<const __m128i*>(m[2]));
    return _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(t[0], m0), _mm_shuffle_epi8(t[1], m1)),
                        _mm_shuffle_epi8(t[2], m2));
}

// (a w1 + b w2 + c w3 + offset) >> shift for the low or the high four
// 16-bit lanes of (a, b, c).
template <bool kHigh>
__attribute__((target("ssse3"))) inline __m128i weigh4(__m128i a, __m128i b, __m128i c, __m128i wab, __m128i wc,
                                                       __m128i offset, int shift) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i ab = kHigh ? _mm_unpackhi_epi16(a, b) : _mm_unpacklo_epi16(a, b);
    const __m128i c0 = kHigh ? _mm_unpackhi_epi16(c, zero) : _mm_unpacklo_epi16(c, zero);
    const __m128i sum = _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(ab, wab), _mm_madd_epi16(c0, wc)), offset);
    return _mm_sra_epi32(sum, _mm_cvtsi32_si128(shift));
}

// Eight 16-bit values (r, g, b) weighed into eight bytes (in the low half).
__attribute__((target("ssse3"))) inline __m128i weigh8(__m128i r, __m128i g, __m128i b, __m128i wrg, __m128i wb,
                                                       __m128i offset, int shift) {
    const __m128i lo = weigh4<false>(r, g, b, wrg, wb, offset, shift);
    const __m128i hi = weigh4<true>(r, g, b, wrg, wb, offset, shift);
    const __m128i words = _mm_packs_epi32(lo, hi);
    return _mm_packus_epi16(words, words);
}

__attribute__((target("ssse3"))) void rowPairSsse3(const BYTE* top, const BYTE* bottom, LONG w, BYTE* y0,
                                                   BYTE* y1, BYTE* u, BYTE* v, const Weights& k) {
    static const Shuffles shuffles;
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(1);
    const __m128i wY = _mm_set1_epi32((int32_t)(uint16_t)k.yr | (int32_t)k.yg << 16);
    const __m128i wYb = _mm_set1_epi32((uint16_t)k.yb);
    const __m128i wU = _mm_set1_epi32((int32_t)(uint16_t)k.ur | (int32_t)k.ug << 16);
    const __m128i wUb = _mm_set1_epi32((uint16_t)k.ub);
    const __m128i wV = _mm_set1_epi32((int32_t)(uint16_t)k.vr | (int32_t)k.vg << 16);
    const __m128i wVb = _mm_set1_epi32((uint16_t)k.vb);
    const __m128i yOffset = _mm_set1_epi32(k.yOffset), cOffset = _mm_set1_epi32(kChromaOffset);
    LONG x = 0;
    for (; x + 16 <= w; x += 16) {
        __m128i sums[3];   // blue, green, red: the sums of each 2 x 2 block
        const BYTE* rows[2] = {top + x * 3, bottom + x * 3};
        BYTE* lumas[2] = {y0 + x, y1 + x};
        for (int row = 0; row < 2; ++row) {
            const __m128i t[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[row])),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[row] + 16)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[row] + 32))};
            __m128i c[3];
            for (int ch = 0; ch < 3; ++ch) {
                c[ch] = channel(t, shuffles.part[ch]);
                const __m128i pairs = _mm_maddubs_epi16(c[ch], ones);
                sums[ch] = row == 0 ? pairs : _mm_add_epi16(sums[ch], pairs);
            }
            const __m128i lo = weigh8(_mm_unpacklo_epi8(c[2], zero), _mm_unpacklo_epi8(c[1], zero),
                                      _mm_unpacklo_epi8(c[0], zero), wY, wYb, yOffset, 15);
            const __m128i hi = weigh8(_mm_unpackhi_epi8(c[2], zero), _mm_unpackhi_epi8(c[1], zero),
                                      _mm_unpackhi_epi8(c[0], zero), wY, wYb, yOffset, 15);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(lumas[row]), _mm_unpacklo_epi64(lo, hi));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(u + x / 2),
                         weigh8(sums[2], sums[1], sums[0], wU, wUb, cOffset, 17));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(v + x / 2),
                         weigh8(sums[2], sums[1], sums[0], wV, wVb, cOffset, 17));
    }
    rowPairFrom(x, top, bottom, w, y0, y1, u, v, k);
}

void rowPairScalar(const BYTE* top, const BYTE* bottom, LONG w, BYTE* y0, BYTE* y1, BYTE* u, BYTE* v,
                   const Weights& k) {
    rowPairFrom(0, top, bottom, w, y0, y1, u, v, k);
}

typedef void (*RowPair)(const BYTE*, const BYTE*, LONG, BYTE*, BYTE*, BYTE*, BYTE*, const Weights&);

RowPair bestRowPair() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") ? rowPairSsse3 : rowPairScalar;
}

struct Conversion {
    const Picture* picture;
    const Weights* weights;
    RowPair rowPair;
    BYTE *y, *u, *v;
};

// Top row first: picture row h - 1 - y.  The last row of an odd height
// pairs with itself (its luma written twice, the same bytes).
void convertRows(const TxeTile& band, const void* context) {
    const Conversion& c = *static_cast<const Conversion*>(context);
    const Picture& p = *c.picture;
    const LONG w = p.header.biWidth, h = p.header.biHeight, cw = (w + 1) / 2;
    for (LONG cy = band.y0; cy < band.y1; ++cy) {
        const LONG y0 = cy * 2, y1 = y0 + 1 < h ? y0 + 1 : y0;
        c.rowPair(&p.bits[(size_t)(h - 1 - y0) * p.stride()], &p.bits[(size_t)(h - 1 - y1) * p.stride()], w,
                  c.y + (size_t)y0 * w, c.y + (size_t)y1 * w, c.u + (size_t)cy * cw, c.v + (size_t)cy * cw,
                  *c.weights);
    }
}

// The thread count of the fork-join, chosen once.
int threads() {
    TxeChooseThreads();
    return TxeThreads();
}

}  // namespace

void PictureToYuv420(const Picture& p, std::vector<BYTE>& planes, bool tvRange, bool bt709) {
    static const RowPair rowPair = bestRowPair();
    static const int forked = threads();
    (void)forked;
    const Weights& k = bt709 ? (tvRange ? kTv709 : kFull709) : (tvRange ? kTv : kFull);
    const LONG w = p.header.biWidth, h = p.header.biHeight;
    const LONG cw = (w + 1) / 2, ch = (h + 1) / 2;
    planes.resize((size_t)w * h + 2 * (size_t)cw * ch);
    BYTE* Y = planes.data();
    BYTE* U = Y + (size_t)w * h;
    BYTE* V = U + (size_t)cw * ch;
    const Conversion job{&p, &k, rowPair, Y, U, V};
    // Bands of chroma rows on the thread pool, as the modules cut their
    // tiles; a "pixel" of the band is a column of a row pair.
    TxeTile rows{};
    rows.frameWidth = rows.x1 = 2 * w;
    rows.frameHeight = rows.y1 = ch;
    TxeRenderBands(rows, convertRows, &job, 1);
}

Y4mWriter::~Y4mWriter() {
    if (!file_) return;
    std::string ignored;
    stopThread(ignored);
    if (stdout_) {
        fflush(file_);
        return;
    }
    fclose(file_);
    DiscardPart(path_);   // never finished: the target keeps what it had
}

bool Y4mWriter::open(const std::string& path, LONG width, LONG height, int fps, bool tvRange,
                     std::string& error) {
    Y4mStreamInfo info;
    info.rateNum = (unsigned)fps;
    return open(path, width, height, info, tvRange, error);
}

bool Y4mWriter::open(const std::string& path, LONG width, LONG height, const Y4mStreamInfo& info, bool tvRange,
                     std::string& error) {
    stdout_ = path == "-";
    if (stdout_) {
        _setmode(_fileno(stdout), _O_BINARY);
        file_ = stdout;
    } else {
        file_ = OpenStdio(PartName(path), "wb");
    }
    path_ = path;
    if (!file_) {
        error = "the file " + path + " cannot be created: " + strerror(errno);
        return false;
    }
    width_ = width;
    height_ = height;
    tvRange_ = tvRange;
    bt709_ = info.bt709;
    if (fprintf(file_, "YUV4MPEG2 W%ld H%ld F%u:%u Ip A%u:%u C%s XCOLORRANGE=%s%s\n", (long)width, (long)height,
                info.rateNum, info.rateDen, info.aspectNum, info.aspectDen, info.chromaTag.c_str(),
                tvRange ? "LIMITED" : "FULL", info.bt709 ? " XCOLORMATRIX=BT709" : "") < 0) {
        error = std::string("writing the stream header failed: ") + strerror(errno);
        return false;
    }
    // The header goes out at once: a reader waiting on a pipe learns the
    // stream's shape before the first frame renders.  The frames follow
    // on the file's own handle.
    fflush(file_);
    handle_ = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_)));
    stopping_ = failed_ = busy_ = false;
    thread_ = std::thread([this] { writeLoop(); });
    return true;
}

bool Y4mWriter::writeAll(const void* data, size_t n) {
    const BYTE* p = static_cast<const BYTE*>(data);
    while (n) {
        DWORD done = 0;
        const DWORD ask = n > (1u << 26) ? (1u << 26) : (DWORD)n;
        if (!WriteFile(handle_, p, ask, &done, nullptr) || done == 0) return false;
        p += done;
        n -= done;
    }
    return true;
}

void Y4mWriter::writeLoop() {
    for (;;) {
        const std::vector<BYTE>* planes;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || pending_; });
            if (!pending_) return;
            planes = pending_;
        }
        // Straight to the system, a whole frame a call: the C library's
        // stream cuts it into 4 KB writes, each a round trip through Wine.
        const bool ok = writeAll("FRAME\n", 6) && writeAll(planes->data(), planes->size());
        const int code = ok ? 0 : EPIPE;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pending_ = nullptr;
            busy_ = false;
            if (!ok && !failed_) {
                failed_ = true;
                error_ = std::string("writing a frame failed (the reader stopped?): ") + strerror(code);
            }
        }
        changed_.notify_all();
    }
}

bool Y4mWriter::waitIdle(std::string& error) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    if (failed_) error = error_;
    return !failed_;
}

bool Y4mWriter::write(const Picture& frame, std::string& error) {
    // Converted while the thread writes the frame before.
    std::vector<BYTE>& planes = planes_[filling_];
    PictureToYuv420(frame, planes, tvRange_, bt709_);
    if (!waitIdle(error)) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = &planes;
        busy_ = true;
    }
    changed_.notify_all();
    filling_ ^= 1;
    return true;
}

// Lets the thread write the frame in hand, then ends it; false when a
// write failed, with its reason.
bool Y4mWriter::stopThread(std::string& error) {
    if (!thread_.joinable()) return true;
    const bool ok = waitIdle(error);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    return ok;
}

bool Y4mWriter::close(std::string& error) {
    if (!file_) return true;
    bool ok = stopThread(error);
    const bool flushed = fflush(file_) == 0;
    if (!stdout_) ok = fclose(file_) == 0 && flushed && ok;
    else ok = flushed && ok;
    file_ = nullptr;
    if (!ok && error.empty()) error = std::string("finishing the stream failed: ") + strerror(errno);
    if (stdout_) return ok;
    if (!ok) {
        DiscardPart(path_);
        return false;
    }
    return CommitPart(path_, error);
}

}  // namespace txhost
