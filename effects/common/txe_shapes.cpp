#include "txe_shapes.h"
#include "txe_edge.h"

namespace {

constexpr LONG kChunk = 512;   // pixels of weights or colour worked out at a time

int64_t absDiff(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

// Floor of the square root, exact for every 64-bit value we meet: a double
// guess corrected by integer steps, so no machine's rounding shows.
int64_t isqrt(int64_t v) {
    if (v <= 0) return 0;
    int64_t r = (int64_t)__builtin_sqrt((double)v);
    while (r > 0 && r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

// The shape's metric of a pixel centre, from its distances to the centre
// along the row (u) and across rows (v), in 1/256 pixel.  The circle's is
// the squared distance (thresholds are squared to match); the others are
// distances, v stretched so the shape keeps the frame's proportions.
struct Metric {
    TxeShape shape;
    LONG width, height;
    int64_t cx, cy;   // the centre, 1/256 pixel, row 0 at the bottom

    int64_t across(LONG y) const {
        const int64_t dy = absDiff(TxeCentreQ8(y), cy);
        return shape == kTxeCircle ? dy : dy * width / height;
    }
    int64_t at(LONG x, int64_t v) const {
        const int64_t u = absDiff(TxeCentreQ8(x), cx);
        switch (shape) {
        case kTxeBox: return u > v ? u : v;
        case kTxeDiamond: return u + v;
        case kTxeCross: {
            const int64_t longer = u > v ? u : v, shorter = u > v ? v : u;
            return longer > 3 * shorter ? longer : 3 * shorter;
        }
        default: return u * u + v * v;
        }
    }
    // As a distance (the circle's metric is squared).
    int64_t distance(LONG x, LONG y) const {
        const int64_t m = at(x, across(y));
        return shape == kTxeCircle ? isqrt(m) : m;
    }
};

// weight(m) = the largest k in 1..256 with m < limit[k], or 0: the ramp's
// weight of the distance that metric value m stands for.  Limits fall as k
// grows.
struct Thresholds {
    int64_t limit[257];
    int32_t gap[257];    // limit[k - 1] - limit[k] for k >= 2 (0 for 1), where gapsFit
    int64_t widestGap;   // the largest of them
    bool gapsFit;        // every gap below 2^31

    Thresholds(const TxeRamp& ramp, bool squared) {
        limit[0] = INT64_MAX;
        for (unsigned k = 1; k <= 256; ++k) {
            // The largest distance whose weight is at least k.
            int64_t lo = ramp.front() - ramp.width(), hi = ramp.front();   // weight(lo) = 256, weight(hi) = 0
            while (hi - lo > 1) {
                const int64_t mid = lo + (hi - lo) / 2;
                if (ramp.weight((TxeQ8)mid) >= k) lo = mid;
                else hi = mid;
            }
            const int64_t end = lo + 1;   // distances below end weigh k or more
            limit[k] = !squared ? end : end > 0 ? end * end : 0;
        }
        gap[0] = gap[1] = 0;
        widestGap = 0;
        for (unsigned k = 2; k <= 256; ++k) {
            const int64_t g = limit[k - 1] - limit[k];
            if (g > widestGap) widestGap = g;
            gap[k] = g < INT32_MAX ? (int32_t)g : 0;
        }
        gapsFit = widestGap < INT32_MAX;
    }
    unsigned weight(int64_t m) const {
        unsigned lo = 0, hi = 257;   // limit[lo] > m; the answer lies in [lo, hi)
        while (hi - lo > 1) {
            const unsigned mid = (lo + hi) / 2;
            if (m < limit[mid]) lo = mid;
            else hi = mid;
        }
        return lo;
    }
};

struct RowWriter {
    const TxeTile& t;
    const TxeShapeJob& job;
    BYTE colour[kChunk * 3];

    RowWriter(const TxeTile& tile, const TxeShapeJob& j) : t(tile), job(j) {
        for (LONG i = 0; i < kChunk; ++i) {
            colour[i * 3] = j.outside.blue;
            colour[i * 3 + 1] = j.outside.green;
            colour[i * 3 + 2] = j.outside.red;
        }
    }
    void inside(LONG y, LONG x0, LONG x1) const {
        if (x1 > x0) TxeCopyBytes(t.target.pixel(x0, y), job.inside->pixel(x0, y), (size_t)(x1 - x0) * 3);
    }
    void outside(LONG y, LONG x0, LONG x1) const {
        if (x1 <= x0) return;
        if (job.outside.source) {
            TxeCopyBytes(t.target.pixel(x0, y), job.outside.source->pixel(x0, y), (size_t)(x1 - x0) * 3);
            return;
        }
        for (LONG x = x0; x < x1; x += kChunk) {
            const LONG n = x1 - x > kChunk ? kChunk : x1 - x;
            TxeCopyBytes(t.target.pixel(x, y), colour, (size_t)n * 3);
        }
    }
    // Columns [x0, x0 + n) by the weights of their bytes.
    void blend(LONG y, LONG x0, LONG n, const uint16_t* w) const {
        const BYTE* out = job.outside.source ? job.outside.source->pixel(x0, y) : colour;
        TxeBlendWeighted(t.target.pixel(x0, y), out, job.inside->pixel(x0, y), w, (size_t)n * 3);
    }
};

// The weights of consecutive columns walking away from the centre: u, the
// distance along the row, grows by one pixel a step, so the metric is
// updated without a multiplication and the weight only ever falls.
struct EdgeWalk {
    TxeShape shape;
    int64_t u, v, uu;   // uu = u * u + v * v for the circle
    unsigned k = 256;

    EdgeWalk(TxeShape s, int64_t u0, int64_t v0) : shape(s), u(u0), v(v0), uu(u0 * u0 + v0 * v0) {}

    // A soft edge at least 256 steps of the metric wide falls by at most
    // one level a pixel: one decrement without a branch to mispredict.
    // The state lives in locals: the weight stores could alias the members
    // (the build allows any aliasing), which would reload them every pixel.
    template <bool kOneLevel, class MetricFn>
    void walk(const Thresholds& th, uint16_t* w, LONG n, int step, MetricFn metric) {
        int64_t cu = u, cuu = uu;
        unsigned ck = k;
        const int64_t* limit = th.limit;
        for (LONG i = 0; i < n; ++i, w += step) {
            const int64_t m = metric(cu, cuu);
            if (kOneLevel) ck -= (ck > 0 && m >= limit[ck]);
            else
                while (ck > 0 && m >= limit[ck]) --ck;
            w[0] = w[1] = w[2] = (uint16_t)ck;
            cuu += 512 * cu + 65536;
            cu += 256;
        }
        u = cu, uu = cuu, k = ck;
    }
    // The circle's walk of one level a pixel at most, in 32 bits: e is the
    // metric less the present level's limit (the weight falls where e
    // reaches 0), inc the metric's growth to the next pixel.  Both stay
    // within the widest gap plus the largest growth; false (nothing done)
    // when that does not fit 32 bits.  Same weights as the 64-bit walk,
    // a third of the work on a 32-bit processor.
    bool runCircleNarrow(const Thresholds& th, uint16_t* w, LONG n, int step) {
        const int64_t lastInc = 512 * (u + 256 * (int64_t)(n - 1)) + 65536;
        if (!th.gapsFit || th.widestGap + lastInc >= INT32_MAX) return false;
        unsigned ck = k;
        int32_t e = (int32_t)(uu - th.limit[ck]), inc = (int32_t)(512 * u + 65536);
        const int32_t* gap = th.gap;
        for (LONG i = 0; i < n; ++i, w += step) {
            const unsigned falls = e >= 0;
            e -= gap[ck] & -(int32_t)falls;
            ck -= falls;
            w[0] = w[1] = w[2] = (uint16_t)ck;
            e += inc;
            inc += 131072;
        }
        u += 256 * (int64_t)n;
        uu = th.limit[ck] + e;
        k = ck;
        return true;
    }
    template <bool kOneLevel>
    void runShape(const Thresholds& th, uint16_t* w, LONG n, int step) {
        const int64_t cv = v;
        if (kOneLevel && shape == kTxeCircle && runCircleNarrow(th, w, n, step)) return;
        switch (shape) {
        case kTxeBox: return walk<kOneLevel>(th, w, n, step, [cv](int64_t cu, int64_t) { return cu > cv ? cu : cv; });
        case kTxeDiamond: return walk<kOneLevel>(th, w, n, step, [cv](int64_t cu, int64_t) { return cu + cv; });
        case kTxeCross:
            return walk<kOneLevel>(th, w, n, step, [cv](int64_t cu, int64_t) {
                const int64_t longer = cu > cv ? cu : cv, shorter = cu > cv ? cv : cu;
                return longer > 3 * shorter ? longer : 3 * shorter;
            });
        default: return walk<kOneLevel>(th, w, n, step, [](int64_t, int64_t cuu) { return cuu; });
        }
    }
    // n columns; weights stored `step` entries apart (3 or -3).  oneLevel:
    // the edge is wide enough that the weight never falls by two levels
    // from one pixel to the next.
    void run(const Thresholds& th, uint16_t* w, LONG n, int step, bool oneLevel) {
        if (oneLevel) runShape<true>(th, w, n, step);
        else runShape<false>(th, w, n, step);
    }
};

// Rows that share their distance across (v): one row, or a row and its
// mirror about the centre, which get the same weights.
struct RowSet {
    LONG y[2];
    int count;
};

// One side of the centre on the rows: columns [x0, x1) whose metric grows
// towards x1 (ascending) or towards x0.
void renderSide(const RowWriter& out, const Metric& metric, const Thresholds& th, const RowSet& rows, int64_t v,
                LONG x0, LONG x1, bool ascending, bool oneLevel) {
    const LONG n = x1 - x0;
    if (n <= 0) return;
    auto column = [&](LONG i) { return ascending ? x0 + i : x1 - 1 - i; };   // i-th from the centre
    auto m = [&](LONG i) { return metric.at(column(i), v); };
    // Counts of columns (from the centre) that weigh 256, and more than 0.
    auto countBelow = [&](int64_t limit) {
        LONG lo = 0, hi = n;
        while (lo < hi) {
            const LONG mid = lo + (hi - lo) / 2;
            if (m(mid) < limit) lo = mid + 1;
            else hi = mid;
        }
        return lo;
    };
    const LONG full = countBelow(th.limit[256]);
    const LONG some = countBelow(th.limit[1]);
    for (int r = 0; r < rows.count; ++r) {
        const LONG y = rows.y[r];
        if (ascending) {
            out.inside(y, x0, x0 + full);
            out.outside(y, x0 + some, x1);
        } else {
            out.inside(y, x1 - full, x1);
            out.outside(y, x0, x1 - some);
        }
    }
    // The edge: columns [full, some) from the centre, weights by a walk down
    // the thresholds as the metric grows.
    uint16_t w[kChunk * 3];
    EdgeWalk walk(metric.shape, absDiff(TxeCentreQ8(column(full)), metric.cx), v);
    if (full < some) walk.k = th.weight(m(full));   // where the walk starts
    for (LONG c0 = full; c0 < some; c0 += kChunk) {
        const LONG c1 = some - c0 > kChunk ? c0 + kChunk : some;
        if (ascending) walk.run(th, w, c1 - c0, 3, oneLevel);
        else walk.run(th, w + (size_t)(c1 - c0 - 1) * 3, c1 - c0, -3, oneLevel);
        for (int r = 0; r < rows.count; ++r) out.blend(rows.y[r], ascending ? column(c0) : column(c1 - 1), c1 - c0, w);
    }
}

}  // namespace

float TxeCentreParam(float v) {
    if (!(v >= 0.0f)) return v < 0.0f ? 0.0f : 0.5f;   // NaN: the middle
    return v < 1.0f ? v : 1.0f;
}

void TxeRenderShape(const TxeTile& t, const TxeShapeJob& job) {
    Metric metric{job.shape > kTxeCross ? kTxeCircle : job.shape, t.frameWidth, t.frameHeight,
                  (int64_t)((double)TxeCentreParam(job.centreX) * t.frameWidth * 256.0 + 0.5),
                  (int64_t)((1.0 - (double)TxeCentreParam(job.centreY)) * t.frameHeight * 256.0 + 0.5)};
    // The farthest pixel centre is a corner's.
    int64_t farthest = 0;
    const LONG xs[2] = {0, t.frameWidth - 1}, ys[2] = {0, t.frameHeight - 1};
    for (LONG x : xs)
        for (LONG y : ys) {
            const int64_t d = metric.distance(x, y);
            if (d > farthest) farthest = d;
        }
    const TxeRamp ramp(job.sweep, 0, (TxeQ8)farthest, job.softness, job.smooth);
    const Thresholds th(ramp, metric.shape == kTxeCircle);
    const RowWriter out(t, job);
    // Columns from `split` on lie at or right of the centre.
    const LONG split = TxeFirstCentreFrom(metric.cx, t.frameWidth);
    const LONG mid = split < t.x0 ? t.x0 : split > t.x1 ? t.x1 : split;
    // Along a row the metric's distance grows by at most a pixel a pixel
    // (three for the cross's arms), so an edge twice 256 times that wide
    // never drops two weight levels between neighbours.  A smooth edge's
    // table (kTxeSmoothstep) steps by two levels near its middle however
    // wide the edge, so it takes the full walk: the one-level walk made a
    // tile that starts inside such an edge differ from the whole frame.
    const bool oneLevel = !job.smooth && job.softness >= (metric.shape == kTxeCross ? 1536u : 512u);
    // With the centre on a multiple of half a pixel, row y's centre and row
    // cy / 128 - 1 - y's lie equally far from it: the pair shares its
    // weights (a centred shape's walk is done once for two rows).  Pairs are
    // those of the whole call, so a band renders the partners of its rows
    // that lie below the centre, in other bands.
    const bool mirrored = metric.cy % 128 == 0;
    for (LONG y = t.y0; y < t.y1; ++y) {
        RowSet rows{{y, y}, 1};
        if (mirrored) {
            const int64_t partner = metric.cy / 128 - 1 - y;
            if (partner < y && partner >= t.callY0) continue;   // rendered with its partner
            if (partner > y && partner < t.callY1) rows.y[rows.count++] = (LONG)partner;
        }
        const int64_t v = metric.across(y);
        renderSide(out, metric, th, rows, v, mid, t.x1, true, oneLevel);
        renderSide(out, metric, th, rows, v, t.x0, mid, false, oneLevel);
    }
}
