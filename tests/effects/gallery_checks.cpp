/*
 * Checks a rendered frame byte for byte against a rule that computes each expected value.
 * MatchesRule renders through RenderWhole, which asks for a grid of one tile, into a target of its
 * own sized from source a. A render result other than 1 fails before any pixel is compared.
 */
#include "gallery_checks.h"

namespace fxtest {

int RenderWhole(const Module& m, Image& target, Image& a, Image& b, float progress,
                const Params& params, const BYTE* mask) {
    return RenderTiled(m, target, a, b, progress, params, 1, 1, mask);
}

Params WithParam0(DWORD dwParam0, DWORD dwParam2) {
    Params p;
    p.dwParam0 = dwParam0;
    p.dwParam2 = dwParam2;
    return p;
}

::testing::AssertionResult MatchesRule(const Module& m, Image& a, Image& b, float progress,
                                       const Params& params, const PixelRule& rule, const BYTE* mask) {
    Image t(a.width(), a.height());
    if (RenderWhole(m, t, a, b, progress, params, mask) != 1)
        return ::testing::AssertionFailure() << "render failed, " << Describe(params);
    for (LONG y = 0; y < t.height(); ++y)
        for (LONG x = 0; x < t.width(); ++x)
            for (int c = 0; c < 3; ++c) {
                // An int prints as a number in the failure message, where a BYTE would be streamed
                // as a character.
                const int want = rule(x, y, c);
                if (t.at(x, y)[c] != want)
                    return ::testing::AssertionFailure()
                           << Describe(params) << ", progress " << progress << ": pixel (" << x << ", "
                           << y << ") channel " << c << " is " << (int)t.at(x, y)[c] << ", expected "
                           << want;
            }
    return ::testing::AssertionSuccess();
}

}  // namespace fxtest
