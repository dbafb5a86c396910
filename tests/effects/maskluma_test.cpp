// The luma wipe: every pixel against a plain reference (its grey level
// through the sweep rule), hand-worked levels, the border and the default
// ramp for a block without a mask.
#include "gallery_checks.h"
#include "txe_edge.h"

using namespace fxtest;

namespace {

class LumaWipeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_.loaded()); }
    Module m_{"MASKLUMA.TXE"};
};

BYTE mix(BYTE a, BYTE b, unsigned w) { return (BYTE)((a * (256 - w) + b * w + 128) >> 8); }

size_t maskStride(LONG width) { return ((size_t)width + 3) & ~(size_t)3; }

// Grey level g sits at 256 g + 128 on the sweep (255 - g when bright areas
// go first).  Source 2's front trails a border front by the border's width,
// both over the whole travel; the border lies over source 1 ahead of source 2.
BYTE referencePixel(BYTE first, BYTE second, BYTE g, const Params& p, float progress, int c) {
    const TxeQ8 lead = (TxeQ8)(p.dwParam1 >> 24) * 256;
    const TxeRamp front(progress, 128 - lead, 255 * 256 + 128, p.dwParam2);
    const TxeRamp ahead(progress, 128, 255 * 256 + 128 + lead, p.dwParam2);
    const TxeQ8 d = 256 * (p.dwParam0 == 1 ? 255 - g : g) + 128;
    const BYTE colour = (BYTE)(p.dwParam1 >> (8 * c));
    const BYTE under = lead ? mix(first, colour, ahead.weight(d)) : first;
    return mix(under, second, front.weight(d));
}

TEST_F(LumaWipeTest, EveryPixelFollowsItsGreyLevel) {
    const LONG W = 37, H = 11;
    Image a = PatternA(W, H), b = PatternB(W, H);
    std::vector<BYTE> mask = TestMask(W, H);
    for (DWORD sense : {0u, 1u, 2u})
        for (DWORD softness : {0u, 1u, 37u, 300u})
            for (DWORD border : {0xFF00u, 0x01000000u, 0x0C40FF80u})
                for (float progress : {0.0f, 0.05f, 0.3f, 0.5f, 0.71f, 0.98f, 1.0f}) {
                    Params p;
                    p.dwParam0 = sense;
                    p.dwParam1 = border;
                    p.dwParam2 = softness;
                    EXPECT_TRUE(MatchesRule(m_, a, b, progress, p, [&](LONG x, LONG y, int c) {
                        return referencePixel(a.at(x, y)[c], b.at(x, y)[c], mask[y * maskStride(W) + x], p,
                                              progress, c);
                    }, mask.data()));
                }
}

// Halfway with a hard edge, the front stands between grey levels 127 and
// 128: darker levels show source 2 (white), lighter ones source 1 (black);
// inverted, the other way round.
TEST_F(LumaWipeTest, HalfwaySplitsTheGreyLevelsByHand) {
    const BYTE levels[6] = {0, 64, 127, 128, 200, 255};
    Image a = Solid(6, 1, 0), b = Solid(6, 1, 255);
    std::vector<BYTE> mask(maskStride(6), 0);
    for (int i = 0; i < 6; ++i) mask[i] = levels[i];
    const struct {
        DWORD sense;
        BYTE expected[6];
    } cases[] = {{0, {255, 255, 255, 0, 0, 0}}, {1, {0, 0, 0, 255, 255, 255}}};
    for (const auto& c : cases) {
        Image t(6, 1);
        Params p;
        p.dwParam0 = c.sense;
        ASSERT_EQ(1, RenderWhole(m_, t, a, b, 0.5f, p, mask.data()));
        for (int i = 0; i < 6; ++i) EXPECT_EQ(c.expected[i], t.at(i, 0)[1]) << c.sense << " level " << (int)levels[i];
    }
}

// A border 16 levels wide in red, halfway, hard: the travel is 256 + 16
// levels and the border's front stands at 136, source 2's at 120, so levels
// up to 119 show source 2, 120..135 the border, 136 and up source 1.
TEST_F(LumaWipeTest, BorderRunsAheadOfTheEdge) {
    const BYTE levels[6] = {100, 119, 120, 135, 136, 250};
    Image a = Solid(6, 1, 40), b = Solid(6, 1, 200), t(6, 1);
    std::vector<BYTE> mask(maskStride(6), 0);
    for (int i = 0; i < 6; ++i) mask[i] = levels[i];
    Params p;
    p.dwParam1 = 0x10FF0000;
    ASSERT_EQ(1, RenderWhole(m_, t, a, b, 0.5f, p, mask.data()));
    const BYTE blue[6] = {200, 200, 0, 0, 40, 40}, red[6] = {200, 200, 255, 255, 40, 40};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(blue[i], t.at(i, 0)[0]) << "level " << (int)levels[i];
        EXPECT_EQ(red[i], t.at(i, 0)[2]) << "level " << (int)levels[i];
    }
}

// No mask in the block: the default ramp, black at the left to white at
// the right, the same as handing that ramp over.
TEST_F(LumaWipeTest, WithoutAMaskTheDefaultRampDecides) {
    const LONG W = 29, H = 5;
    Image a = PatternA(W, H), b = PatternB(W, H), withRamp(W, H), without(W, H);
    std::vector<BYTE> ramp(maskStride(W) * H, 0);
    for (LONG y = 0; y < H; ++y)
        for (LONG x = 0; x < W; ++x) ramp[y * maskStride(W) + x] = (BYTE)((x * 255 + (W - 1) / 2) / (W - 1));
    for (float progress : {0.2f, 0.5f, 0.8f}) {
        ASSERT_EQ(1, RenderWhole(m_, withRamp, a, b, progress, Params{}, ramp.data()));
        ASSERT_EQ(1, RenderWhole(m_, without, a, b, progress, Params{}));
        std::string where;
        EXPECT_TRUE(SamePixels(withRamp, without, &where)) << progress << ": " << where;
    }
}

}  // namespace
