// Squeeze: the band of source 1 against a plain per-pixel reference, a
// hand-worked frame, tiles and in place.
#include <gtest/gtest.h>
#include <algorithm>
#include "gallery_checks.h"

using namespace fxtest;

namespace {

long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Along a line of n pixels the band is (1 - progress) x n wide, centred, in
// 1/256 pixel.  A pixel wholly in the band shows source 1 at the middle plus
// its distance from the middle stretched by n / band, interpolated between
// the two nearest pixels; a pixel the band's edge crosses mixes source 1's
// outermost pixel on that side with source 2 by coverage; the rest is
// source 2.
BYTE squeezePixel(const Image& a, const Image& b, DWORD variant, float progress, LONG x, LONG y, int c) {
    const bool rows = variant != 1;
    const LONG n = rows ? a.height() : a.width(), u = rows ? y : x;
    auto value = [&](const Image& im, LONG along) { return rows ? im.at(x, along)[c] : im.at(along, y)[c]; };
    const long long centre = 128LL * n;
    const long long half = (long long)((1.0 - progress) * centre + 0.5);
    const long long lo = centre - half, hi = centre + half;
    const long long p0 = 256LL * u, p1 = p0 + 256;
    if (lo <= p0 && p1 <= hi) {
        long long at = centre + floorDiv((p0 + 128 - centre) * centre, half) - 128;
        at = std::max(0LL, std::min(at, 256LL * (n - 1)));
        const LONG i = (LONG)(at / 256);
        const unsigned f = (unsigned)(at % 256);
        const int next = f ? value(a, i + 1) : 0;
        return (BYTE)((value(a, i) * (256 - f) + next * f + 128) >> 8);
    }
    const long long cover = std::max(0LL, std::min(hi, p1) - std::max(lo, p0));
    const int edge = value(a, u < n / 2 ? 0 : n - 1);
    return (BYTE)((value(b, u) * (256 - cover) + edge * cover + 128) >> 8);
}

class SqueezeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_.loaded()); }
    Module m_{"SQUEEZE.TXE"};
};

TEST_F(SqueezeTest, BothBandsMatchTheReference) {
    for (LONG size : {37L, 40L}) {
        Image a = PatternA(size, size - 9), b = PatternB(size, size - 9);
        for (DWORD variant : {0u, 1u, 5u})
            for (float progress : {0.0f, 0.01f, 0.3f, 0.5f, 0.66f, 0.97f, 0.999f, 1.0f}) {
                const Params params = WithParam0(variant);
                EXPECT_TRUE(MatchesRule(m_, a, b, progress, params, [&](LONG x, LONG y, int c) {
                    return squeezePixel(a, b, variant, progress, x, y, c);
                }));
            }
    }
}

// Four rows squeezed to half: the two middle rows each average two source
// rows (0 and 100, 200 and 40); the outer rows are source 2 (value 7).
TEST_F(SqueezeTest, HalfwayAveragesPairsOfRows) {
    Image a(3, 4), b = Solid(3, 4, 7), t(3, 4);
    const BYTE rows[4] = {0, 100, 200, 40};
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 3; ++x) a.at(x, y)[0] = a.at(x, y)[1] = a.at(x, y)[2] = rows[y];
    ASSERT_EQ(1, RenderWhole(m_, t, a, b, 0.5f, Params{}));
    const BYTE expected[4] = {7, 50, 120, 7};
    for (LONG y = 0; y < 4; ++y) EXPECT_EQ(expected[y], t.at(1, y)[2]) << y;
}

}  // namespace
