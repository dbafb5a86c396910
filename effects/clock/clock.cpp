// Clock wipe: a hand sweeps round a centre and uncovers the second clip
// behind it, in either sense of rotation and from any start angle.
//
// The parameters are the table below (kParams).  The radial sweep has a
// smoothstep edge a radian wide and runs from a tenth of the way to the end
// (as users know xfade's radial; the softness unused).  A pixel's distance is
// its centre's angle past the start, as arc length on the circle through the
// farthest corner, so the sweep rule of txe_edge.h stretches the hand's
// travel by the softness and both ends are exact.  The start ray itself stays
// a hard edge.
//
// Per row the angle changes monotonically between the start ray and the
// centre column, so each run is halved until its ends agree on a solid
// weight; the halving works on whole frame rows, never on the tile, so every
// tiling takes the same decisions and gives the same bytes.
#include <math.h>
#include "txe_module.h"
#include "txe_params.h"
#include "txe_rows.h"
#include "txe_shapes.h"

namespace {

const TxeDescription kClock = {
    .group = "Wipes",
    .title = "Clock Wipe",
    .description = "A hand sweeps round like a clock's and uncovers the second clip, either way, from any angle and centre.",
    .nTEType = TXE_TYPE_WIPE,
};

constexpr double kTwoPi = 6.283185307179586;
constexpr LONG kShortRun = 16;   // runs this short are weighed pixel by pixel

enum ClockSense : DWORD { kClockwise = 0, kCounterClockwise = 1, kRadial = 2 };

struct ClockParams {
    ClockSense sense;
    DWORD start;   // degrees clockwise from 12 o'clock
    TxeSoftEdge soft;
    float centreX, centreY;
};

constexpr TxeChoiceDef kSenses[] = {
    {kClockwise, "clockwise", "Clockwise"},
    {kCounterClockwise, "counterclockwise", "Counter-clockwise"},
    {kRadial, "radial", "Clockwise, a radian soft"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("sense", "Rotation", "Which way the hand turns", TXE_FIELD_PARAM0, kSenses, kClockwise,
                   TXE_MEMBER(ClockParams, sense)),
    {.name = "start", .title = "Start angle", .help = "Where the hand starts, in degrees clockwise from 12 o'clock",
     .field = TXE_FIELD_PARAM1, .kind = TXE_KIND_ANGLE, .unit = TXE_UNIT_DEGREES, .max = 359.0f,
     .to = TXE_MEMBER(ClockParams, start)},
    TxeSoftParam("Width of the soft edge behind the hand, at the farthest corner (0 a hard edge)",
                 TXE_MEMBER(ClockParams, soft)),
    TXE_CENTRE_PARAMS(ClockParams),
};

#define CLOCK(sense, start) {"sense", sense}, {"start", start}, {"soft", kTxeCleared}, {"centrex", 0.5}, {"centrey", 0.5}
constexpr TxePresetSettings kPresets[] = {
    {.name = "radial", .title = "Radial", .set = {CLOCK("radial", 0)}},
    {.name = "clockwise", .title = "Clock wipe", .set = {CLOCK("clockwise", 0)}},
    {.name = "counterclockwise", .title = "Clock wipe, counter-clockwise", .set = {CLOCK("counterclockwise", 0)}},
    {.name = "fromnine", .title = "Clock wipe from 9 o'clock", .set = {CLOCK("clockwise", 270)}},
};
#undef CLOCK

constexpr auto kTable = TxeTableOf<ClockParams>(kParams, kPresets);

// atan(t) for 0 <= t <= 1, within 1e-5 radians.
double atanUnit(double t) {
    const double s = t * t;
    return t * (0.9998660 + s * (-0.3302995 + s * (0.1801410 + s * (-0.0851330 + s * 0.0208351))));
}

// The direction of (dx, dy) (dy up) in turns clockwise from straight up, 0..1.
double turnsOf(double dx, double dy) {
    const double ax = fabs(dx), ay = fabs(dy);
    if (ax == 0 && ay == 0) return 0;
    const double a = ax <= ay ? atanUnit(ax / ay) : kTwoPi / 4 - atanUnit(ay / ax);
    double r = dy >= 0 ? (dx >= 0 ? a : kTwoPi - a) : (dx >= 0 ? kTwoPi / 2 - a : kTwoPi / 2 + a);
    return r / kTwoPi;
}

struct Clock {
    double cx, cy;          // centre, pixels from the left and the bottom
    double start;           // turns
    bool clockwise;
    double scale;           // 1/256 pixel per turn: the farthest corner's circumference
    TxeRamp ramp;
    LONG width;

    unsigned weightAt(LONG x, LONG y) const {
        double turns = turnsOf(x + 0.5 - cx, y + 0.5 - cy);
        double past = clockwise ? turns - start : start - turns;
        // past - floor(past) for past in -1 .. 1, as floor would give it.
        if (past < 0) past += 1;
        else if (past >= 1) past -= 1;
        return ramp.weight(truncated(past * scale));
    }

    // (int64_t)v for 0 <= v < 2^31 (the distance is at most the circumference
    // of the largest frame's farthest corner, in 1/256 pixel): rounded in the
    // mode in force and stepped down where that went up, since switching the
    // x87 unit to truncation and back, as a conversion does, cost most of a
    // pixel's time.
    static int64_t truncated(double v) {
        long r;
        __asm__("fistpl %0" : "=m"(r) : "t"(v) : "st");
        if ((double)r > v) --r;
        return r;
    }

    // Columns where a row's angle may jump or turn: the centre column and the
    // start ray's crossing.
    void splits(LONG y, LONG out[2]) const {
        const double dy = y + 0.5 - cy;
        out[0] = clampColumn(cx - 0.5);
        const double sx = sin(start * kTwoPi), sy = cos(start * kTwoPi);
        out[1] = dy * sy > 0 ? clampColumn(cx + dy * sx / sy - 0.5) : 0;
    }
    // floor(x) + 1 within 0 .. width, without switching the rounding mode.
    LONG clampColumn(double x) const {
        if (!(x >= -1)) return 0;
        if (x >= width) return width;
        long r;
        __asm__("fistpl %0" : "=m"(r) : "t"(x) : "st");
        if ((double)r > x) --r;
        return r + 1;
    }
};

// Weighs frame columns [lo, hi) of row y into w (which holds the tile piece
// [x, x + n)), halving the run while its ends disagree.
void weighRun(const Clock& c, LONG y, LONG lo, LONG hi, LONG x, LONG n, uint16_t* w) {
    if (hi <= x || lo >= x + n || lo >= hi) return;
    if (hi - lo > kShortRun) {
        const unsigned first = c.weightAt(lo, y), last = c.weightAt(hi - 1, y);
        if (first == last && (first == 0 || first == 256)) {
            for (LONG i = lo < x ? x : lo; i < hi && i < x + n; ++i) w[i - x] = (uint16_t)first;
            return;
        }
        const LONG mid = lo + (hi - lo) / 2;
        weighRun(c, y, lo, mid, x, n, w);
        weighRun(c, y, mid, hi, x, n, w);
        return;
    }
    for (LONG i = lo < x ? x : lo; i < hi && i < x + n; ++i) w[i - x] = (uint16_t)c.weightAt(i, y);
}

void renderTile(const TxeTile& t, const ClockParams& p) {
    const double W = t.frameWidth, H = t.frameHeight;
    const double cx = p.centreX * W, cy = H - p.centreY * H;
    const double rx = cx > W - cx ? cx : W - cx, ry = cy > H - cy ? cy : H - cy;
    const double reach = sqrt(rx * rx + ry * ry), scale = kTwoPi * reach * kTxeQ8One;
    // The radial sweep (dwParam0 2): clockwise with an edge a radian wide
    // (measured at the farthest corner) across which a smoothstep runs,
    // starting a tenth of the way in and ending with the last frame.
    const bool radial = p.sense == kRadial;
    float progress = t.progress;
    if (radial && progress < 1.0f) progress = progress <= 0.1f ? 0.0f : (progress - 0.1f) / 0.927f;
    if (progress > 1.0f) progress = 1.0f;
    const TxeRamp ramp = radial ? TxeRamp(progress, 0, (TxeQ8)scale, (DWORD)(reach + 0.5), true)
                                : TxeRamp(progress, 0, (TxeQ8)scale, p.soft.pixels(t));
    const Clock c{cx, cy, p.start / 360.0, p.sense != kCounterClockwise, scale, ramp, t.frameWidth};
    LONG cut[2], cutRow = -1;   // a row's splits, for each of its pieces
    TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* w) {
        if (y != cutRow) c.splits(y, cut);
        cutRow = y;
        const LONG a = cut[0] < cut[1] ? cut[0] : cut[1], b = cut[0] < cut[1] ? cut[1] : cut[0];
        weighRun(c, y, 0, a, x, n, w);
        weighRun(c, y, a, b, x, n, w);
        weighRun(c, y, b, t.frameWidth, x, n, w);
    });
}

}  // namespace

TXE_MODULE(kClock, kTable, renderTile)
