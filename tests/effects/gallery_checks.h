// Checks shared by the tests of the slide, shape, stylised and mask
// modules: a module's whole frame against a plain per-pixel reference of its
// rule.  (Ends, tiles, guard bytes, in place and kernel levels are the
// harness's, over every registered variant.)
#pragma once
#include <gtest/gtest.h>
#include <functional>
#include "effect_harness.h"

namespace fxtest {

// The expected value of channel c of pixel (x, y).
typedef std::function<BYTE(LONG x, LONG y, int c)> PixelRule;

// The module's one-tile frame equals the rule byte for byte; the first
// difference is named in the failure message.
::testing::AssertionResult MatchesRule(const Module& m, Image& a, Image& b, float progress,
                                       const Params& params, const PixelRule& rule,
                                       const BYTE* mask = nullptr);

// Renders the whole frame as one tile; 1 on success.
int RenderWhole(const Module& m, Image& target, Image& a, Image& b, float progress,
                const Params& params, const BYTE* mask = nullptr);

// Params with dwParam0 (and optionally dwParam2) set, the rest an instance's.
Params WithParam0(DWORD dwParam0, DWORD dwParam2 = 0);

}  // namespace fxtest
