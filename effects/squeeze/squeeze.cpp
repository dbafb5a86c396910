// Squeeze: source 1 is squeezed towards the frame's middle line into a band
// that narrows to nothing, uncovering source 2 around it.
//
// The parameter is the table below (kParams): into a horizontal band the
// picture's height shrinks, into a vertical one its width.  The band is (1 -
// progress) of the frame; each band pixel is the linear interpolation of
// source 1 at its squeezed position, and the band's edge pixels mix with
// source 2 by coverage.  Progress 0 copies source 1 and 1 copies source 2
// exactly.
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

enum SqueezeVariant : DWORD { kIntoRow = 0, kIntoColumn = 1 };

struct SqueezeParams {
    SqueezeVariant band;
};

constexpr TxeChoiceDef kBands[] = {
    {kIntoRow, "horizontal", "Into a horizontal band"},
    {kIntoColumn, "vertical", "Into a vertical band"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("band", "Band", "The band the first clip is squeezed into", TXE_FIELD_PARAM0, kBands, kIntoRow,
                   TXE_MEMBER(SqueezeParams, band)),
};

constexpr TxePresetSpec kPresets[] = {
    {.name = "squeezeh", .title = "Squeeze into a horizontal band", .set = {{"band", "horizontal"}}},
    {.name = "squeezev", .title = "Squeeze into a vertical band", .set = {{"band", "vertical"}}},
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

void renderTile(const TxeTile& t, const SqueezeParams& p) {
    if (p.band == kIntoColumn) squeezeColumns(t, Band(t.progress, t.frameWidth));
    else squeezeRows(t, Band(t.progress, t.frameHeight));
}

}  // namespace

TXE_MODULE(kDescription, kTable, renderTile, kTxeReadsNeighbours)
