// The cross dissolve's pixels: one weight across the frame, rounded.
#include <gtest/gtest.h>
#include <algorithm>
#include "effect_harness.h"

using namespace fxtest;

namespace {

// Four pixels of the patterns, with their values worked out by hand:
// PatternA is (37x + 11y + 71c) & 255 and PatternB 255 - ((13x + 29y + 5c) & 255),
// except at (0, 0) (255 and 0) and (1, 0) (0 and 255).
struct Probe {
    LONG x, y;
    int ch;
};
constexpr Probe kProbes[] = {
    {0, 0, 0},    // A 255, B 0
    {1, 0, 0},    // A 0, B 255
    {12, 4, 2},   // A 630 & 255 = 118, B 255 - (282 & 255) = 229
    {5, 2, 1},    // A 278 & 255 = 22, B 255 - 128 = 127
};

TEST(Dissolve, BlendsEveryPixelByTheProgress) {
    Module m("DISSOLVE.TXE");
    ASSERT_TRUE(m.loaded());
    const LONG W = 13, H = 5;
    Image a = PatternA(W, H), b = PatternB(W, H);
    // The weight of source 2 is the progress in 256ths (0.1 gives 26), and
    // the blend rounds to nearest: e.g. at 0.25, 118 * 192 + 229 * 64 + 128
    // = 37440, and 37440 / 256 = 146.25 gives 146.
    const struct {
        float progress;
        BYTE expected[4];   // at kProbes, in order
    } cases[] = {
        {0.5f, {128, 128, 174, 75}},
        {0.25f, {191, 64, 146, 48}},
        {0.75f, {64, 191, 201, 101}},
        {0.1f, {229, 26, 129, 33}},
        {0.999f, {0, 255, 229, 127}},   // all of source 2
    };
    for (const auto& c : cases) {
        Image t(W, H);
        VXAPPLYPARAM p = MakeBlock(t, a, b, c.progress, {}, {0, 0, W, H});
        ASSERT_EQ(1, m.render(TXE_CMD_RENDER, &p));
        for (int i = 0; i < 4; ++i) {
            const Probe& q = kProbes[i];
            EXPECT_EQ(c.expected[i], t.at(q.x, q.y)[q.ch])
                << "progress " << c.progress << " pixel (" << q.x << ", " << q.y << ")";
        }
        // Every other pixel lies between its two sources.
        for (LONG y = 0; y < H; ++y)
            for (LONG x = 0; x < W; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    BYTE lo = std::min(a.at(x, y)[ch], b.at(x, y)[ch]);
                    BYTE hi = std::max(a.at(x, y)[ch], b.at(x, y)[ch]);
                    ASSERT_LE(lo, t.at(x, y)[ch]) << "pixel (" << x << ", " << y << ")";
                    ASSERT_GE(hi, t.at(x, y)[ch]) << "pixel (" << x << ", " << y << ")";
                }
    }
}

TEST(Dissolve, HalfwayRoundsHalvesUp) {
    Module m("DISSOLVE.TXE");
    ASSERT_TRUE(m.loaded());
    Image a = Solid(4, 1, 255), b = Solid(4, 1, 0), t(4, 1);
    a.at(1, 0)[0] = 0;   b.at(1, 0)[0] = 1;     // 0.5 -> 1
    a.at(2, 0)[1] = 254; b.at(2, 0)[1] = 255;   // 254.5 -> 255
    a.at(3, 0)[2] = 100; b.at(3, 0)[2] = 200;   // exactly 150
    VXAPPLYPARAM p = MakeBlock(t, a, b, 0.5f, {}, {0, 0, 4, 1});
    ASSERT_EQ(1, m.render(TXE_CMD_RENDER, &p));
    EXPECT_EQ(128, t.at(0, 0)[0]);   // (255 + 0) / 2 = 127.5
    EXPECT_EQ(1, t.at(1, 0)[0]);
    EXPECT_EQ(255, t.at(2, 0)[1]);
    EXPECT_EQ(150, t.at(3, 0)[2]);
}

}  // namespace
