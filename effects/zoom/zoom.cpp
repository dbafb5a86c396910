// Zoom cross: source 1 zooms in towards a point while it dissolves into
// source 2.
//
// The parameters are the table below (kParams).  Zoom first goes to 100 times
// by the middle, then fades to source 2 (xfade's idea, smooth; the zoom
// unused); xfade's zoomin itself is a mode of its own (xfadeZoom); a zoom
// below 100 percent acts as 100.  The zoom grows in step with the progress,
// 1 + progress x (zoom - 1), and each pixel of source 1 is interpolated
// bilinearly at its place in the enlarged picture; the dissolve weight is the
// progress.  Progress 0 samples source 1 on its own pixel centres (exactly
// source 1) and 1 is all source 2.
//
// In place: a pixel reads source 1 between itself and the point; see
// renderBand for the order that keeps what is still to be read.  Across
// tiles the picture moves into tiles already rendered, and a tile wider
// than 4096 pixels goes in bands that read each other's columns, so in
// place is exact for one tile up to that width.  The rows kept aside take
// about 90 KB of stack.
#include <string.h>
#include "txe_edge.h"
#include "txe_module.h"
#include "txe_params.h"
#include "txe_resample.h"
#include "txe_scratch.h"
#include "txe_shapes.h"

namespace {

const TxeDescription kDescription = {
    .group = "Stylised",
    .title = "Zoom Cross",
    .description = "The first clip zooms in towards a point as it dissolves into the second.",
    .nTEType = TXE_TYPE_STYLISED,
    .dwDefaultParam0 = 0,  // not used
};

constexpr LONG kWide = 4096;   // columns resampled at a time
enum ZoomMode : DWORD { kZoomWhileDissolving = 0, kZoomThenFade = 1, kXfadeZoom = 2 };

struct ZoomParams {
    ZoomMode mode;
    DWORD percent;   // the zoom at the end
    float centreX, centreY;
};

constexpr TxeChoiceDef kModes[] = {
    {kZoomWhileDissolving, "dissolve", "Zoom while dissolving"},
    {kZoomThenFade, "zoomthenfade", "Zoom first, then fade"},
    {kXfadeZoom, "xfade", "Zoom into a pixel, then fade"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("mode", "Mode", "How the zoom and the dissolve share the time", TXE_FIELD_PARAM0, kModes,
                   kZoomWhileDissolving, TXE_MEMBER(ZoomParams, mode)),
    {.name = "zoom", .title = "Zoom", .help = "The zoom reached at the end (0 gives 400)", .field = TXE_FIELD_PARAM2,
     .kind = TXE_KIND_INTEGER, .unit = TXE_UNIT_PERCENT, .def = 400, .max = 10000, .outside = kTxeOutsideClamp,
     .zeroSentinel = true, .zeroIs = 400, .to = TXE_MEMBER(ZoomParams, percent)},
    TXE_CENTRE_PARAMS(ZoomParams),
};

#define ZOOM(mode, zoom) {"mode", mode}, {"zoom", zoom}, {"centrex", 0.5}, {"centrey", 0.5}
constexpr TxePresetSettings kPresets[] = {
    {.name = "zoomin", .title = "Zoom in", .set = {ZOOM("xfade", 0)}},
    {.name = "zoominsmooth", .title = "Zoom in, smooth", .set = {ZOOM("zoomthenfade", 0)}},
    {.name = "zoomcross", .title = "Zoom cross", .set = {ZOOM("dissolve", 400)}},
    {.name = "zoomdeep", .title = "Deep zoom", .set = {ZOOM("dissolve", 1500)}},
};
#undef ZOOM

constexpr auto kTable = TxeTableOf<ZoomParams>(kParams, kPresets);

constexpr DWORD kLeastPercent = 100;   // no zoom out
constexpr long long kUnit = 65536;   // the zoom in 1/65536

long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Where target pixel i of a line of n reads source 1, in 1/256 pixel: the
// point c plus the distance scaled down by the zoom, clamped to the line.
struct Axis {
    LONG n;
    long long c;       // the point, 1/256 pixel
    long long zoom;    // 1/65536

    long long at(LONG i) const {
        long long u = c + floorDiv((256LL * i + 128 - c) * kUnit, zoom) - 128;
        const long long last = 256LL * (n - 1);
        if (u < 0) u = 0;
        return u > last ? last : u;
    }
    // The first pixel whose centre lies at or past the point.
    LONG split() const {
        long long i = floorDiv(c - 128 + 255, 256);
        return i < 0 ? 0 : i > n ? n : (LONG)i;
    }
};

// The tap of target pixel i on an axis (a line of one pixel reads it).
TxeTap tapOf(const Axis& axis, LONG i) {
    return axis.n > 1 ? TxeTapAt(axis.at(i), axis.n) : TxeTap{0, 0};
}

// Columns [c0, c1) of every row of the tile.  Each target row blends two
// source rows resampled across; a source row is resampled once and kept
// while the rows that need it are rendered (the zoom is at least 1, so
// consecutive target rows need the same or neighbouring source rows).
//
// In place over source 1: rows below the point read source rows from
// themselves up to the first row at or above the point (`split`), rows
// above it read from the row under `split` up to themselves.  So the two
// rows at the point are resampled before anything is written, the rows
// below are rendered upwards and the rows above downwards; every other row
// is read before it is written.  Over source 2 each row is put together in
// a scratch row and only then dissolved into the target.
struct RowSource {
    BYTE rows[4][kWide * 3 + 1];   // two kept at the point, two rolling; a byte of room
    LONG held[4] = {-1, -1, -1, -1};
    int next = 2;              // the rolling slot to fill next
};

void renderBand(const TxeTile& t, const Axis& across, const Axis& up, unsigned weight, LONG c0, LONG c1) {
    TxeTap taps[kWide];
    for (LONG x = c0; x < c1; ++x) taps[x - c0] = tapOf(across, x);
    const LONG n = c1 - c0;
    const size_t bytes = (size_t)n * 3;
    const bool single = across.n == 1;   // a frame one pixel wide: that pixel
    RowSource src;
    BYTE mixed[kWide * 3];
    auto resample = [&](int slot, LONG r) {
        if (single) memcpy(src.rows[slot], t.src1.row(r), 3);
        else TxeResampleRow(src.rows[slot], t.src1.row(r), taps, n);
        src.held[slot] = r;
    };
    auto row = [&](LONG r, int keep) -> int {
        for (int i = 0; i < 4; ++i)
            if (src.held[i] == r) return i;
        int slot = src.next;
        if (slot == keep) slot = 5 - slot;   // the other rolling slot
        src.next = 5 - slot;
        resample(slot, r);
        return slot;
    };
    const LONG split = up.split();
    if (split - 1 >= 0 && split - 1 < up.n) resample(0, split - 1);
    if (split < up.n) resample(1, split);
    auto renderRow = [&](LONG y) {
        const TxeTap v = tapOf(up, y);
        const LONG r = (LONG)(v.offset / 3);
        const int first = row(r, -1);
        const BYTE* picture = src.rows[first];
        if (v.frac) {
            const int second = row(r + 1, first);
            TxeBlendBytes(mixed, src.rows[first], src.rows[second], bytes, v.frac);
            picture = mixed;
        }
        TxeBlendBytes(t.target.pixel(c0, y), picture, t.src2.pixel(c0, y), bytes, weight);
    };
    for (LONG y = t.y0; y < (split < t.y1 ? split : t.y1); ++y) renderRow(y);          // below the point
    for (LONG y = t.y1 - 1; y >= (split > t.y0 ? split : t.y0); --y) renderRow(y);     // above it
}

// xfade's zoomin (mode "xfade"): with P = 1 - progress, source 1's pixel is
// the nearest at or after (ceil) the point the zoom z = smoothstep(0.5, 1,
// P) maps it to, u = (x / w - 0.5) z + 0.5 of the width (and so for the
// height, from the top), so the first half zooms without end into the
// pixel just after the middle, whose colour the second half fades to
// source 2 by smoothstep(0, 0.5, P).  Positions in integers (z in 1/2^32),
// so tiles and bands agree.  In place: a pixel reads source 1 between the
// middle and itself, so rows go from the tile's edges inwards, each
// gathered aside before it is written.
struct XfadeAxis {
    int64_t n, z;   // extent; the zoom in 1/2^32
    // ceil(u (n - 1)) for element i from the top (left).
    LONG at(LONG i) const {
        const int64_t den = 2 * n * ((int64_t)1 << 32);
        const int64_t num = (n - 1) * n * ((int64_t)1 << 32) + (n - 1) * (2 * (int64_t)i - n) * z;
        const int64_t c = num >= 0 ? (num + den - 1) / den : -((-num) / den);
        return (LONG)(c < 0 ? 0 : c > n - 1 ? n - 1 : c);
    }
};

void xfadeZoom(const TxeTile& t) {
    const double P = 1.0 - (double)t.progress;
    const int64_t z = (int64_t)(TxeSmoothstep(0.5, 1.0, P) * 4294967296.0 + 0.5);
    const unsigned weight = TxeWeight256(1.0f - (float)TxeSmoothstep(0.0, 0.5, P));   // of source 2
    const XfadeAxis across{t.frameWidth, z}, up{t.frameHeight, z};
    const LONG n = t.x1 - t.x0;
    const size_t rowBytes = ((size_t)n * 3 + 15) & ~(size_t)15;
    BYTE* block = TxeScratch(rowBytes + (size_t)n * sizeof(LONG));
    if (!block) {   // no memory: the plain fade
        TxeForEachRow(t, [&](LONG, BYTE* d, const BYTE* a, const BYTE* b) { TxeBlendBytes(d, a, b, (size_t)n * 3, weight); });
        return;
    }
    BYTE* row = block;
    LONG* column = reinterpret_cast<LONG*>(block + rowBytes);
    for (LONG x = t.x0; x < t.x1; ++x) column[x - t.x0] = across.at(x);
    auto one = [&](LONG y) {
        const BYTE* s = t.src1.row(t.frameHeight - 1 - up.at(t.frameHeight - 1 - y));
        for (LONG i = 0; i < n; ++i) {
            const BYTE* q = s + 3 * column[i];
            row[3 * i] = q[0], row[3 * i + 1] = q[1], row[3 * i + 2] = q[2];
        }
        TxeBlendBytes(t.target.pixel(t.x0, y), row, t.src2.pixel(t.x0, y), (size_t)n * 3, weight);
    };
    // Farthest from the middle first; of two alike far, the upper (which
    // may read the lower, ceil rounding down the picture).
    LONG lo = t.y0, hi = t.y1 - 1;
    const LONG twiceMiddle = t.frameHeight - 1;
    while (lo <= hi) {
        const LONG dLo = twiceMiddle - 2 * lo, dHi = 2 * hi - twiceMiddle;
        if ((dLo < 0 ? -dLo : dLo) > (dHi < 0 ? -dHi : dHi)) one(lo++);
        else one(hi--);
    }
}

void renderTile(const TxeTile& t, const ZoomParams& p) {
    if (p.mode == kXfadeZoom) return xfadeZoom(t);
    const DWORD percent = p.percent < kLeastPercent ? kLeastPercent : p.percent;
    // One multiply and one add in double: the same zoom on every machine.
    const long long span = (long long)(percent - 100) * kUnit / 100;
    long long zoom = kUnit + (long long)((double)t.progress * (double)span + 0.5);
    unsigned weight = TxeWeight256(t.progress);
    if (p.mode == kZoomThenFade) {
        // The first half zooms source 1 until its middle fills the frame
        // (1 / s with s = smoothstep(0.5, 1, 1 - progress), at most 100
        // times), the second fades from there to source 2.
        const double s = TxeSmoothstep(0.5, 1.0, 1.0 - t.progress);
        zoom = (long long)(kUnit / (s > 0.01 ? s : 0.01) + 0.5);
        weight = TxeWeight256(1.0f - (float)TxeSmoothstep(0.0, 0.5, 1.0 - t.progress));
    }
    const Axis across{t.frameWidth, (long long)((double)p.centreX * t.frameWidth * 256.0 + 0.5),
                      zoom};
    const Axis up{t.frameHeight,
                  (long long)((1.0 - (double)p.centreY) * t.frameHeight * 256.0 + 0.5), zoom};
    // Tiles wider than a band go in bands: each row of a band is resampled
    // whole before it is written, so in place is exact up to that width.
    for (LONG c0 = t.x0; c0 < t.x1; c0 += kWide)
        renderBand(t, across, up, weight, c0, t.x1 - c0 > kWide ? c0 + kWide : t.x1);
}

}  // namespace

TXE_MODULE(kDescription, kTable, renderTile, kTxeReadsNeighbours)
