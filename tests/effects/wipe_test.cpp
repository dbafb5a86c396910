// The wipe's pixels: where the edge stands for each direction, and the
// soft edge's ramp.
#include <gtest/gtest.h>
#include "effect_harness.h"

using namespace fxtest;

namespace {

class WipeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_.loaded()); }
    Module m_{"WIPE.TXE"};
};

// Hard edges at progress 0.5 and 0.25 on an 8 x 6 frame: which pixels show
// source 2.  Row 0 is the bottom of the picture.
TEST_F(WipeTest, HardEdgeStandsWhereTheProgressPutsIt) {
    const LONG W = 8, H = 6;
    Image a = PatternA(W, H), b = PatternB(W, H);
    const struct {
        const char* what;
        DWORD direction;
        float progress;
        bool (*showsB)(LONG x, LONG y);
    } cases[] = {
        {"left to right, half", 0, 0.5f, [](LONG x, LONG) { return x < 4; }},
        {"right to left, half", 1, 0.5f, [](LONG x, LONG) { return x >= 4; }},
        {"top to bottom, half", 2, 0.5f, [](LONG, LONG y) { return y >= 3; }},
        {"bottom to top, half", 3, 0.5f, [](LONG, LONG y) { return y < 3; }},
        {"left to right, quarter", 0, 0.25f, [](LONG x, LONG) { return x < 2; }},
        {"right to left, quarter", 1, 0.25f, [](LONG x, LONG) { return x >= 6; }},
        {"top to bottom, third", 2, 1.0f / 3, [](LONG, LONG y) { return y >= 4; }},
        {"bottom to top, two thirds", 3, 2.0f / 3, [](LONG, LONG y) { return y < 4; }},
        {"unknown direction 8 acts as left to right", 8, 0.5f, [](LONG x, LONG) { return x < 4; }},
    };
    for (const auto& c : cases) {
        Image t(W, H);
        VXAPPLYPARAM p = MakeBlock(t, a, b, c.progress, {c.direction, 0}, {0, 0, W, H});
        ASSERT_EQ(1, m_.render(TXE_CMD_RENDER, &p));
        for (LONG y = 0; y < H; ++y)
            for (LONG x = 0; x < W; ++x) {
                const Image& want = c.showsB(x, y) ? b : a;
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(want.at(x, y)[ch], t.at(x, y)[ch])
                        << c.what << ", pixel (" << x << ", " << y << ")";
            }
    }
}

// Softness 4 on 8 pixels at progress 0.5: the edge stands at 0.5 x (8 + 4) =
// 6, and pixel u (counted from where source 2 enters) takes source 2 by
// (6 - u - 0.5) / 4, clamped and rounded to 256ths.
TEST_F(WipeTest, SoftEdgeRampsOverItsWidth) {
    const LONG N = 8;
    const unsigned weights[N] = {256, 256, 224, 160, 96, 32, 0, 0};
    Image black = Solid(N, N, 0), white = Solid(N, N, 255);
    for (DWORD direction : {0u, 1u, 2u, 3u}) {
        Image t(N, N);
        VXAPPLYPARAM p = MakeBlock(t, black, white, 0.5f, {direction, 4}, {0, 0, N, N});
        ASSERT_EQ(1, m_.render(TXE_CMD_RENDER, &p));
        for (LONG y = 0; y < N; ++y)
            for (LONG x = 0; x < N; ++x) {
                LONG u = direction == 0 ? x : direction == 1 ? N - 1 - x : direction == 2 ? N - 1 - y : y;
                BYTE want = (BYTE)((255 * weights[u] + 128) >> 8);
                ASSERT_EQ(want, t.at(x, y)[0]) << "direction " << direction << " pixel (" << x << ", " << y << ")";
                ASSERT_EQ(want, t.at(x, y)[2]);
            }
    }
}

// A ramp wider than the module works out at once (its weights are computed a
// run of columns at a time) still falls steadily from source 2 to source 1,
// and reaches both.
TEST_F(WipeTest, WideSoftEdgeFallsSteadily) {
    const LONG W = 900, H = 3;
    Image black = Solid(W, H, 0), white = Solid(W, H, 255);
    for (DWORD direction : {0u, 1u}) {
        Image t(W, H);
        VXAPPLYPARAM p = MakeBlock(t, black, white, 0.5f, {direction, 700}, {0, 0, W, H});
        ASSERT_EQ(1, m_.render(TXE_CMD_RENDER, &p));
        int previous = 256;
        for (LONG u = 0; u < W; ++u) {
            LONG x = direction == 0 ? u : W - 1 - u;
            int v = t.at(x, 1)[1];
            ASSERT_LE(v, previous) << "direction " << direction << " u " << u;
            previous = v;
        }
        // Edge at 0.5 x 1600 = 800: full source 2 up to u = 100, none from 800.
        EXPECT_EQ(255, t.at(direction == 0 ? 99 : W - 100, 1)[1]);
        EXPECT_EQ(0, t.at(direction == 0 ? 800 : W - 801, 1)[1]);
        EXPECT_LT(t.at(direction == 0 ? 450 : W - 451, 1)[1], 255);
        EXPECT_GT(t.at(direction == 0 ? 450 : W - 451, 1)[1], 0);
    }
}

// Softness beyond 65535 acts as 65535 and still leaves both ends exact.
TEST_F(WipeTest, HugeSoftnessIsBounded) {
    const LONG W = 16, H = 2;
    Image a = PatternA(W, H), b = PatternB(W, H);
    Image capped(W, H), huge(W, H);
    VXAPPLYPARAM p1 = MakeBlock(capped, a, b, 0.5f, {0, 65535}, {0, 0, W, H});
    VXAPPLYPARAM p2 = MakeBlock(huge, a, b, 0.5f, {0, 0xFFFFFFFFu}, {0, 0, W, H});
    ASSERT_EQ(1, m_.render(TXE_CMD_RENDER, &p1));
    ASSERT_EQ(1, m_.render(TXE_CMD_RENDER, &p2));
    EXPECT_TRUE(SamePixels(capped, huge));
    Image last(W, H);
    VXAPPLYPARAM p3 = MakeBlock(last, a, b, 1.0f, {0, 0xFFFFFFFFu}, {0, 0, W, H});
    ASSERT_EQ(1, m_.render(TXE_CMD_RENDER, &p3));
    EXPECT_TRUE(SamePixels(b, last));
}

}  // namespace
