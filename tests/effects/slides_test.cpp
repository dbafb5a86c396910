// Push, cover and reveal: the moving picture against a plain box-filter
// reference, the directions, hand-worked frames, tiles and in place.
#include <gtest/gtest.h>
#include <math.h>
#include <algorithm>
#include "gallery_checks.h"

using namespace fxtest;

namespace {

enum Kind { kPush, kCover, kReveal };

struct SlideModule {
    const char* file;
    Kind kind;
};
const SlideModule kSlides[] = {{"PUSH.TXE", kPush}, {"COVER.TXE", kCover}, {"REVEAL.TXE", kReveal}};

// Reference: the composite picture along the line of motion, each window of
// a source a strip of constant pixels placed at an offset in 1/256 pixel,
// integrated over each target pixel; a still source fills what the strips
// leave uncovered.
struct Strip {
    int source;         // 0 = source 1, 1 = source 2
    LONG start, length; // the source pixels the strip shows
    long long offset;   // where pixel `start` lands, 1/256 pixel
};
struct Layout {
    int count;
    Strip strip[2];
    int still;          // -1: none
};

long long travel(float progress, LONG n) { return (long long)((double)progress * n * 256 + 0.5); }

// Source 1 leaves (placed at +-moved), source 2 arrives one frame extent
// behind it; cover keeps source 1 still behind, reveal source 2.
Layout slideLayout(Kind kind, bool forward, float progress, LONG n) {
    const long long moved = travel(progress, n) * (forward ? 1 : -1);
    const long long behind = moved - (forward ? 256LL : -256LL) * n;
    Layout l{0, {}, -1};
    if (kind != kCover) l.strip[l.count++] = {0, 0, n, moved};
    if (kind != kReveal) l.strip[l.count++] = {1, 0, n, behind};
    if (kind == kCover) l.still = 0;
    if (kind == kReveal) l.still = 1;
    return l;
}

BYTE integrate(const Image& a, const Image& b, const Layout& l, bool across, LONG x, LONG y, int c) {
    const LONG u = across ? x : y;   // position along the motion
    auto value = [&](int source, LONG along) {
        const Image& im = source ? b : a;
        return across ? im.at(along, y)[c] : im.at(x, along)[c];
    };
    long long sum = 0, covered = 0;
    for (int s = 0; s < l.count; ++s)
        for (LONG j = 0; j < l.strip[s].length; ++j) {
            const long long at = l.strip[s].offset + 256LL * j;
            const long long lo = std::max<long long>(at, 256LL * u);
            const long long hi = std::min<long long>(at + 256, 256LL * (u + 1));
            if (hi > lo) {
                sum += (hi - lo) * value(l.strip[s].source, l.strip[s].start + j);
                covered += hi - lo;
            }
        }
    if (l.still >= 0) sum += (256 - covered) * value(l.still, u);
    return (BYTE)((sum + 128) >> 8);
}

BYTE referencePixel(const Image& a, const Image& b, Kind kind, DWORD direction, float progress,
                    LONG x, LONG y, int c) {
    const bool across = direction == 0 || direction == 1 || direction > 3;
    const bool forward = direction == 1 || direction == 2;
    const LONG n = across ? a.width() : a.height();
    return integrate(a, b, slideLayout(kind, forward, progress, n), across, x, y, c);
}

class SlideTest : public ::testing::TestWithParam<SlideModule> {
protected:
    void SetUp() override {
        module_ = std::make_unique<Module>(GetParam().file);
        ASSERT_TRUE(module_->loaded());
    }
    std::unique_ptr<Module> module_;
};

TEST_P(SlideTest, EveryDirectionMatchesTheBoxFilterReference) {
    Image a = PatternA(37, 23), b = PatternB(37, 23);
    for (DWORD direction : {0u, 1u, 2u, 3u, 9u})
        for (float progress : {0.0f, 0.013f, 0.25f, 0.5f, 0.618f, 0.75f, 0.999f, 1.0f}) {
            const Params params = WithParam0(direction);
            EXPECT_TRUE(MatchesRule(*module_, a, b, progress, params, [&](LONG x, LONG y, int c) {
                return referencePixel(a, b, GetParam().kind, direction, progress, x, y, c);
            }));
        }
}

INSTANTIATE_TEST_SUITE_P(Slides, SlideTest, ::testing::ValuesIn(kSlides),
                         [](const ::testing::TestParamInfo<SlideModule>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

// One row of four pixels, worked by hand.  Source 1 is 0, 100, 200, 40 in
// every channel, source 2 is 255, 10, 20, 30.
struct HandCase {
    const char* file;
    DWORD direction;
    float progress;
    BYTE expected[4];
};

TEST(SlideByHand, HalfPixelAndWholePixelSteps) {
    const HandCase cases[] = {
        // A quarter of 4 pixels: exactly one pixel.
        {"PUSH.TXE", 0, 0.25f, {100, 200, 40, 255}},
        {"PUSH.TXE", 1, 0.25f, {30, 0, 100, 200}},
        {"COVER.TXE", 0, 0.25f, {0, 100, 200, 255}},
        {"REVEAL.TXE", 1, 0.25f, {255, 0, 100, 200}},
        // An eighth: half a pixel, each pixel the rounded mean of two.
        // (0+100)/2 = 50, (100+200)/2 = 150, (200+40)/2 = 120, (40+255)/2 = 147.5 -> 148.
        {"PUSH.TXE", 0, 0.125f, {50, 150, 120, 148}},
        // Cover from the right edge: source 2's first pixel over half of the last.
        {"COVER.TXE", 0, 0.125f, {0, 100, 200, 148}},
        // Reveal to the left: the last pixel is half source 1's 40, half source 2's 30.
        {"REVEAL.TXE", 0, 0.125f, {50, 150, 120, 35}},
    };
    Image a(4, 1), b(4, 1);
    const BYTE av[4] = {0, 100, 200, 40}, bv[4] = {255, 10, 20, 30};
    for (LONG x = 0; x < 4; ++x)
        for (int c = 0; c < 3; ++c) {
            a.at(x, 0)[c] = av[x];
            b.at(x, 0)[c] = bv[x];
        }
    for (const HandCase& hc : cases) {
        Module m(hc.file);
        ASSERT_TRUE(m.loaded());
        const Params params = WithParam0(hc.direction);
        Image t(4, 1);
        ASSERT_EQ(1, RenderWhole(m, t, a, b, hc.progress, params));
        for (LONG x = 0; x < 4; ++x)
            EXPECT_EQ(hc.expected[x], t.at(x, 0)[1])
                << hc.file << " direction " << hc.direction << " progress " << hc.progress << " x " << x;
    }
}

// The two halves of an extent of n pixels (the lower one n / 2): parting,
// source 1's halves move apart over a still source 2; closing, source 2's
// close in over a still source 1.
Layout halves(LONG n, bool closing, float progress) {
    const LONG low = n / 2, high = n - low;
    Layout l{2, {}, closing ? 0 : 1};
    if (!closing) {
        l.strip[0] = {0, 0, low, -travel(progress, low)};
        l.strip[1] = {0, low, high, 256LL * low + travel(progress, high)};
    } else {
        l.strip[0] = {1, 0, low, -256LL * low + travel(progress, low)};
        l.strip[1] = {1, low, high, 256LL * n - travel(progress, high)};
    }
    return l;
}

// Centre split: the halves of source 1 part (each travelling its own
// extent; an odd middle pixel goes with the upper half), or the halves of
// source 2 close in over source 1.
BYTE splitPixel(const Image& a, const Image& b, DWORD variant, float progress, LONG x, LONG y, int c) {
    if (variant > 5) variant = 0;
    const bool across = variant == 0 || variant == 2, closing = variant >= 2;
    return integrate(a, b, halves(across ? a.width() : a.height(), closing, progress), across, x, y, c);
}

// The quarters: each row is the sideways split of the row the split up and
// down puts there (two source rows blended, rounded), and a row the
// vertical edge crosses is that over the back by its coverage.
BYTE quartersPixel(const Image& a, const Image& b, bool closing, float progress, LONG x, LONG y, int c) {
    const LONG w = a.width(), h = a.height(), low = h / 2, high = h - low;
    const Image& moving = closing ? b : a;
    const Image& back = closing ? a : b;
    // Where row y lies in its half's layer.
    const long long offset = y < low ? (closing ? -256LL * low + travel(progress, low) : -travel(progress, low))
                                     : (closing ? 256LL * h - travel(progress, high)
                                                : 256LL * low + travel(progress, high));
    const LONG start = y < low ? 0 : low, length = y < low ? low : high;
    const long long e0 = 256LL * y, lo = std::max(offset, e0), hi = std::min(offset + 256LL * length, e0 + 256);
    if (hi <= lo) return back.at(x, y)[c];
    // The picture row: moving source rows blended by their overlap of the row.
    Image row(w, 1);
    for (LONG i = 0; i < w; ++i)
        for (int k = 0; k < 3; ++k) {
            long long sum = 0, covered = 0;
            for (LONG j = 0; j < length; ++j) {
                const long long s0 = std::max(offset + 256LL * j, lo), s1 = std::min(offset + 256LL * (j + 1), hi);
                if (s1 > s0) sum += (s1 - s0) * moving.at(i, start + j)[k], covered += s1 - s0;
            }
            row.at(i, 0)[k] = (BYTE)((sum * 256 / covered + 128) >> 8);
        }
    Image backRow(w, 1);
    for (LONG i = 0; i < w; ++i)
        for (int k = 0; k < 3; ++k) backRow.at(i, 0)[k] = back.at(i, y)[k];
    const Layout across = halves(w, closing, progress);
    const BYTE sideways = closing ? integrate(backRow, row, across, true, x, 0, c)
                                  : integrate(row, backRow, across, true, x, 0, c);
    const unsigned cover = (unsigned)(hi - lo);
    return (BYTE)((back.at(x, y)[c] * (256 - cover) + sideways * cover + 128) >> 8);
}

TEST(Split, QuartersMatchTheReference) {
    Module m("SPLIT.TXE");
    ASSERT_TRUE(m.loaded());
    for (LONG size : {23L, 20L}) {
        Image a = PatternA(size + 6, size), b = PatternB(size + 6, size);
        for (DWORD variant : {4u, 5u})
            for (float progress : {0.0f, 0.03f, 0.3f, 0.5f, 0.77f, 1.0f}) {
                const Params params = WithParam0(variant);
                EXPECT_TRUE(MatchesRule(m, a, b, progress, params, [&](LONG x, LONG y, int c) {
                    return quartersPixel(a, b, variant == 5, progress, x, y, c);
                }));
            }
    }
}

TEST(Split, EveryVariantMatchesTheBoxFilterReference) {
    Module m("SPLIT.TXE");
    ASSERT_TRUE(m.loaded());
    for (LONG size : {37L, 36L}) {
        Image a = PatternA(size, size - 14), b = PatternB(size, size - 14);
        for (DWORD variant : {0u, 1u, 2u, 3u, 6u})
            for (float progress : {0.0f, 0.02f, 0.25f, 0.5f, 0.77f, 1.0f}) {
                const Params params = WithParam0(variant);
                EXPECT_TRUE(MatchesRule(m, a, b, progress, params, [&](LONG x, LONG y, int c) {
                    return splitPixel(a, b, variant, progress, x, y, c);
                }));
            }
    }
}

// Eight pixels, the halves parting by a quarter: each half moves one pixel
// out; source 2 (value 9) shows in the two middle pixels.
TEST(Split, PartsByHand) {
    Module m("SPLIT.TXE");
    ASSERT_TRUE(m.loaded());
    Image a(8, 1), b = Solid(8, 1, 9);
    for (LONG x = 0; x < 8; ++x) a.at(x, 0)[0] = a.at(x, 0)[1] = a.at(x, 0)[2] = (BYTE)(10 * (x + 1));
    Image t(8, 1);
    ASSERT_EQ(1, RenderWhole(m, t, a, b, 0.25f, Params{}));
    const BYTE expected[8] = {20, 30, 40, 9, 9, 50, 60, 70};
    for (LONG x = 0; x < 8; ++x) EXPECT_EQ(expected[x], t.at(x, 0)[0]) << x;
}

}  // namespace
