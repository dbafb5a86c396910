// Wipe: an edge crosses the frame and uncovers source 2 behind it.
//
// The parameters are the table below (kParams).  The smooth wipes' soft edge
// is as wide as the frame and follows a smoothstep.  The edge follows the
// sweep rule of txe_edge.h: its travel is stretched by the softness, so
// progress 0 shows exactly source 1 and progress 1 exactly source 2 however
// soft the edge is.  "Top" is the top of the picture, the last row in memory
// of the bottom-up images.
#include "txe_edge.h"
#include "txe_module.h"
#include "txe_params.h"
#include "txe_scratch.h"

namespace {

const TxeDescription kWipe = {
    .group = "Wipes",
    .title = "Wipe",
    .description = "An edge crosses the frame and uncovers the second clip, in one of four directions, hard, soft or smooth.",
    .nTEType = TXE_TYPE_WIPE,
    .dwDefaultParam0 = 0,  // left to right
};

enum WipeDirection : DWORD {
    kLeftToRight = 0,
    kRightToLeft = 1,
    kTopToBottom = 2,
    kBottomToTop = 3,
    kSmoothRight = 4,   // 4 .. 7: the four directions, smooth
    kSmoothLeft = 5,
    kSmoothDown = 6,
    kSmoothUp = 7,
};

struct WipeParams {
    WipeDirection direction;
    TxeSoftEdge soft;
};

constexpr TxeChoiceDef kDirections[] = {
    TXE_EDGE_DIRECTION_CHOICES,
    {kSmoothRight, "smoothright", "Left to right, smooth"},
    {kSmoothLeft, "smoothleft", "Right to left, smooth"},
    {kSmoothDown, "smoothdown", "Top to bottom, smooth"},
    {kSmoothUp, "smoothup", "Bottom to top, smooth"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("direction", "Direction", "The way the edge travels; smooth ones have a frame-wide soft edge",
                   TXE_FIELD_PARAM0, kDirections, kLeftToRight, TXE_MEMBER(WipeParams, direction)),
    TxeSoftParam("Width of the soft edge (0 a hard edge); not used by the smooth wipes",
                 TXE_MEMBER(WipeParams, soft)),
    TxeProfileParam(),
};

constexpr TxePresetSettings kPresets[] = {
    {.name = "wiperight", .title = "Wipe right", .set = {{"direction", "right"}, {"soft", kTxeCleared}}},
    {.name = "wipeleft", .title = "Wipe left", .set = {{"direction", "left"}, {"soft", kTxeCleared}}},
    {.name = "wipedown", .title = "Wipe down", .set = {{"direction", "down"}, {"soft", kTxeCleared}}},
    {.name = "wipeup", .title = "Wipe up", .set = {{"direction", "up"}, {"soft", kTxeCleared}}},
    {.name = "smoothright", .title = "Smooth wipe right", .set = {{"direction", "smoothright"}, {"soft", kTxeCleared}}},
    {.name = "smoothleft", .title = "Smooth wipe left", .set = {{"direction", "smoothleft"}, {"soft", kTxeCleared}}},
    {.name = "smoothdown", .title = "Smooth wipe down", .set = {{"direction", "smoothdown"}, {"soft", kTxeCleared}}},
    {.name = "smoothup", .title = "Smooth wipe up", .set = {{"direction", "smoothup"}, {"soft", kTxeCleared}}},
    {.name = "softwiperight", .title = "Soft wipe right", .set = {{"direction", "right"}, {"soft", 0.05}}},
    {.name = "softwipeleft", .title = "Soft wipe left", .set = {{"direction", "left"}, {"soft", 0.05}}},
};

constexpr auto kTable = TxeTableOf<WipeParams>(kParams, kPresets);

// The weights along the axis of travel; u counts pixels from the side where
// source 2 enters, and pixel u's distance is that of its centre.
struct EdgeProfile {
    TxeRamp ramp;
    LONG fullEnd;      // u < fullEnd: weight 256
    LONG zeroStart;    // u >= zeroStart: weight 0; between the two, the ramp

    EdgeProfile(float progress, LONG extent, DWORD softness, bool smooth)
        : ramp(progress, TxeCentreQ8(0), TxeCentreQ8(extent - 1), softness, smooth),
          fullEnd(TxeFirstCentreFrom(ramp.fullBelow(), extent)),
          zeroStart(TxeFirstCentreFrom(ramp.zeroFrom(), extent)) {}

    unsigned weightAt(LONG u) const { return ramp.weight(TxeCentreQ8(u)); }
};

// Without memory for a row of weights: the ramp a chunk of columns at a
// time over every row (slower, same bytes).
void rampInChunks(const TxeTile& t, const EdgeProfile& e, bool fromRight, LONG r0, LONG r1) {
    constexpr LONG kChunk = 256;
    uint16_t weights[kChunk * 3];
    for (LONG c0 = r0; c0 < r1; c0 += kChunk) {
        const LONG c1 = r1 - c0 > kChunk ? c0 + kChunk : r1;
        for (LONG x = c0; x < c1; ++x) {
            uint16_t* w = &weights[(x - c0) * 3];
            w[0] = w[1] = w[2] = (uint16_t)e.weightAt(fromRight ? t.frameWidth - 1 - x : x);
        }
        for (LONG y = t.y0; y < t.y1; ++y)
            TxeBlendWeighted(t.target.pixel(c0, y), t.src1.pixel(c0, y), t.src2.pixel(c0, y), weights,
                             (size_t)(c1 - c0) * 3);
    }
}

// Left/right wipes: the weight depends on the column only.  The ramp's
// weights are worked out once per tile; then each row is copied, blended and
// copied in one pass, so memory is read in whole rows (a loop of column
// chunks over all rows reads the frame in strips, which costs far more).
void wipeColumns(const TxeTile& t, const EdgeProfile& e, bool fromRight) {
    const LONG W = t.frameWidth;
    // Columns [0, xa) show `first`, [xa, xb) the ramp, [xb, W) `last`.
    const LONG xa = fromRight ? W - e.zeroStart : e.fullEnd;
    const LONG xb = fromRight ? W - e.fullEnd : e.zeroStart;
    const TxeImageRows& first = fromRight ? t.src1 : t.src2;
    const TxeImageRows& last = fromRight ? t.src2 : t.src1;

    const LONG a0 = t.x0, a1 = xa < t.x1 ? xa : t.x1;   // first part of the tile
    const LONG b0 = xb > t.x0 ? xb : t.x0, b1 = t.x1;   // last part of the tile
    const LONG r0 = xa > t.x0 ? xa : t.x0, r1 = xb < t.x1 ? xb : t.x1;
    const LONG ramp = r1 > r0 ? r1 - r0 : 0;
    uint16_t* weights = ramp ? reinterpret_cast<uint16_t*>(TxeScratch((size_t)ramp * 3 * sizeof(uint16_t))) : nullptr;
    for (LONG x = 0; weights && x < ramp; ++x) {
        uint16_t* w = &weights[x * 3];
        w[0] = w[1] = w[2] = (uint16_t)e.weightAt(fromRight ? W - 1 - (r0 + x) : r0 + x);
    }
    TxeForEachRow(t, [&](LONG y, BYTE*, const BYTE*, const BYTE*) {
        if (a0 < a1) TxeCopyBytes(t.target.pixel(a0, y), first.pixel(a0, y), (size_t)(a1 - a0) * 3);
        if (ramp && weights)
            TxeBlendWeighted(t.target.pixel(r0, y), t.src1.pixel(r0, y), t.src2.pixel(r0, y), weights,
                             (size_t)ramp * 3);
        if (b0 < b1) TxeCopyBytes(t.target.pixel(b0, y), last.pixel(b0, y), (size_t)(b1 - b0) * 3);
    });
    if (ramp && !weights) rampInChunks(t, e, fromRight, r0, r1);
}

// Top/bottom wipes: one weight per row.
void wipeRows(const TxeTile& t, const EdgeProfile& e, bool fromTop) {
    const size_t n = (size_t)(t.x1 - t.x0) * 3;
    TxeForEachRow(t, [&](LONG y, BYTE* d, const BYTE* a, const BYTE* b) {
        TxeBlendBytes(d, a, b, n, e.weightAt(fromTop ? t.frameHeight - 1 - y : y));
    });
}

void renderTile(const TxeTile& t, const WipeParams& p) {
    const DWORD variant = p.direction;
    const DWORD direction = variant & 3;
    const bool across = direction == kLeftToRight || direction == kRightToLeft;
    const LONG extent = across ? t.frameWidth : t.frameHeight;
    // The smooth wipes: a smoothstep across a frame-wide edge.
    const bool smooth = variant > kBottomToTop;
    const DWORD softness = smooth ? (DWORD)extent : p.soft.pixels(t);
    const EdgeProfile edge(t.progress, extent, softness, smooth || p.soft.smooth());
    if (across)
        wipeColumns(t, edge, direction == kRightToLeft);
    else
        wipeRows(t, edge, direction == kTopToBottom);
}

}  // namespace

TXE_MODULE(kWipe, kTable, renderTile)
