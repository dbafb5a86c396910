// The cross dissolve's pixels: one weight across the frame, rounded.
#include <gtest/gtest.h>
#include "effect_harness.h"

using namespace fxtest;

namespace {

// Expected blend with weight w of 256 for source 2: rounded to nearest.
BYTE blend(BYTE a, BYTE b, unsigned w) { return (BYTE)((a * (256 - w) + b * w + 128) >> 8); }

TEST(Dissolve, BlendsEveryPixelByTheProgress) {
    Module m("DISSOLVE.TXE");
    ASSERT_TRUE(m.loaded());
    const LONG W = 13, H = 5;
    Image a = PatternA(W, H), b = PatternB(W, H);
    const struct {
        float progress;
        unsigned weight;   // of source 2, in 256ths
    } cases[] = {{0.5f, 128}, {0.25f, 64}, {0.75f, 192}, {0.1f, 26}, {0.999f, 256}};
    for (const auto& c : cases) {
        Image t(W, H);
        VXAPPLYPARAM p = MakeBlock(t, a, b, c.progress, {}, {0, 0, W, H});
        ASSERT_EQ(1, m.render(TXE_CMD_RENDER, &p));
        for (LONG y = 0; y < H; ++y)
            for (LONG x = 0; x < W; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(blend(a.at(x, y)[ch], b.at(x, y)[ch], c.weight), t.at(x, y)[ch])
                        << "progress " << c.progress << " pixel (" << x << ", " << y << ")";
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
