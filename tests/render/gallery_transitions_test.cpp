// The slide, shape, stylised and mask modules through vxApply at 720 x 576:
// the first frame is exactly the first source and the last exactly the
// second, in one tile and in 4 x 3, forwards and reversed, and a middle
// frame is neither.  The luma wipe gets the manager's default mask.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "render_fixture.h"

using rendertest::Frame;
using rendertest::Pattern;

namespace {

class GalleryTransitions : public rendertest::RenderTest {};

TEST_F(GalleryTransitions, FirstFrameIsAAndLastIsB) {
    startWith({"PUSH", "COVER", "REVEAL", "SPLIT", "SQUEEZE", "IRIS", "CROP", "PIXELIZE", "ZOOM", "MASKLUMA"});
    const struct {
        const char* module;
        DWORD param0, param2;
    } cases[] = {{"PUSH", 0, 0},    {"PUSH", 2, 0},     {"COVER", 1, 0},  {"REVEAL", 3, 0},
                 {"SPLIT", 0, 0},   {"SPLIT", 3, 0},    {"SQUEEZE", 1, 0}, {"IRIS", 0, 0},
                 {"IRIS", 6, 30},   {"CROP", 1, 4},     {"PIXELIZE", 0, 0}, {"ZOOM", 0, 0},
                 {"MASKLUMA", 0, 0}, {"MASKLUMA", 1, 40}};
    const LONG tilings[][2] = {{1, 1}, {4, 3}};
    const DWORD frames = 25;
    Frame f(720, 576);
    Pattern(f.a, 3, 5, 11);
    Pattern(f.b, 101, 5, 11);
    for (const auto& c : cases)
        for (const auto& t : tilings)
            for (LONG direction : {0, 1}) {
                const std::string what = std::string(c.module) + " param0 " + std::to_string(c.param0) +
                                         " tiles " + std::to_string(t[0]) + "x" + std::to_string(t[1]) +
                                         (direction ? " reversed" : "");
                GETEFF r = AddWithTiles(c.module, t[0], t[1]);
                r.dwParam0 = c.param0;
                r.dwParam2 = c.param2;
                r.nDirection = direction;
                ExpectEndsAreTheSources(r, f, frames, 10, what);
            }
}

}  // namespace
