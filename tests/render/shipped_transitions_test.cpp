// The shipped dissolve and wipe through vxApply at 720 x 576: the first
// frame is exactly the first source and the last exactly the second, in
// any tiling, forwards and reversed.
#include <gtest/gtest.h>
#include <string>
#include "render_fixture.h"

using rendertest::Frame;
using rendertest::Pattern;

namespace {

class ShippedTransitions : public rendertest::RenderTest {};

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
                ExpectEndsAreTheSources(r, f, frames, 13, what);
            }
        }
    }
}

}  // namespace
