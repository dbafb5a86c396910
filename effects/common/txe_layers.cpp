#include "txe_layers.h"
#include <string.h>

namespace {

constexpr long long kOne = 256;       // one element in offset units
constexpr int kMaxSegments = 16;      // 2 layers give at most 9 runs
constexpr int kMaxPieces = 3;         // an edge element: two layer pieces and the back
constexpr LONG kChunk = 512;          // pixels per scratch chunk

long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
long long ceilDiv(long long a, long long b) { return -floorDiv(-a, b); }
long long clampLL(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }

enum SegmentKind { kShifted, kEdge };

// A run of output elements [x0, x1) with one rule: element x is source
// element x + shift, blended with x + shift + 1 by frac/256 (kShifted; the
// back is a shift of 0), or one edge element mixed from its pieces.
struct Piece {
    int source;
    LONG index;
    unsigned cover;   // 256ths of the element
};
struct Segment {
    LONG x0, x1;
    SegmentKind kind;
    int source;
    LONG shift;
    unsigned frac;
    int pieceCount;
    Piece piece[kMaxPieces];
};

long long layerBegin(const TxeLayer& l) { return l.offset; }
long long layerEnd(const TxeLayer& l) { return l.offset + kOne * l.length; }

// The rule of element x: inside one layer, crossed by a layer edge, or back.
Segment classify(const TxeLinePlan& plan, LONG x) {
    Segment s{};
    s.x0 = x;
    s.x1 = x + 1;
    const long long e0 = kOne * x, e1 = e0 + kOne;
    for (int i = 0; i < plan.layerCount; ++i) {
        const TxeLayer& l = plan.layer[i];
        if (layerBegin(l) <= e0 && e1 <= layerEnd(l)) {
            s.kind = kShifted;
            s.source = l.source;
            s.shift = (LONG)(l.start + floorDiv(-l.offset, kOne));
            s.frac = (unsigned)(-l.offset - kOne * floorDiv(-l.offset, kOne));
            return s;
        }
    }
    unsigned covered = 0;
    for (int i = 0; i < plan.layerCount; ++i) {
        const TxeLayer& l = plan.layer[i];
        const long long lo = layerBegin(l) > e0 ? layerBegin(l) : e0;
        const long long hi = layerEnd(l) < e1 ? layerEnd(l) : e1;
        if (hi <= lo) continue;
        // A piece shorter than the element lies within one layer element.
        s.piece[s.pieceCount++] = {l.source, (LONG)(l.start + floorDiv(lo - l.offset, kOne)),
                                   (unsigned)(hi - lo)};
        covered += (unsigned)(hi - lo);
    }
    if (s.pieceCount == 0) {   // nothing of a layer: the back, unshifted
        s.kind = kShifted;
        s.source = plan.back >= 0 ? plan.back : 0;   // layers that leave a gap: none ship
        return s;
    }
    s.kind = kEdge;
    if (covered < kOne) {
        if (plan.back >= 0) s.piece[s.pieceCount++] = {plan.back, x, (unsigned)(kOne - covered)};
        else s.piece[0].cover += (unsigned)(kOne - covered);   // layers that leave a gap: none ship
    }
    return s;
}

// The runs covering [lo, hi): the rule changes only where a layer's whole
// elements begin or end, or at an element an edge crosses.
int buildSegments(const TxeLinePlan& plan, LONG lo, LONG hi, Segment* out) {
    long long cuts[2 + 6 * 2];
    int n = 0;
    cuts[n++] = lo;
    cuts[n++] = hi;
    for (int i = 0; i < plan.layerCount; ++i) {
        const long long a = layerBegin(plan.layer[i]), b = layerEnd(plan.layer[i]);
        const long long points[6] = {ceilDiv(a, kOne), floorDiv(a, kOne), floorDiv(a, kOne) + 1,
                                     floorDiv(b, kOne), floorDiv(b, kOne) + 1, ceilDiv(b, kOne)};
        for (long long p : points) cuts[n++] = clampLL(p, lo, hi);
    }
    for (int i = 1; i < n; ++i)   // insertion sort of a handful
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) {
            long long c = cuts[j];
            cuts[j] = cuts[j - 1];
            cuts[j - 1] = c;
        }
    int count = 0;
    for (int i = 0; i + 1 < n; ++i) {
        if (cuts[i] == cuts[i + 1]) continue;
        Segment s = classify(plan, (LONG)cuts[i]);
        s.x1 = (LONG)cuts[i + 1];
        if (s.kind == kEdge) s.x1 = s.x0 + 1;   // an edge run is one element
        if (count < kMaxSegments) out[count++] = s;
    }
    return count;
}

const TxeImageRows& sourceRows(const TxeTile& t, int source) { return source ? t.src2 : t.src1; }

bool readsOverwritten(const TxeTile& t, const Segment& s) {
    return s.kind == kShifted && (s.shift != 0 || s.frac != 0) &&
           sourceRows(t, s.source).bits == t.target.bits;
}

