#include "quarters.h"
#include <string.h>

namespace {

constexpr LONG kMaxWidth = 8192;   // pixels of the rows worked out aside

long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Where row y stands against one vertical layer: wholly inside it (two
// source rows blended), crossed by its edge (one source row and a coverage)
// or outside.
struct RowPlace {
    enum Kind { kOutside, kInside, kEdge } kind = kOutside;
    LONG row = 0;        // source row (the first of the pair inside)
    unsigned frac = 0;   // inside: weight of the second row
    unsigned cover = 0;  // edge: 256ths of the row the layer covers
};

RowPlace placeRow(const TxeLayer& l, LONG y) {
    RowPlace p;
    const long long e0 = 256LL * y, e1 = e0 + 256, a = l.offset, b = l.offset + 256LL * l.length;
    const long long lo = a > e0 ? a : e0, hi = b < e1 ? b : e1;
    if (hi <= lo) return p;
    if (hi - lo == 256) {
        p.kind = RowPlace::kInside;
        p.row = l.start + (LONG)floorDiv(e0 - a, 256);
        p.frac = (unsigned)((e0 - a) - 256 * floorDiv(e0 - a, 256));
    } else {
        p.kind = RowPlace::kEdge;
        p.row = l.start + (LONG)floorDiv(lo - a, 256);
        p.cover = (unsigned)(hi - lo);
    }
    return p;
}

// The source columns the sideways split reads for tile columns [x0, x1):
// for each layer its window of the tile, shifted, one further for the
// second tap, inside the layer.
void neededColumns(const TxeLinePlan& across, LONG x0, LONG x1, LONG lo[2], LONG hi[2]) {
    for (int i = 0; i < 2; ++i) {
        const TxeLayer& l = across.layer[i];
        const long long shift = l.start + floorDiv(-l.offset, 256);
        long long a = x0 + shift - 1, b = x1 + shift + 1;
        if (a < l.start) a = l.start;
        if (b > l.start + l.length) b = l.start + l.length;
        lo[i] = (LONG)a;
        hi[i] = (LONG)(b > a ? b : a);
    }
}

}  // namespace

TxeLinePlan SplitPlan(bool closing, float progress, LONG extent) {
    const LONG low = extent / 2, high = extent - low;
    const long long lowMoved = TxeTravel256(progress, low), highMoved = TxeTravel256(progress, high);
    TxeLinePlan plan{};
    plan.extent = extent;
    plan.layerCount = 2;
    if (!closing) {
        plan.layer[0] = {0, 0, low, -lowMoved};
        plan.layer[1] = {0, low, high, 256LL * low + highMoved};
        plan.back = 1;
    } else {
        plan.layer[0] = {1, 0, low, -256LL * low + lowMoved};
        plan.layer[1] = {1, low, high, 256LL * extent - highMoved};
        plan.back = 0;
    }
    return plan;
}

// In place: rows below the middle line (y < low) come from the lower
// layer's source rows, which lie below that line too, and rows above from
// rows above it, so the two halves never read each other's target rows.
// The lower half is walked upwards and the upper one downwards, so each
// source row is read before it is written.
void RenderQuarters(const TxeTile& t, bool closing) {
    const TxeLinePlan across = SplitPlan(closing, t.progress, t.frameWidth);
    if (t.frameWidth > kMaxWidth) return TxeRenderLayersAcross(t, across);
    const TxeLinePlan up = SplitPlan(closing, t.progress, t.frameHeight);
    const TxeImageRows& moving = closing ? t.src2 : t.src1;
    const TxeImageRows& back = closing ? t.src1 : t.src2;
    LONG lo[2], hi[2];
    neededColumns(across, t.x0, t.x1, lo, hi);
    BYTE picture[kMaxWidth * 3], mixed[kMaxWidth * 3];
    const size_t tileBytes = (size_t)(t.x1 - t.x0) * 3;
    const LONG low = t.frameHeight / 2;

    auto renderRow = [&](LONG y) {
        const TxeLayer& layer = up.layer[y < low ? 0 : 1];
        const RowPlace place = placeRow(layer, y);
        BYTE* d = t.target.pixel(t.x0, y);
        if (place.kind == RowPlace::kOutside) return TxeCopyBytes(d, back.pixel(t.x0, y), tileBytes);
        // The row of the moving source the vertical split puts here, in
        // the columns the sideways split will read.
        for (int i = 0; i < 2; ++i) {
            if (hi[i] <= lo[i]) continue;
            const size_t n = (size_t)(hi[i] - lo[i]) * 3;
            BYTE* out = picture + (size_t)lo[i] * 3;
            const BYTE* a = moving.pixel(lo[i], place.row);
            if (place.kind == RowPlace::kInside && place.frac)
                TxeBlendBytes(out, a, moving.pixel(lo[i], place.row + 1), n, place.frac);
            else
                memcpy(out, a, n);
        }
        // The sideways split of that row over the back, on a tile one row high.
        TxeTile row{};
        row.frameWidth = t.frameWidth;
        row.frameHeight = 1;
        row.x0 = t.x0;
        row.x1 = t.x1;
        row.y0 = 0;
        row.y1 = 1;
        row.progress = t.progress;
        const TxeImageRows pictureRow{picture, (size_t)t.frameWidth * 3};
        const TxeImageRows backRow{back.row(y), back.stride};
        row.src1 = closing ? backRow : pictureRow;
        row.src2 = closing ? pictureRow : backRow;
        if (place.kind == RowPlace::kInside) {
            row.target = TxeImageRows{t.target.row(y), t.target.stride};
            TxeRenderLayersAcross(row, across);
            return;
        }
        // The vertical edge: that row over the back by its coverage.
        row.target = TxeImageRows{mixed, (size_t)t.frameWidth * 3};
        TxeRenderLayersAcross(row, across);
        TxeBlendBytes(d, back.pixel(t.x0, y), mixed + (size_t)t.x0 * 3, tileBytes, place.cover);
    };

    // Parting or closing, the lower layer's rows read source rows at or
    // above themselves and the upper layer's rows at or below.
    const LONG mid = low < t.y0 ? t.y0 : low > t.y1 ? t.y1 : low;
    for (LONG y = t.y0; y < mid; ++y) renderRow(y);
    for (LONG y = t.y1 - 1; y >= mid; --y) renderRow(y);
}
