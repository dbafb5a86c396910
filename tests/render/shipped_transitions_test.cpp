// The shipped dissolve and wipe through vxApply at 720 x 576: the first
// frame is exactly the first source and the last exactly the second, in
// any tiling, forwards and reversed.
#include <gtest/gtest.h>
#include <string>
#include "render_fixture.h"

using rendertest::Frame;
using rendertest::Image;

namespace {

class ShippedTransitions : public rendertest::RenderTest {};

// A pattern holding 0 and 255 in every channel, different for each source.
void Pattern(Image& img, int seed) {
    const size_t stride = img.stride();
    for (LONG y = 0; y < img.header.biHeight; ++y)
        for (LONG x = 0; x < img.header.biWidth * 3; ++x)
            img.bits[y * stride + x] = static_cast<BYTE>(x * 7 + y * 13 + seed);
}

// Compares the rows only: padding bytes are nobody's.
bool SamePixels(const Image& a, const Image& b) {
    const size_t row = static_cast<size_t>(a.header.biWidth) * 3;
    for (LONG y = 0; y < a.header.biHeight; ++y)
        if (memcmp(&a.bits[y * a.stride()], &b.bits[y * b.stride()], row) != 0) return false;
    return true;
}

struct Tiling { LONG x, y; };

TEST_F(ShippedTransitions, FirstFrameIsAAndLastIsBInEveryTiling) {
    startWith({"DISSOLVE", "WIPE"});
    struct Case { const char* module; DWORD param0, param2; } cases[] = {
        {"DISSOLVE", 0, 0}, {"WIPE", 0, 0}, {"WIPE", 1, 40}, {"WIPE", 2, 0}, {"WIPE", 3, 200}};
    const Tiling tilings[] = {{1, 1}, {4, 3}, {7, 5}, {100, 100}};
    const DWORD frames = 25;
    Frame f(720, 576);
    Pattern(f.a, 3);
    Pattern(f.b, 101);
    for (const Case& c : cases) {
        for (const Tiling& t : tilings) {
            for (LONG direction : {0, 1}) {
                std::string what = std::string(c.module) + " param0 " + std::to_string(c.param0) +
                                   " soft " + std::to_string(c.param2) + " tiles " +
                                   std::to_string(t.x) + "x" + std::to_string(t.y) +
                                   (direction ? " reversed" : "");
                GETEFF r = AddWithTiles(c.module, t.x, t.y);
                r.dwParam0 = c.param0;
                r.dwParam2 = c.param2;
                r.nDirection = direction;
                const Image& first = direction ? f.b : f.a;
                const Image& last = direction ? f.a : f.b;
                int h = CzTxEffect::vxApplyBegin(&r, frames);
                ASSERT_NE(0, h) << what;
                std::fill(f.target.bits.begin(), f.target.bits.end(), 0x77);
                ASSERT_EQ(1, Apply(h, f, frames, 1)) << what;
                EXPECT_TRUE(SamePixels(first, f.target)) << what << ": first frame";
                std::fill(f.target.bits.begin(), f.target.bits.end(), 0x77);
                ASSERT_EQ(1, Apply(h, f, frames, 13)) << what;
                EXPECT_FALSE(SamePixels(first, f.target)) << what << ": middle frame";
                EXPECT_FALSE(SamePixels(last, f.target)) << what << ": middle frame";
                std::fill(f.target.bits.begin(), f.target.bits.end(), 0x77);
                ASSERT_EQ(1, Apply(h, f, frames, frames)) << what;
                EXPECT_TRUE(SamePixels(last, f.target)) << what << ": last frame";
                CzTxEffect::vxApplyEnd(h);
                fx_->vxClipDelete(&r);
            }
        }
    }
}

}  // namespace
