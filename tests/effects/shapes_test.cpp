// Iris and crop: every pixel against a plain reference (the shape's distance
// of the pixel centre, through the sweep rule), and frames worked by hand.
#include <math.h>
#include <algorithm>
#include "gallery_checks.h"
#include "txe_edge.h"

using namespace fxtest;

namespace {

int64_t isqrtRef(int64_t v) {
    int64_t r = 0;
    while ((r + 1) * (r + 1) <= v) ++r;   // plain and slow: the sizes here are small
    return r;
}

// The distance of pixel (x, y)'s centre from the centre (cx, cy), in 1/256
// pixel: the circle's is Euclidean; the box, diamond and cross stretch the
// vertical distance by width / height so they keep the frame's proportions.
int64_t shapeDistance(DWORD shape, LONG w, LONG h, int64_t cx, int64_t cy, LONG x, LONG y) {
    const int64_t u = llabs(256LL * x + 128 - cx), dy = llabs(256LL * y + 128 - cy);
    if (shape == 0) return isqrtRef(u * u + dy * dy);
    const int64_t v = dy * w / h;
    if (shape == 1) return std::max(u, v);
    if (shape == 2) return u + v;
    return std::max(std::max(u, v), 3 * std::min(u, v));
}

struct ShapeCase {
    DWORD shape;
    float sweep;   // how far the shape has grown: 0..1
    DWORD softness;
    float cx, cy;  // fParam1, fParam2
};

// Weight (of the layer inside the shape) of every pixel.
std::vector<unsigned> weights(const ShapeCase& s, LONG w, LONG h) {
    auto param = [](float v) { return std::isnan(v) ? 0.5f : std::min(1.0f, std::max(0.0f, v)); };
    const int64_t cx = (int64_t)((double)param(s.cx) * w * 256 + 0.5);
    const int64_t cy = (int64_t)((1.0 - (double)param(s.cy)) * h * 256 + 0.5);
    int64_t farthest = 0;
    for (LONG x : {0L, w - 1})
        for (LONG y : {0L, h - 1}) farthest = std::max(farthest, shapeDistance(s.shape, w, h, cx, cy, x, y));
    const TxeRamp ramp(s.sweep, 0, (TxeQ8)farthest, s.softness);
    std::vector<unsigned> all;
    for (LONG y = 0; y < h; ++y)
        for (LONG x = 0; x < w; ++x) all.push_back(ramp.weight((TxeQ8)shapeDistance(s.shape, w, h, cx, cy, x, y)));
    return all;
}

BYTE mix(BYTE outside, BYTE inside, unsigned w) { return (BYTE)((outside * (256 - w) + inside * w + 128) >> 8); }

TEST(Iris, EveryShapeMatchesTheReference) {
    Module m("IRIS.TXE");
    ASSERT_TRUE(m.loaded());
    for (LONG width : {37L, 24L}) {
        const LONG height = 29;
        Image a = PatternA(width, height), b = PatternB(width, height);
        for (DWORD variant = 0; variant < 9; ++variant)
            for (DWORD softness : {0u, 3u, 40u, 600u, 2000u})
                for (float centre : {0.5f, 0.13f})
                    for (float progress : {0.0f, 0.1f, 0.37f, 0.5f, 0.8f, 1.0f}) {
                        const bool closing = variant >= 4 && variant < 8;
                        const ShapeCase s{variant < 8 ? variant % 4 : 0, closing ? 1 - progress : progress,
                                          softness, centre, 1 - centre};
                        const std::vector<unsigned> w = weights(s, width, height);
                        Params params;
                        params.dwParam0 = variant;
                        params.dwParam2 = softness;
                        params.fParam1 = centre;
                        params.fParam2 = 1 - centre;
                        EXPECT_TRUE(MatchesRule(m, a, b, progress, params, [&](LONG x, LONG y, int c) {
                            const unsigned k = w[(size_t)y * width + x];
                            return closing ? mix(b.at(x, y)[c], a.at(x, y)[c], k)
                                           : mix(a.at(x, y)[c], b.at(x, y)[c], k);
                        }));
                    }
    }
}

// A 5 x 5 circle opening halfway with a hard edge: the corner centre lies
// 724/256 pixel out, so the front stands at (724 + 256) / 2 = 490.  Pixel
// weights (490 - distance) / 256: the middle 256, its neighbours at 256 ->
// 234, the diagonal ones at 362 -> 128, the rest 0; white over black.
TEST(Iris, HardCircleByHand) {
    Module m("IRIS.TXE");
    ASSERT_TRUE(m.loaded());
    Image a = Solid(5, 5, 0), b = Solid(5, 5, 255), t(5, 5);
    ASSERT_EQ(1, RenderWhole(m, t, a, b, 0.5f, Params{}));
    const BYTE expected[5][5] = {
        {0, 0, 0, 0, 0},
        {0, 128, 233, 128, 0},
        {0, 233, 255, 233, 0},
        {0, 128, 233, 128, 0},
        {0, 0, 0, 0, 0},
    };
    for (LONG y = 0; y < 5; ++y)
        for (LONG x = 0; x < 5; ++x) EXPECT_EQ(expected[y][x], t.at(x, y)[0]) << x << ", " << y;
}

// A centre that is not a number acts as the middle.
TEST(Iris, CentreThatIsNotANumberIsTheMiddle) {
    Module m("IRIS.TXE");
    ASSERT_TRUE(m.loaded());
    Image a = PatternA(21, 13), b = PatternB(21, 13), middle(21, 13), odd(21, 13);
    Params params;
    params.fParam1 = NAN;
    params.fParam2 = NAN;
    ASSERT_EQ(1, RenderWhole(m, middle, a, b, 0.4f, Params{}));
    ASSERT_EQ(1, RenderWhole(m, odd, a, b, 0.4f, params));
    EXPECT_TRUE(SamePixels(middle, odd));
}

TEST(Crop, MatchesTheReferenceThroughTheColour) {
    Module m("CROP.TXE");
    ASSERT_TRUE(m.loaded());
    Image a = PatternA(33, 19), b = PatternB(33, 19);
    const BYTE black[3] = {0, 0, 0}, orange[3] = {0x40, 0x80, 0xFF};
    const struct {
        DWORD shape, colour;
        const BYTE* bgr;
    } cases[] = {{0, 0xFF00, black}, {1, 0, black}, {0, 0x01FF8040, orange}, {1, 0x02FF8040, black}};
    for (const auto& c : cases)
        for (DWORD softness : {0u, 7u})
            for (float progress : {0.0f, 0.2f, 0.45f, 0.5f, 0.55f, 0.9f, 1.0f}) {
                const bool first = progress < 0.5f;
                const ShapeCase s{c.shape, first ? 1 - 2 * progress : 2 * progress - 1, softness, 0.5f, 0.5f};
                const std::vector<unsigned> w = weights(s, 33, 19);
                Params params;
                params.dwParam0 = c.shape;
                params.dwParam1 = c.colour;
                params.dwParam2 = softness;
                EXPECT_TRUE(MatchesRule(m, a, b, progress, params, [&](LONG x, LONG y, int ch) {
                    const BYTE inside = first ? a.at(x, y)[ch] : b.at(x, y)[ch];
                    return mix(c.bgr[ch], inside, w[(size_t)y * 33 + x]);
                }));
            }
}

// Halfway the frame is all colour: blue 0x40, green 0x80, red 0xFF.
TEST(Crop, HalfwayIsAllColour) {
    Module m("CROP.TXE");
    ASSERT_TRUE(m.loaded());
    Image a = PatternA(9, 7), b = PatternB(9, 7), t(9, 7);
    Params params;
    params.dwParam1 = 0x01FF8040;
    ASSERT_EQ(1, RenderWhole(m, t, a, b, 0.5f, params));
    for (LONG y = 0; y < 7; ++y)
        for (LONG x = 0; x < 9; ++x) {
            EXPECT_EQ(0x40, t.at(x, y)[0]);
            EXPECT_EQ(0x80, t.at(x, y)[1]);
            EXPECT_EQ(0xFF, t.at(x, y)[2]);
        }
}

}  // namespace
