// Squeeze: source 1 is squeezed towards the frame's middle line into a band
// that narrows to nothing, uncovering source 2 around it.
//
// The parameter is the table below (kParams): into a horizontal band the
// picture's height shrinks, into a vertical one its width.  The band is (1 -
// progress) of the frame; each band pixel is the linear interpolation of
// source 1 at its squeezed position, and the band's edge pixels mix with
// source 2 by coverage.  Progress 0 copies source 1 and 1 copies source 2
// exactly.  The nearest bands (xfade's squeezeh and squeezev) show each row
// (column) the nearest of source 1, with hard edges (NearestBand).
//
// In place: band pixels read source 1 farther from the middle than
// themselves, so the band is rendered from the middle outwards and source 2
// around it last.
#include "txe_module.h"
#include <string.h>
#include "txe_params.h"
#include "txe_resample.h"

namespace {

const TxeDescription kDescription = {
    .group = "Slides",
    .title = "Squeeze",
    .description = "The first clip is squeezed into a band across the middle that narrows to nothing over the second clip.",
    .nTEType = TXE_TYPE_SLIDE,
    .dwDefaultParam0 = 0,  // into a horizontal band
};

enum SqueezeVariant : DWORD { kIntoRow = 0, kIntoColumn = 1, kNearestRow = 2, kNearestColumn = 3 };

struct SqueezeParams {
    SqueezeVariant band;
};

constexpr TxeChoiceDef kBands[] = {
    {kIntoRow, "horizontal", "Into a horizontal band"},
    {kIntoColumn, "vertical", "Into a vertical band"},
    {kNearestRow, "horizontalnearest", "Horizontal band, nearest rows"},
    {kNearestColumn, "verticalnearest", "Vertical band, nearest columns"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("band", "Band", "The band the first clip is squeezed into", TXE_FIELD_PARAM0, kBands, kIntoRow,
                   TXE_MEMBER(SqueezeParams, band)),
};

constexpr TxePresetSettings kPresets[] = {
    {.name = "squeezeh", .title = "Squeeze into a horizontal band", .set = {{"band", "horizontalnearest"}}},
    {.name = "squeezev", .title = "Squeeze into a vertical band", .set = {{"band", "verticalnearest"}}},
    {.name = "squeezehsmooth", .title = "Smooth squeeze, horizontal band", .set = {{"band", "horizontal"}}},
    {.name = "squeezevsmooth", .title = "Smooth squeeze, vertical band", .set = {{"band", "vertical"}}},
};

constexpr auto kTable = TxeTableOf<SqueezeParams>(kParams, kPresets);

long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The band along a line of n elements, in 1/256 element: [lo, hi), centred.
struct Band {
    LONG n;
    long long centre, lo, hi, half;
    LONG middle;   // first element whose centre lies at or above the middle

    Band(float progress, LONG extent) : n(extent) {
        centre = 128LL * extent;
        half = (long long)((1.0 - (double)progress) * (double)centre + 0.5);
        lo = centre - half;
        hi = centre + half;
        middle = extent / 2;
    }
    bool inside(LONG x) const { return lo <= 256LL * x && 256LL * x + 256 <= hi; }
    bool crossed(LONG x) const { return !inside(x) && 256LL * x < hi && 256LL * x + 256 > lo; }
    // 256ths of element x the band covers.
    unsigned cover(LONG x) const {
        long long a = lo > 256LL * x ? lo : 256LL * x, b = hi < 256LL * x + 256 ? hi : 256LL * x + 256;
        return b > a ? (unsigned)(b - a) : 0;
    }
    // Position of source element read for element x inside the band, in
    // 1/256 element: the middle plus the distance scaled by n / band.
    long long source(LONG x) const {
        const long long from = (256LL * x + 128 - centre) * centre;
        long long u = centre + floorDiv(from, half) - 128;
        const long long last = 256LL * (n - 1);
        return u < 0 ? 0 : u > last ? last : u;
    }
};

// One line of the element order: the middle outwards on each side.
template <class Fn>
void fromMiddleOut(LONG lo, LONG hi, LONG middle, Fn fn) {
    for (LONG x = middle > lo ? middle : lo; x < hi; ++x) fn(x);
    for (LONG x = (middle < hi ? middle : hi) - 1; x >= lo; --x) fn(x);
}

void mixCover(BYTE* d, const BYTE* inside, const BYTE* outside, size_t n, unsigned cover) {
    TxeBlendBytes(d, outside, inside, n, cover);
}

// Rows squeezed: each target row reads one or two rows of source 1.
void squeezeRows(const TxeTile& t, const Band& band) {
    const size_t n = (size_t)(t.x1 - t.x0) * 3;
    fromMiddleOut(t.y0, t.y1, band.middle, [&](LONG y) {
        BYTE* d = t.target.pixel(t.x0, y);
        if (band.inside(y)) {
            const long long u = band.source(y);
            const LONG r = (LONG)(u >> 8);
            const unsigned frac = (unsigned)(u & 255);
            const BYTE* s = t.src1.pixel(t.x0, r);
            if (frac == 0) TxeCopyBytes(d, s, n);
            else TxeBlendBytes(d, s, t.src1.pixel(t.x0, r + 1), n, frac);
        } else if (band.crossed(y)) {
            // The band's outermost source row over part of the pixel.
            const LONG edge = y < band.middle ? 0 : band.n - 1;
            mixCover(d, t.src1.pixel(t.x0, edge), t.src2.pixel(t.x0, y), n, band.cover(y));
        } else {
            TxeCopyBytes(d, t.src2.pixel(t.x0, y), n);
        }
    });
}

// Columns squeezed: the source column of each target column is worked out
// once per tile, then every row is gathered from its source row.  Right of
// the middle the walk goes right and left of it left, so that in place each
// pixel is read before the walk writes over it; source 2 around the band
// comes last.
constexpr LONG kWide = 2048;   // columns of taps worked out at a time

struct ColumnTaps {
    LONG c0 = 0, c1 = 0;
    TxeTap tap[kWide];

    void set(const Band& band, LONG from, LONG to) {
        c0 = from;
        c1 = to;
        for (LONG x = c0; x < c1; ++x) tap[x - c0] = band.n > 1 ? TxeTapAt(band.source(x), band.n) : TxeTap{0, 0};
    }
};

// A band row gathered aside first (the gather stores a byte beyond each
// pixel), then copied into the target.
void gatherRow(BYTE* row, const BYTE* s, const ColumnTaps& taps, bool oneColumn) {
    BYTE scratch[kWide * 3 + 1];
    const LONG n = taps.c1 - taps.c0;
    if (oneColumn) {   // a frame one pixel wide: the band is that column
        for (LONG i = 0; i < n; ++i) scratch[i * 3] = s[0], scratch[i * 3 + 1] = s[1], scratch[i * 3 + 2] = s[2];
    } else {
        TxeResampleRow(scratch, s, taps.tap, n);
    }
    memcpy(row + (size_t)taps.c0 * 3, scratch, (size_t)n * 3);
}

void squeezeColumns(const TxeTile& t, const Band& band) {
    // Whole band columns [fullLo, fullHi) of the frame, clipped to the tile;
    // the columns the band's two edges cross.
    LONG fullLo = (LONG)-floorDiv(-band.lo, 256), fullHi = (LONG)floorDiv(band.hi, 256);
    if (fullHi < fullLo) fullHi = fullLo;   // a band within one or two pixels
    const LONG bandLo = fullLo < t.x0 ? t.x0 : fullLo > t.x1 ? t.x1 : fullLo;
    const LONG bandHi = fullHi < bandLo ? bandLo : fullHi > t.x1 ? t.x1 : fullHi;
    const LONG crossed[2] = {band.lo & 255 ? (LONG)floorDiv(band.lo, 256) : -1,
                             band.hi & 255 ? (LONG)floorDiv(band.hi, 256) : -1};
    const LONG mid = band.middle < bandLo ? bandLo : band.middle > bandHi ? bandHi : band.middle;
    // The band in passes of at most kWide columns each side (one pass for
    // frames up to 4096 wide), the middle outwards.
    ColumnTaps right, left;
    for (LONG pass = 0;; ++pass) {
        const LONG r0 = mid + pass * kWide, l1 = mid - pass * kWide;
        const bool doRight = r0 < bandHi, doLeft = l1 > bandLo;
        if (!doRight && !doLeft) break;
        if (doRight) right.set(band, r0, bandHi - r0 > kWide ? r0 + kWide : bandHi);
        if (doLeft) left.set(band, l1 - bandLo > kWide ? l1 - kWide : bandLo, l1);
        for (LONG y = t.y0; y < t.y1; ++y) {
            if (doRight) gatherRow(t.target.row(y), t.src1.row(y), right, band.n < 2);
            if (doLeft) gatherRow(t.target.row(y), t.src1.row(y), left, band.n < 2);
        }
    }
    // Then the band's edge pixels (worked out before source 2 covers the
    // source 1 pixels they read) and source 2 around the band.
    for (LONG y = t.y0; y < t.y1; ++y) {
        BYTE edge[2][3];
        for (int e = 0; e < 2; ++e) {
            const LONG x = crossed[e];
            if (x < t.x0 || x >= t.x1 || (e == 1 && x == crossed[0])) continue;
            const BYTE* in = t.src1.pixel(x < band.middle ? 0 : band.n - 1, y);
            mixCover(edge[e], in, t.src2.pixel(x, y), 3, band.cover(x));
        }
        if (t.x0 < bandLo)
            TxeCopyBytes(t.target.pixel(t.x0, y), t.src2.pixel(t.x0, y), (size_t)(bandLo - t.x0) * 3);
        if (bandHi < t.x1)
            TxeCopyBytes(t.target.pixel(bandHi, y), t.src2.pixel(bandHi, y), (size_t)(t.x1 - bandHi) * 3);
        for (int e = 0; e < 2; ++e) {
            const LONG x = crossed[e];
            if (x < t.x0 || x >= t.x1 || (e == 1 && x == crossed[0])) continue;
            BYTE* o = t.target.pixel(x, y);
            o[0] = edge[e][0], o[1] = edge[e][1], o[2] = edge[e][2];
        }
    }
}

// The nearest squeeze (xfade's squeezeh, squeezev): with P = 1 - progress
// and i counted from the frame's top (or left) over n elements, element i
// shows element round((n - 1) z) of source 1 where z = 0.5 + (i / n - 0.5)
// / P lies in [0, 1], and source 2 elsewhere.  In integers (P in 1/2^32),
// so every tile and band picks the same element.
struct NearestBand {
    int64_t n, pq;   // extent; P in 1/2^32
    explicit NearestBand(float progress, LONG extent)
        : n(extent), pq((int64_t)((1.0 - (double)progress) * 4294967296.0 + 0.5)) {}
    // The element of source 1 shown at i (from the top or left), or -1.
    LONG source(LONG i) const {
        const int64_t off = (2 * (int64_t)i - n) * ((int64_t)1 << 32);   // (2i - n) 2^32
        const int64_t reach = n * pq;                                     // n P 2^32
        if (pq <= 0 || off < -reach || off > reach) return -1;
        // (n - 1) z = (n - 1) / 2 + (n - 1)(2i - n) / (2 n P), rounded.
        const int64_t den = 2 * reach;
        const int64_t num = (n - 1) * reach + (n - 1) * off;   // over den
        const int64_t r = (2 * num + den) / (2 * den);
        return (LONG)(r < 0 ? 0 : r > n - 1 ? n - 1 : r);
    }
};

void nearestRows(const TxeTile& t) {
    const NearestBand band(t.progress, t.frameHeight);
    const size_t n = (size_t)(t.x1 - t.x0) * 3;
    // Rows read source 1 farther from the middle than themselves: the
    // middle outwards, so that in place every row is read before it is
    // written.
    fromMiddleOut(t.y0, t.y1, t.frameHeight / 2, [&](LONG y) {
        const LONG s = band.source(t.frameHeight - 1 - y);
        BYTE* d = t.target.pixel(t.x0, y);
        if (s < 0) TxeCopyBytes(d, t.src2.pixel(t.x0, y), n);
        else TxeCopyBytes(d, t.src1.pixel(t.x0, t.frameHeight - 1 - s), n);
    });
}

void nearestColumns(const TxeTile& t) {
    const NearestBand band(t.progress, t.frameWidth);
    // The band's columns form one run [lo, hi) of the tile: gathered aside
    // (four bytes a pixel, each store overlapping the next, so one spare
    // byte), then source 2 around it, then the band copied in.
    LONG source[kWide];
    BYTE gathered[kWide * 3 + 4];
    for (LONG x0 = t.x0; x0 < t.x1; x0 += kWide) {
        const LONG x1 = t.x1 - x0 > kWide ? x0 + kWide : t.x1;
        LONG lo = x1, hi = x0;
        for (LONG x = x0; x < x1; ++x) {
            source[x - x0] = band.source(x);
            if (source[x - x0] >= 0) {
                if (lo > x) lo = x;
                hi = x + 1;
            }
        }
        for (LONG y = t.y0; y < t.y1; ++y) {
            BYTE* d = t.target.row(y);
            const BYTE *a = t.src1.row(y), *b = t.src2.row(y);
            const LONG last = t.frameWidth - 1;
            for (LONG x = lo; x < hi; ++x) {
                const LONG s = source[x - x0];
                BYTE* g = gathered + 3 * (x - lo);
                if (s < last) memcpy(g, a + 3 * s, 4);
                else g[0] = a[3 * s], g[1] = a[3 * s + 1], g[2] = a[3 * s + 2];
            }
            if (lo > x0) TxeCopyBytes(d + 3 * x0, b + 3 * x0, (size_t)(lo - x0) * 3);
            if (hi < x1 && hi >= lo) TxeCopyBytes(d + 3 * (hi > x0 ? hi : x0), b + 3 * (hi > x0 ? hi : x0),
                                                  (size_t)(x1 - (hi > x0 ? hi : x0)) * 3);
            if (hi > lo) memcpy(d + 3 * lo, gathered, (size_t)(hi - lo) * 3);
        }
    }
}

void renderTile(const TxeTile& t, const SqueezeParams& p) {
    if (p.band == kNearestRow || p.band == kNearestColumn) {
        if (t.progress <= 0.0f) {   // the first frame is source 1 exactly
            const size_t n = (size_t)(t.x1 - t.x0) * 3;
            TxeForEachRow(t, [&](LONG, BYTE* d, const BYTE* a, const BYTE*) { TxeCopyBytes(d, a, n); });
            return;
        }
        return p.band == kNearestRow ? nearestRows(t) : nearestColumns(t);
    }
    if (p.band == kIntoColumn) squeezeColumns(t, Band(t.progress, t.frameWidth));
    else squeezeRows(t, Band(t.progress, t.frameHeight));
}

}  // namespace

TXE_MODULE(kDescription, kTable, renderTile, kTxeReadsNeighbours)
