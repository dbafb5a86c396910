// Pixelize: every pixel against a plain reference (block means of both
// sources, dissolved), and a row worked by hand.
#include <math.h>
#include <algorithm>
#include "gallery_checks.h"

using namespace fxtest;

namespace {

long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Blocks of size b, one of them starting at n / 2 - b / 2; a block's mean
// over its part inside the frame, rounded, for each source, then the two
// dissolved by the progress.
BYTE pixelizePixel(const Image& a, const Image& b, LONG size, float progress, LONG x, LONG y, int c) {
    auto blockOf = [&](LONG i, LONG n, LONG& lo, LONG& hi) {
        const LONG start = n / 2 - size / 2;
        lo = start + (LONG)floorDiv(i - start, size) * size;
        hi = std::min<LONG>(lo + size, n);
        lo = std::max<LONG>(lo, 0);
    };
    LONG x0, x1, y0, y1;
    blockOf(x, a.width(), x0, x1);
    blockOf(y, a.height(), y0, y1);
    unsigned sa = 0, sb = 0, count = 0;
    for (LONG j = y0; j < y1; ++j)
        for (LONG i = x0; i < x1; ++i) {
            sa += a.at(i, j)[c];
            sb += b.at(i, j)[c];
            ++count;
        }
    const unsigned ma = (sa + count / 2) / count, mb = (sb + count / 2) / count;
    const unsigned w = (unsigned)(progress * 256.0f + 0.5f);
    return (BYTE)((ma * (256 - w) + mb * w + 128) >> 8);
}

// The block size: 1 at the ends, `top` at the midpoint.
LONG sizeAt(float progress, LONG top) {
    const double rise = 1.0 - fabs(2.0 * progress - 1.0);
    return 1 + (LONG)((top - 1) * rise + 0.5);
}

TEST(Pixelize, EveryPixelIsItsBlocksMeansDissolved) {
    Module m("PIXELIZE.TXE");
    ASSERT_TRUE(m.loaded());
    const LONG W = 83, H = 47;   // default top size: 47 / 20 = 2
    Image a = PatternA(W, H), b = PatternB(W, H);
    const struct {
        DWORD request;
        LONG top;
    } sizes[] = {{0, 2}, {5, 5}, {16, 16}, {1, 2}, {900, 256}};
    for (const auto& s : sizes)
        for (float progress : {0.0f, 0.1f, 0.3f, 0.5f, 0.62f, 0.9f, 1.0f}) {
            Params p;
            p.dwParam2 = s.request;
            const LONG size = sizeAt(progress, s.top);
            EXPECT_TRUE(MatchesRule(m, a, b, progress, p, [&](LONG x, LONG y, int c) {
                return pixelizePixel(a, b, size, progress, x, y, c);
            })) << "block size " << size;
        }
}

// Four pixels halfway with blocks of 2 centred on the frame: blocks [0],
// [1, 2] and [3].  Source 1 is 0, 100, 200, 40, source 2 255, 10, 20, 30:
// means 0 | 150 | 40 and 255 | 15 | 30, dissolved by half: 128 | 83 | 35.
TEST(Pixelize, HalfwayRowByHand) {
    Module m("PIXELIZE.TXE");
    ASSERT_TRUE(m.loaded());
    Image a(4, 1), b(4, 1), t(4, 1);
    const BYTE av[4] = {0, 100, 200, 40}, bv[4] = {255, 10, 20, 30};
    for (LONG x = 0; x < 4; ++x)
        for (int c = 0; c < 3; ++c) a.at(x, 0)[c] = av[x], b.at(x, 0)[c] = bv[x];
    ASSERT_EQ(1, RenderWhole(m, t, a, b, 0.5f, Params{}));
    const BYTE expected[4] = {128, 83, 83, 35};
    for (LONG x = 0; x < 4; ++x) EXPECT_EQ(expected[x], t.at(x, 0)[0]) << x;
}

}  // namespace
