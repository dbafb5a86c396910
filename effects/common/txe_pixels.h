// Pixel plumbing of the transition modules: row addressing of 24-bit packed
// DIBs, the tile a render call covers, and the blend kernels.
//
// Blends are integer with rounding: out = (a * (256 - w) + b * w + 128) >> 8
// for a weight w in 0..256, so weight 0 gives exactly a and 256 exactly b
// (the first frame of a transition is source 1, the last source 2).  The
// intermediate fits 16 bits, which lets the compiler vectorise the loops.
#pragma once
#include <windows.h>
#include <stddef.h>
#include <stdint.h>

// For the functions outside code calls into (the render entry, the thread
// pool's callback): Win32 promises a caller's stack only 4-byte alignment,
// while the compiler lays a frame's doubles out for 16.  On a misaligned
// stack the x87 spills of per-pixel arithmetic straddle cache lines (the
// radial clock ran four times slower for a frame a few words deeper), so
// these realign the stack on entry.
#define TXE_REALIGN_STACK __attribute__((force_align_arg_pointer))

// Rows of a bottom-up 24-bit image: row 0 is the first row in memory (the
// bottom of the picture), each padded to 4 bytes.
struct TxeImageRows {
    BYTE* bits;
    size_t stride;
    BYTE* row(LONG y) const { return bits + (size_t)y * stride; }
    BYTE* pixel(LONG x, LONG y) const { return row(y) + (size_t)x * 3; }
};

// Bytes of one 24-bit row of `width` pixels, padded to 4.
inline size_t TxeRowBytes24(LONG width) { return ((size_t)width * 3 + 3) & ~(size_t)3; }

// One render call's work: the tile clipped to the frame (x1, y1 exclusive,
// never empty) and the three images.  Geometry that spans the frame (an edge
// position, a ramp) is computed in frame coordinates, so tiles of one frame
// fit together exactly.
struct TxeTile {
    LONG frameWidth, frameHeight;
    LONG x0, y0, x1, y1;
    TxeImageRows target, src1, src2;
    float progress;   // 0 = source 1, 1 = source 2; already clamped
    // The rows of the whole render call when this tile is one of its bands
    // (txe_fork.h), so that work shared between rows of the call (a row and
    // its mirror) is done once; y0 and y1 otherwise.
    LONG callY0, callY1;
    const BYTE* mask;   // the block's 8-bit mask of the frame (pMaskBits), or null
};

// Weight of source 2 in 256ths for a progress value in 0..1, rounded.
inline unsigned TxeWeight256(float progress) {
    return (unsigned)(progress * 256.0f + 0.5f);
}

// d[i] = blend of a[i] and b[i] with weight w (0..256) for n bytes.  Weights
// 0 and 256 copy.  `d` may be the same buffer as `a` or `b`.
void TxeBlendBytes(BYTE* d, const BYTE* a, const BYTE* b, size_t n, unsigned w);

// Per-byte weights: byte i of the n bytes takes w[i] (0..256); for a weight
// per pixel, repeat it for the pixel's three bytes.
void TxeBlendWeighted(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, size_t n);

// Copies n bytes unless source and destination are the same.
void TxeCopyBytes(BYTE* d, const BYTE* s, size_t n);

// Calls fn(y, targetRow, src1Row, src2Row) for every row of the tile, with
// the row pointers already advanced to the tile's first column.
template <class RowFn>
inline void TxeForEachRow(const TxeTile& t, RowFn fn) {
    for (LONG y = t.y0; y < t.y1; ++y)
        fn(y, t.target.pixel(t.x0, y), t.src1.pixel(t.x0, y), t.src2.pixel(t.x0, y));
}
