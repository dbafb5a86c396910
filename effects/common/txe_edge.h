// Edges that sweep across the frame: the one rule every wipe and shape uses
// for where source 2 has got to, with anti-aliased hard edges and soft edges
// that keep both ends of the transition exact.
//
// A module measures, for every pixel centre, a distance along the sweep (the
// column for a left-to-right wipe, the radius for an iris, ...) in 1/256
// pixel.  The front of source 2 travels from the smallest distance of any
// pixel centre (dmin) at progress 0 to past the largest (dmax) at progress 1:
//
//     front  = dmin + progress x (dmax - dmin + width)
//     weight = (front - distance) / width, clamped to 0..1, in 256ths
//
// so at progress 0 no pixel has any of source 2 and at 1 every pixel is all
// source 2, however soft the edge.  A soft edge of s pixels has width s; a
// hard edge has width 1 pixel, which makes the weight the share of the edge
// pixel that the front covers (for an edge along the pixel grid, exactly its
// coverage), so slow wipes show no stair-steps.  TxeStep is the edge without
// anti-aliasing, for the variants that must stay on whole pixels.
#pragma once
#include <windows.h>
#include <stdint.h>

// Distances and widths in 1/256 pixel.
typedef int32_t TxeQ8;
constexpr TxeQ8 kTxeQ8One = 256;

// Pixel index -> distance of its centre.
inline TxeQ8 TxeCentreQ8(LONG i) { return (TxeQ8)i * kTxeQ8One + kTxeQ8One / 2; }

// The widest soft edge, in pixels; wider requests act as this.
constexpr DWORD kTxeMaxSoftness = 65535;

// dwParam2 of the form 0x8000nnnn holds a softness relative to the frame:
// nnnn in 1/10000 of a length the module names (the frame's diagonal unless
// it says otherwise), so a preset looks alike at every frame size; as
// 0xC000nnnn the same with a smoothstep profile across the edge instead of
// a straight ramp.  Any other value is pixels, as instances have always
// stored it.
constexpr DWORD kTxeSoftFraction = 0x80000000u;
constexpr DWORD kTxeSoftSmooth = 0x40000000u;   // with kTxeSoftFraction
constexpr DWORD kTxeSoftWhole = 10000;          // nnnn of the whole length; more acts as this

// The soft edge width in pixels that a stored dwParam2 asks for, a relative
// one measured against `reference` pixels (rounded, at most kTxeMaxSoftness).
DWORD TxeSoftPixels(DWORD stored, double reference);
// The same against the diagonal of a tile's frame.
template <typename Tile>
DWORD TxeSoftPixels(DWORD stored, const Tile& t) {
    return TxeSoftPixels(stored, __builtin_sqrt((double)t.frameWidth * t.frameWidth +
                                                (double)t.frameHeight * t.frameHeight));
}
// Whether a stored dwParam2 asks for the smoothstep profile.
inline bool TxeSoftSmooth(DWORD stored) {
    return (stored & 0xFFFF0000u) == (kTxeSoftFraction | kTxeSoftSmooth);
}

// 0 below e0, 1 above e1, and 3 s^2 - 2 s^3 of s = (x - e0) / (e1 - e0)
// between: the soft profile the xfade-like variants share.
inline double TxeSmoothstep(double e0, double e1, double x) {
    const double s = x <= e0 ? 0.0 : x >= e1 ? 1.0 : (x - e0) / (e1 - e0);
    return s * s * (3.0 - 2.0 * s);
}

// 256 x smoothstep(k / 256), rounded, for k = 0..256 (worked out by the
// compiler: the modules run no static constructors).
struct TxeSmoothTable {
    uint16_t v[257];
    constexpr TxeSmoothTable() : v() {
        for (int k = 0; k <= 256; ++k) {
            const double s = k / 256.0;
            v[k] = (uint16_t)(256.0 * s * s * (3.0 - 2.0 * s) + 0.5);
        }
    }
};
inline constexpr TxeSmoothTable kTxeSmoothstep{};

class TxeRamp {
public:
    // softness: soft edge width in pixels, 0 for an anti-aliased hard edge;
    // smooth: the weight across the edge follows a smoothstep, not a line.
    TxeRamp(float progress, TxeQ8 dmin, TxeQ8 dmax, DWORD softness, bool smooth = false);
    // A ramp still at its start at distance 0 (for arrays filled later).
    TxeRamp() : front_(0), width_(kTxeQ8One), inverse_((uint64_t)1 << 32), smooth_(false) {}

    // Weight of source 2, 0..256, at a distance.
    unsigned weight(int64_t distance) const {
        const int64_t num = (int64_t)front_ - distance;
        if (num <= 0) return 0;
        if (num >= width_) return 256;
        const unsigned w = (unsigned)(((uint64_t)num * inverse_ + 0x80000000u) >> 32);
        return smooth_ ? kTxeSmoothstep.v[w] : w;
    }

    // Distances below fullBelow() weigh 256, from zeroFrom() on 0.
    int64_t fullBelow() const { return (int64_t)front_ - width_ + 1; }
    int64_t zeroFrom() const { return front_; }
    int64_t front() const { return front_; }
    int32_t width() const { return width_; }

private:
    int64_t front_;
    int32_t width_;
    uint64_t inverse_;   // 2^40 / width: weight = num x inverse / 2^32
    bool smooth_;
};

// A hard edge on whole pixels: 256 where the front has passed the pixel
// centre, 0 elsewhere; exact at both ends.
class TxeStep {
public:
    TxeStep(float progress, TxeQ8 dmin, TxeQ8 dmax);
    unsigned weight(int64_t distance) const { return distance < front_ ? 256u : 0u; }
private:
    int64_t front_;
};

// The first pixel index i in 0..extent whose centre distance is at least d
// (extent when there is none).
LONG TxeFirstCentreFrom(int64_t d, LONG extent);

// progress x span, rounded to the nearest 1/256 pixel (span >= 0).
int64_t TxeTravel(float progress, int64_t span);