// n bytes of element run d from the run s: a copy, or the two-tap blend of
// s with the run one element (step bytes) further on.
void shiftRun(BYTE* d, const BYTE* s, size_t n, size_t step, unsigned frac) {
    if (frac == 0) TxeCopyBytes(d, s, n);
    else TxeBlendBytes(d, s, s + step, n, frac);
}

void mixPieces(BYTE* d, const BYTE* const* from, const Piece* piece, int count, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        unsigned sum = 128;
        for (int k = 0; k < count; ++k) sum += from[k][i] * piece[k].cover;
        d[i] = (BYTE)(sum >> 8);
    }
}

// A shifted run of row y whose source is the target row itself: chunks of
// the source are copied aside before they are written over, walking in the
// direction that leaves the pixels still to be read untouched.
void shiftWithinRow(BYTE* row, const Segment& s) {
    BYTE scratch[(kChunk + 1) * 3];
    const LONG tap = s.frac ? 1 : 0;
    const bool ascending = s.shift >= 0;
    for (LONG done = 0; done < s.x1 - s.x0;) {
        const LONG n = s.x1 - s.x0 - done > kChunk ? kChunk : s.x1 - s.x0 - done;
        const LONG c0 = ascending ? s.x0 + done : s.x1 - done - n;
        memcpy(scratch, row + (size_t)(c0 + s.shift) * 3, (size_t)(n + tap) * 3);
        shiftRun(row + (size_t)c0 * 3, scratch, (size_t)n * 3, 3, s.frac);
        done += n;
    }
}

}  // namespace

long long TxeTravel256(float progress, LONG extent) {
    return (long long)((double)progress * (double)extent * 256.0 + 0.5);
}

void TxeRenderLayersAcross(const TxeTile& t, const TxeLinePlan& plan) {
    Segment seg[kMaxSegments];
    const int count = buildSegments(plan, t.x0, t.x1, seg);
    for (LONG y = t.y0; y < t.y1; ++y) {
        BYTE* row = t.target.row(y);
        // Edge pixels read both sides of a moving edge: worked out first.
        BYTE edges[kMaxSegments][3];
        for (int i = 0; i < count; ++i) {
            if (seg[i].kind != kEdge) continue;
            const BYTE* from[kMaxPieces];
            for (int k = 0; k < seg[i].pieceCount; ++k)
                from[k] = sourceRows(t, seg[i].piece[k].source).pixel(seg[i].piece[k].index, y);
            mixPieces(edges[i], from, seg[i].piece, seg[i].pieceCount, 3);
        }
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < count; ++i) {
                const Segment& s = seg[i];
                if (s.kind != kShifted || readsOverwritten(t, s) != (pass == 0)) continue;
                if (pass == 0) shiftWithinRow(row, s);
                else
                    shiftRun(row + (size_t)s.x0 * 3, sourceRows(t, s.source).pixel(s.x0 + s.shift, y),
                             (size_t)(s.x1 - s.x0) * 3, 3, s.frac);
            }
        for (int i = 0; i < count; ++i)
            if (seg[i].kind == kEdge) memcpy(row + (size_t)seg[i].x0 * 3, edges[i], 3);
    }
}

void TxeRenderLayersUpDown(const TxeTile& t, const TxeLinePlan& plan) {
    Segment seg[kMaxSegments];
    const int count = buildSegments(plan, t.y0, t.y1, seg);
    BYTE edges[4][kChunk * 3];   // at most four edge rows: two layers, two edges each
    for (LONG c0 = t.x0; c0 < t.x1; c0 += kChunk) {
        const size_t n = (size_t)((t.x1 - c0 > kChunk ? kChunk : t.x1 - c0)) * 3;
        int edgeCount = 0;
        for (int i = 0; i < count && edgeCount < 4; ++i) {
            if (seg[i].kind != kEdge) continue;
            const BYTE* from[kMaxPieces];
            for (int k = 0; k < seg[i].pieceCount; ++k)
                from[k] = sourceRows(t, seg[i].piece[k].source).pixel(c0, seg[i].piece[k].index);
            mixPieces(edges[edgeCount++], from, seg[i].piece, seg[i].pieceCount, n);
        }
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < count; ++i) {
                const Segment& s = seg[i];
                if (s.kind != kShifted || readsOverwritten(t, s) != (pass == 0)) continue;
                const TxeImageRows& src = sourceRows(t, s.source);
                // Rows read lie at y + shift and one above: walk away from them.
                const bool descending = pass == 0 && s.shift < 0;
                for (LONG k = 0; k < s.x1 - s.x0; ++k) {
                    const LONG y = descending ? s.x1 - 1 - k : s.x0 + k;
                    const BYTE* a = src.pixel(c0, y + s.shift);
                    shiftRun(t.target.pixel(c0, y), a, n, src.stride, s.frac);
                }
            }
        edgeCount = 0;
        for (int i = 0; i < count && edgeCount < 4; ++i)
            if (seg[i].kind == kEdge) memcpy(t.target.pixel(c0, seg[i].x0), edges[edgeCount++], n);
    }
}
