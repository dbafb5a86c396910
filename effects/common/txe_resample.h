// Resampling a row of 24-bit pixels at fractional positions: each target
// pixel is the linear blend of a pair of neighbouring source pixels, as the
// zoom and the squeeze need.  Integer only, the same bytes at every kernel
// level; the SSE2 and AVX2 levels work two pixels at a time.
#pragma once
#include "txe_pixels.h"

// Where one target pixel reads: the pair starting `offset` bytes into the
// source row, weighted frac/256 towards its second pixel (0..256).  The
// pair must lie inside the row: a position on the last pixel is the pair
// before it at weight 256.
struct TxeTap {
    uint32_t offset;
    uint16_t frac;
};

// The tap of a position in 1/256 pixel (0 .. 256 (n - 1)) on a row of n >= 2
// pixels.
inline TxeTap TxeTapAt(long long position, LONG n) {
    LONG p = (LONG)(position >> 8);
    unsigned f = (unsigned)(position & 255);
    if (p >= n - 1) p = n - 2, f = 256;
    return TxeTap{(uint32_t)p * 3, (uint16_t)f};
}

// d[i] = the blend of taps[i] in s, for n pixels.  `d` needs one byte of
// room after its n pixels (a scratch row, never a frame), since the vector
// levels store four bytes a pixel.
void TxeResampleRow(BYTE* d, const BYTE* s, const TxeTap* taps, LONG n);
