// Diagonal and corner wipes: the second clip enters at one corner of the
// frame and covers it towards the opposite corner, behind a straight edge
// (diagonal) or as a growing L that pushes the first clip into the corner
// (corner wipe).
//
// The parameters are the table below (kParams); the corner wipes leave the
// first clip shrinking into their corner, and the curved diagonals have a
// smoothstep-soft front (as users know xfade's diagonals).  The diagonal edge
// is parallel to the frame's other diagonal, so it passes two corners at the
// same time; a pixel's distance is that of its centre from the entering
// corner along the edge's normal.  The corner wipe's distance is the nearer
// of the distances from the two entering sides, the vertical one scaled to
// the frame's aspect, so both edges arrive together.
#include <math.h>
#include "txe_edge.h"
#include "txe_module.h"
#include "txe_params.h"
#include "txe_rows.h"

namespace {

const TxeDescription kDiagonal = {
    .group = "Wipes",
    .title = "Diagonal Wipe",
    .description = "The second clip enters at a corner behind a diagonal edge, or from two sides, pushing the first away.",
    .nTEType = TXE_TYPE_WIPE,
};

// Diagonals and corner wipes towards a corner (corners as 0 .. 3).
enum DiagonalVariant : DWORD {
    kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3,
    kCornerTopLeft = 4, kCornerTopRight = 5, kCornerBottomLeft = 6, kCornerBottomRight = 7,
    kCurvedTopLeft = 8, kCurvedTopRight = 9, kCurvedBottomLeft = 10, kCurvedBottomRight = 11,
};
constexpr DWORD kFirstCorner = kCornerTopLeft, kFirstCurved = kCurvedTopLeft;

struct DiagonalParams {
    DiagonalVariant direction;
    TxeSoftEdge soft;
};

constexpr TxeChoiceDef kDirections[] = {
    {kTopLeft, "topleft", "Diagonal towards the top left"},
    {kTopRight, "topright", "Diagonal towards the top right"},
    {kBottomLeft, "bottomleft", "Diagonal towards the bottom left"},
    {kBottomRight, "bottomright", "Diagonal towards the bottom right"},
    {kCornerTopLeft, "cornertopleft", "Corner wipe into the top left"},
    {kCornerTopRight, "cornertopright", "Corner wipe into the top right"},
    {kCornerBottomLeft, "cornerbottomleft", "Corner wipe into the bottom left"},
    {kCornerBottomRight, "cornerbottomright", "Corner wipe into the bottom right"},
    {kCurvedTopLeft, "curvedtopleft", "Curved towards the top left"},
    {kCurvedTopRight, "curvedtopright", "Curved towards the top right"},
    {kCurvedBottomLeft, "curvedbottomleft", "Curved towards the bottom left"},
    {kCurvedBottomRight, "curvedbottomright", "Curved towards the bottom right"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("direction", "Direction",
                   "A diagonal edge towards a corner, or a corner wipe leaving the first clip there",
                   TXE_FIELD_PARAM0, kDirections, kTopLeft, TXE_MEMBER(DiagonalParams, direction)),
    TxeSoftParam("Width of the soft edge (0 a hard edge)", TXE_MEMBER(DiagonalParams, soft)),
};

#define DIAGONAL(direction) {"direction", direction}, {"soft", kTxeCleared}
constexpr TxePresetSettings kPresets[] = {
    {.name = "diagtl", .title = "Diagonal to top left", .set = {DIAGONAL("curvedtopleft")}},
    {.name = "diagtr", .title = "Diagonal to top right", .set = {DIAGONAL("curvedtopright")}},
    {.name = "diagbl", .title = "Diagonal to bottom left", .set = {DIAGONAL("curvedbottomleft")}},
    {.name = "diagbr", .title = "Diagonal to bottom right", .set = {DIAGONAL("curvedbottomright")}},
    {.name = "straighttl", .title = "Straight diagonal to top left", .set = {DIAGONAL("topleft")}},
    {.name = "wipetl", .title = "Corner wipe, top left", .set = {DIAGONAL("cornertopleft")}},
    {.name = "wipetr", .title = "Corner wipe, top right", .set = {DIAGONAL("cornertopright")}},
    {.name = "wipebl", .title = "Corner wipe, bottom left", .set = {DIAGONAL("cornerbottomleft")}},
    {.name = "wipebr", .title = "Corner wipe, bottom right", .set = {DIAGONAL("cornerbottomright")}},
    {.name = "softdiagonal", .title = "Soft diagonal wipe", .set = {{"direction", "topleft"}, {"soft", 0.1}}},
};
#undef DIAGONAL

constexpr auto kTable = TxeTableOf<DiagonalParams>(kParams, kPresets);

// Pixel coordinates counted from the corner where source 2 enters: u along
// the row, v along the column.  Corner 0 is the wipe towards the top-left,
// so source 2 enters bottom-right (row 0 is the bottom of the picture).
struct Corner {
    bool fromRight, fromTop;
    explicit Corner(DWORD towards) : fromRight(!(towards & 1)), fromTop(towards & 2) {}
    LONG u(LONG x, LONG width) const { return fromRight ? width - 1 - x : x; }
    LONG v(LONG y, LONG height) const { return fromTop ? height - 1 - y : y; }
};

void diagonalWipe(const TxeTile& t, const Corner& corner, DWORD softness) {
    // Distance = kx u + ky v + (kx + ky) / 2 in 1/256 pixel, with (kx, ky)
    // the unit normal of the edge scaled by 256: integer steps, so every
    // tile computes the same distances.
    const double w = t.frameWidth, h = t.frameHeight, len = sqrt(w * w + h * h);
    const int64_t kx = (int64_t)(256.0 * h / len + 0.5), ky = (int64_t)(256.0 * w / len + 0.5);
    const int64_t base = (kx + ky) / 2;
    const int64_t farthest = kx * (t.frameWidth - 1) + ky * (t.frameHeight - 1) + base;
    const TxeRamp ramp(t.progress, (TxeQ8)base, (TxeQ8)farthest, softness);
    const int64_t step = corner.fromRight ? -kx : kx;
    TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* wt) {
        const int64_t d0 = kx * corner.u(x, t.frameWidth) + ky * corner.v(y, t.frameHeight) + base;
        TxeFillRamp(wt, n, d0, step, ramp);
    });
}

