// Zoom cross: every pixel against a plain reference (source 1 sampled
// bilinearly in the enlarged picture, dissolved into source 2), and a row
// worked by hand.
#include <algorithm>
#include "gallery_checks.h"

using namespace fxtest;

namespace {

long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Pixel i of a line of n reads source 1 at c + (centre - c) / zoom, less half
// a pixel, in 1/256 pixel, clamped to the line.
long long sourceAt(LONG i, LONG n, long long c, long long zoom) {
    const long long u = c + floorDiv((256LL * i + 128 - c) * 65536, zoom) - 128;
    return std::max(0LL, std::min(u, 256LL * (n - 1)));
}

BYTE zoomPixel(const Image& a, const Image& b, DWORD percent, float cx, float cy, float progress, LONG x,
               LONG y, int c) {
    if (percent == 0) percent = 400;
    percent = std::max<DWORD>(100, std::min<DWORD>(percent, 10000));
    const long long span = (long long)(percent - 100) * 65536 / 100;
    const long long zoom = 65536 + (long long)((double)progress * (double)span + 0.5);
    auto param = [](float v) { return std::min(1.0f, std::max(0.0f, v)); };
    const LONG w = a.width(), h = a.height();
    const long long px = (long long)((double)param(cx) * w * 256 + 0.5);
    const long long py = (long long)((1.0 - (double)param(cy)) * h * 256 + 0.5);
    const long long u = sourceAt(x, w, px, zoom), v = sourceAt(y, h, py, zoom);
    auto at = [&](long long i, long long j) { return (unsigned)a.at((LONG)std::min<long long>(i, w - 1), (LONG)std::min<long long>(j, h - 1))[c]; };
    const long long i = u / 256, j = v / 256;
    const unsigned fx = (unsigned)(u % 256), fy = (unsigned)(v % 256);
    const unsigned lowRow = (at(i, j) * (256 - fx) + at(i + 1, j) * fx + 128) >> 8;
    const unsigned highRow = (at(i, j + 1) * (256 - fx) + at(i + 1, j + 1) * fx + 128) >> 8;
    const unsigned s = (lowRow * (256 - fy) + highRow * fy + 128) >> 8;
    const unsigned wt = (unsigned)(progress * 256.0f + 0.5f);
    return (BYTE)((s * (256 - wt) + b.at(x, y)[c] * wt + 128) >> 8);
}

TEST(ZoomCross, EveryPixelMatchesTheReference) {
    Module m("ZOOM.TXE");
    ASSERT_TRUE(m.loaded());
    Image a = PatternA(41, 27), b = PatternB(41, 27);
    const struct {
        DWORD percent;
        float cx, cy;
    } cases[] = {{0, 0.5f, 0.5f}, {130, 0.5f, 0.5f}, {800, 0.1f, 0.75f}, {20000, 1.0f, 0.0f}};
    for (const auto& k : cases)
        for (float progress : {0.0f, 0.07f, 0.4f, 0.5f, 0.83f, 1.0f}) {
            Params p;
            p.dwParam2 = k.percent;
            p.fParam1 = k.cx;
            p.fParam2 = k.cy;
            EXPECT_TRUE(MatchesRule(m, a, b, progress, p, [&](LONG x, LONG y, int c) {
                return zoomPixel(a, b, k.percent, k.cx, k.cy, progress, x, y, c);
            }));
        }
}

// Four pixels zooming to 300%, halfway: zoom 2 about the middle, so pixel x
// reads source 1 at 0.75, 1.25, 1.75 and 2.25 pixels: 75, 125, 175, 160
// from 0, 100, 200, 40; dissolved by half into black: 38, 63, 88, 80.
TEST(ZoomCross, HalfwayRowByHand) {
    Module m("ZOOM.TXE");
    ASSERT_TRUE(m.loaded());
    Image a(4, 1), b = Solid(4, 1, 0), t(4, 1);
    const BYTE av[4] = {0, 100, 200, 40};
    for (LONG x = 0; x < 4; ++x)
        for (int c = 0; c < 3; ++c) a.at(x, 0)[c] = av[x];
    Params p;
    p.dwParam2 = 300;
    ASSERT_EQ(1, RenderWhole(m, t, a, b, 0.5f, p));
    const BYTE expected[4] = {38, 63, 88, 80};
    for (LONG x = 0; x < 4; ++x) EXPECT_EQ(expected[x], t.at(x, 0)[1]) << x;
}

}  // namespace
