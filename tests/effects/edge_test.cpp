// The sweep rule that wipes and shapes share (effects/common/txe_edge.h),
// compiled into the test: where the front stands, the ramp's weights and
// the exact ends.
#include <gtest/gtest.h>
#include "txe_edge.h"

namespace {

// Eight pixel centres, 128 .. 1920 in 256ths.
const TxeQ8 kMin = TxeCentreQ8(0), kMax = TxeCentreQ8(7);

TEST(EdgeRamp, HardEdgeCoversTheEdgePixelByTheFrontsShare) {
    // Width 1 pixel: front = 128 + p x (1792 + 256).  At 0.3 the front is at
    // 128 + 614.4 -> 742: pixel 2 (centre 640) is covered 102/256 -> 102.
    TxeRamp r(0.3f, kMin, kMax, 0);
    EXPECT_EQ(742, r.front());
    const unsigned want[8] = {256, 256, 102, 0, 0, 0, 0, 0};
    for (LONG i = 0; i < 8; ++i) EXPECT_EQ(want[i], r.weight(TxeCentreQ8(i))) << i;
}

TEST(EdgeRamp, SoftEdgeStretchesItsTravelSoBothEndsAreExact) {
    const struct {
        float progress;
        DWORD softness;
        unsigned first, last;   // weights of pixels 0 and 7
    } cases[] = {
        {0.0f, 0, 0, 0},     {1.0f, 0, 256, 256},     {0.0f, 3, 0, 0},
        {1.0f, 3, 256, 256}, {0.0f, 65535, 0, 0},     {1.0f, 65535, 256, 256},
        {1.0f, 0xFFFFFFFFu, 256, 256},   // capped at 65535 pixels
        {1e-6f, 5, 0, 0},    {0.999999f, 5, 256, 256},
    };
    for (const auto& c : cases) {
        TxeRamp r(c.progress, kMin, kMax, c.softness);
        EXPECT_EQ(c.first, r.weight(kMin)) << c.progress << " soft " << c.softness;
        EXPECT_EQ(c.last, r.weight(kMax)) << c.progress << " soft " << c.softness;
    }
}

TEST(EdgeRamp, SoftWeightsFallOverTheWidth) {
    // Softness 4 at 0.5: front = 128 + 0.5 x (1792 + 1024) = 1536 (6 px);
    // pixel u weighs (1536 - centre(u)) / 1024.
    TxeRamp r(0.5f, kMin, kMax, 4);
    const unsigned want[8] = {256, 256, 224, 160, 96, 32, 0, 0};
    for (LONG i = 0; i < 8; ++i) EXPECT_EQ(want[i], r.weight(TxeCentreQ8(i))) << i;
    EXPECT_EQ(2, TxeFirstCentreFrom(r.fullBelow(), 8));   // first pixel below 256
    EXPECT_EQ(6, TxeFirstCentreFrom(r.zeroFrom(), 8));    // first pixel at 0
}

TEST(EdgeStep, WholePixelsAndExactEnds) {
    EXPECT_EQ(0u, TxeStep(0.0f, kMin, kMax).weight(kMin));
    EXPECT_EQ(256u, TxeStep(1.0f, kMin, kMax).weight(kMax));
    TxeStep half(0.5f, kMin, kMax);   // front 128 + 896.5 -> 1025
    EXPECT_EQ(256u, half.weight(TxeCentreQ8(3)));
    EXPECT_EQ(0u, half.weight(TxeCentreQ8(4)));
}

TEST(EdgeCentres, FirstCentreAtOrBeyondADistance) {
    const struct {
        int64_t d;
        LONG want;
    } cases[] = {{-500, 0}, {0, 0}, {128, 0}, {129, 1}, {384, 1}, {385, 2}, {1 << 30, 8}};
    for (const auto& c : cases) EXPECT_EQ(c.want, TxeFirstCentreFrom(c.d, 8)) << c.d;
}

}  // namespace