void cornerWipe(const TxeTile& t, const Corner& corner, DWORD softness) {
    // Vertical distances scaled by width / height, in 1/256 of a column.
    const int64_t W = t.frameWidth, H = t.frameHeight;
    auto across = [&](LONG v) { return ((int64_t)TxeCentreQ8(v) * W) / H; };
    const int64_t nearest = TxeCentreQ8(0) < across(0) ? TxeCentreQ8(0) : across(0);
    const int64_t farthest = TxeCentreQ8(t.frameWidth - 1) < across(t.frameHeight - 1)
                            ? TxeCentreQ8(t.frameWidth - 1)
                            : across(t.frameHeight - 1);
    const TxeRamp ramp(t.progress, (TxeQ8)nearest, (TxeQ8)farthest, softness);
    const int64_t step = corner.fromRight ? -kTxeQ8One : kTxeQ8One;
    TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* wt) {
        // The nearer side is the one that weighs more.
        const uint16_t rowWeight = (uint16_t)ramp.weight(across(corner.v(y, t.frameHeight)));
        TxeFillRamp(wt, n, TxeCentreQ8(corner.u(x, t.frameWidth)), step, ramp);
        for (LONG i = 0; i < n; ++i)
            if (wt[i] < rowWeight) wt[i] = rowWeight;
    });
}

// The curved diagonal (as users know xfade's diagtl .. diagbr): with a and b
// the shares of the frame from the pixel to the far sides (1 at the entering
// corner), source 2 weighs smoothstep(a b + 2 progress - 1): a front along
// the hyperbola a b = constant with an edge as soft as that product's range.
// In integers: a b in 1/4096 is floor(A B 4096 / (W H)) for the pixel counts
// A, B to the far sides, stepped along a row by a quotient and remainder, and
// the smoothstep is a table of 4097 weights; no per-pixel floating point, so
// every tile, band and machine agrees.
void curvedWipe(const TxeTile& t, const Corner& corner) {
    constexpr int64_t kOne = 4096;
    uint16_t weights[kOne + 1];
    for (int64_t k = 0; k <= kOne; ++k)
        weights[k] = (uint16_t)((256 * k * k * (3 * kOne - 2 * k) + (kOne * kOne * kOne) / 2) / (kOne * kOne * kOne));
    // 2 progress - 1 in 1/4096; exact in double for a float progress.
    const int64_t shift = (int64_t)floor((double)t.progress * 2.0 * kOne - kOne + 0.5);
    const int64_t area = (int64_t)t.frameWidth * t.frameHeight;
    TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* wt) {
        const int64_t B = t.frameHeight - 1 - corner.v(y, t.frameHeight);
        const int64_t A0 = t.frameWidth - 1 - corner.u(x, t.frameWidth);
        const int64_t n0 = A0 * B * kOne;
        // A frame of 24-bit pixels in a 32-bit address space has fewer than
        // 2^31 pixels, so the remainder and its step fit 32 bits unsigned.
        const uint32_t whole = (uint32_t)area, dq = (uint32_t)(B * kOne / area), dr = (uint32_t)(B * kOne % area);
        int32_t q = (int32_t)(n0 / area) + (int32_t)shift;
        uint32_t r = (uint32_t)(n0 % area);
        // A (= x when source 2 enters from the right) grows along the row.
        if (corner.fromRight) {
            for (LONG i = 0; i < n; ++i) {
                wt[i] = q <= 0 ? 0 : q >= kOne ? 256 : weights[q];
                r += dr;
                q += (int32_t)dq;
                if (r >= whole) r -= whole, ++q;
            }
        } else {
            for (LONG i = 0; i < n; ++i) {
                wt[i] = q <= 0 ? 0 : q >= kOne ? 256 : weights[q];
                if (r < dr) r += whole, --q;
                r -= dr;
                q -= (int32_t)dq;
            }
        }
    }, kTxeBlendAll);
}

void renderTile(const TxeTile& t, const DiagonalParams& p) {
    const DWORD variant = p.direction;
    if (variant >= kFirstCurved) return curvedWipe(t, Corner(variant & 3));
    const Corner corner(variant & 3);
    if (variant < kFirstCorner) diagonalWipe(t, corner, p.soft.pixels(t));
    else cornerWipe(t, corner, p.soft.pixels(t));
}

}  // namespace

TXE_MODULE(kDiagonal, kTable, renderTile)
