// Every shipped module and every variant the effect tests list, through
// vxApply: the first frame is exactly the first source and the last exactly
// the second, as one tile and in 4 x 3 tiles, forwards and reversed.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "module_registry.h"
#include "render_fixture.h"

using rendertest::Frame;
using rendertest::Image;

namespace {

class EveryModule : public rendertest::RenderTest {};

void Pattern(Image& img, int seed) {
    const size_t stride = img.stride();
    for (LONG y = 0; y < img.header.biHeight; ++y)
        for (LONG x = 0; x < img.header.biWidth * 3; ++x)
            img.bits[y * stride + x] = static_cast<BYTE>(x * 7 + y * 13 + seed);
}

bool SamePixels(const Image& a, const Image& b) {
    const size_t row = static_cast<size_t>(a.header.biWidth) * 3;
    for (LONG y = 0; y < a.header.biHeight; ++y)
        if (memcmp(&a.bits[y * a.stride()], &b.bits[y * b.stride()], row) != 0) return false;
    return true;
}

std::string baseName(const char* file) {
    std::string name = file;
    return name.substr(0, name.find('.'));
}

TEST_F(EveryModule, EndsAreTheSourcesThroughVxApply) {
    ASSERT_FALSE(fxtest::ShippedModules().empty());
    std::vector<std::string> names;
    for (const fxtest::ModuleSpec& spec : fxtest::ShippedModules()) names.push_back(baseName(spec.file));
    startWith(names);

    const DWORD frames = 9;
    Frame f(97, 61);
    Pattern(f.a, 3);
    Pattern(f.b, 101);
    for (const fxtest::ModuleSpec& spec : fxtest::ShippedModules())
        for (const fxtest::Params& params : spec.variants)
            for (LONG tiles : {1, 4})
                for (LONG direction : {0, 1}) {
                    const std::string what = std::string(spec.file) + " " + fxtest::Describe(params) +
                                             (tiles > 1 ? ", 4x3 tiles" : "") + (direction ? ", reversed" : "");
                    GETEFF r = AddWithTiles(baseName(spec.file).c_str(), tiles, tiles > 1 ? 3 : 1);
                    r.dwParam0 = params.dwParam0;
                    r.dwParam1 = params.dwParam1;
                    r.dwParam2 = params.dwParam2;
                    r.fParam1 = params.fParam1;
                    r.fParam2 = params.fParam2;
                    r.nDirection = direction;
                    const Image& first = direction ? f.b : f.a;
                    const Image& last = direction ? f.a : f.b;
                    const int h = CzTxEffect::vxApplyBegin(&r, frames);
                    ASSERT_NE(0, h) << what;
                    std::fill(f.target.bits.begin(), f.target.bits.end(), 0x77);
                    ASSERT_EQ(1, Apply(h, f, frames, 1)) << what;
                    EXPECT_TRUE(SamePixels(first, f.target)) << what << ": first frame";
                    std::fill(f.target.bits.begin(), f.target.bits.end(), 0x77);
                    ASSERT_EQ(1, Apply(h, f, frames, frames)) << what;
                    EXPECT_TRUE(SamePixels(last, f.target)) << what << ": last frame";
                    CzTxEffect::vxApplyEnd(h);
                    fx_->vxClipDelete(&r);
                }
}

}  // namespace
