// Rendering a tile from weights per pixel: a module fills the weights of a
// piece of a row (0 = source 1 .. 256 = source 2), and the runs of whole
// source 1 or source 2 are copied, the rest blended.  Most wipes and shapes
// have long solid runs and a narrow edge, so this costs little more than a
// copy.
#pragma once
#include "txe_edge.h"
#include <string.h>
#include "txe_pixels.h"
#include "txe_scratch.h"

// Pixels per piece of a row handed to a fill.
constexpr LONG kTxeRowPiece = 512;

// Blends n pixels by one weight each; d may be a or b.
void TxeBlendPixelRuns(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, LONG n);

// Blends n pixels by one weight each, without looking for solid runs.
void TxeBlendPixels(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, LONG n);

// The runs of a piece of weights (n <= kTxeRowPiece): solid runs long enough
// to copy, and the mixed runs between them.
struct TxeRowRuns {
    enum Kind : BYTE { kFirst, kSecond, kBlend };
    struct Run {
        uint16_t end;   // one past the run's last pixel
        Kind kind;
    };
    // Copies of at least 24 pixels alternate with blends: at most 2 x 512 /
    // 24 + 2 runs in a piece.
    Run run[48];
    int count;
};
void TxeFindRuns(const uint16_t* w, LONG n, TxeRowRuns& runs);
void TxeApplyRuns(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, const TxeRowRuns& runs);

// How TxeRenderWeightRows blends: looking for solid runs to copy (edges), or
// blending every pixel (weights that change from pixel to pixel, where the
// search would cost more than it saves).
enum TxeRuns { kTxeCopyRuns, kTxeBlendAll };

// fill(y, x, n, w) writes the weights w[0..n) of pixels x .. x + n - 1 of row
// y (frame coordinates, n <= kTxeRowPiece).  The fill may read the sources,
// but only at the pixels it is given (the target may be one of them).
//
// The runs of the first pieces of a row are kept and used again while the
// next row's weights are the same (a profile across the columns, a band of
// blocks), so most rows cost their fill and one comparison.
template <class Fill>
inline void TxeRenderWeightRows(const TxeTile& t, Fill fill, TxeRuns runs = kTxeCopyRuns) {
    constexpr int kKept = 4;   // pieces whose runs are kept: 2048 pixels
    uint16_t w[kTxeRowPiece];
    uint16_t kept[kKept][kTxeRowPiece];
    TxeRowRuns found[kKept];
    bool have[kKept] = {};
    for (LONG y = t.y0; y < t.y1; ++y) {
        int piece = 0;
        for (LONG x = t.x0; x < t.x1; x += kTxeRowPiece, ++piece) {
            const LONG n = t.x1 - x < kTxeRowPiece ? t.x1 - x : kTxeRowPiece;
            fill(y, x, n, w);
            BYTE* d = t.target.pixel(x, y);
            const BYTE *a = t.src1.pixel(x, y), *b = t.src2.pixel(x, y);
            if (runs == kTxeBlendAll) {
                TxeBlendPixels(d, a, b, w, n);
            } else if (piece < kKept) {
                if (!have[piece] || memcmp(kept[piece], w, (size_t)n * sizeof w[0]) != 0) {
                    TxeFindRuns(w, n, found[piece]);
                    memcpy(kept[piece], w, (size_t)n * sizeof w[0]);
                    have[piece] = true;
                }
                TxeApplyRuns(d, a, b, w, found[piece]);
            } else {
                TxeBlendPixelRuns(d, a, b, w, n);
            }
        }
    }
}

// A tile whose weights depend on the column only (vertical doors, slices
// and edges): fill(x, n, w) as above without a row, worked out once a call
// into the band's working buffer (txe_scratch.h) and copied into each row,
// or once a row when that buffer cannot be had.
template <class Fill>
inline void TxeRenderColumnWeights(const TxeTile& t, Fill fill, TxeRuns runs = kTxeCopyRuns) {
    const LONG width = t.x1 - t.x0;
    uint16_t* row = reinterpret_cast<uint16_t*>(TxeScratch((size_t)width * sizeof(uint16_t)));
    if (row)
        for (LONG x = t.x0; x < t.x1; x += kTxeRowPiece)
            fill(x, t.x1 - x < kTxeRowPiece ? t.x1 - x : kTxeRowPiece, row + (x - t.x0));
    TxeRenderWeightRows(t, [&](LONG, LONG x, LONG n, uint16_t* w) {
        if (row) memcpy(w, row + (x - t.x0), (size_t)n * sizeof w[0]);
        else fill(x, n, w);
    }, runs);
}

// w[i] = ramp weight at distance d0 + i x step (1/256 pixel), i < n: the
// solid ends filled directly and only the edge worked out pixel by pixel.
void TxeFillRamp(uint16_t* w, LONG n, int64_t d0, int64_t step, const TxeRamp& ramp);

// w[i] = max(w[i], v) and min, for shapes made of two edges.
void TxeMaxWeights(uint16_t* w, const uint16_t* v, LONG n);
void TxeMinWeights(uint16_t* w, const uint16_t* v, LONG n);

// A position hash: a well-mixed 32-bit value that depends only on (a, b)
// and a seed, so that tiles and repeated renders agree.
inline uint32_t TxeHash(uint32_t a, uint32_t b, uint32_t seed) {
    uint32_t h = a * 0x9E3779B1u ^ (b + seed) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
