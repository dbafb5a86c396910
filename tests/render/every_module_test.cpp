// Every shipped module and every variant the effect tests list, through
// vxApply: the first frame is exactly the first source and the last exactly
// the second, as one tile and in 4 x 3 tiles, forwards and reversed.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "module_registry.h"
#include "render_fixture.h"

using rendertest::Frame;
using rendertest::Pattern;

namespace {

class EveryModule : public rendertest::RenderTest {};

std::string baseName(const char* file) {
    std::string name = file;
    return name.substr(0, name.find('.'));
}

TEST_F(EveryModule, EndsAreTheSourcesThroughVxApply) {
    ASSERT_FALSE(fxtest::ShippedModules().empty());
    std::vector<std::string> names;
    for (const fxtest::ModuleEntry& entry : fxtest::ShippedModules()) names.push_back(baseName(entry.file));
    startWith(names);

    const DWORD frames = 9;
    Frame f(97, 61);
    Pattern(f.a, 3);
    Pattern(f.b, 101);
    for (const fxtest::ModuleEntry& entry : fxtest::ShippedModules())
        for (const fxtest::Params& params : entry.variants)
            for (LONG tiles : {1, 4})
                for (LONG direction : {0, 1}) {
                    const std::string what = std::string(entry.file) + " " + fxtest::Describe(params) +
                                             (tiles > 1 ? ", 4x3 tiles" : "") + (direction ? ", reversed" : "");
                    GETEFF r = AddWithTiles(baseName(entry.file).c_str(), tiles, tiles > 1 ? 3 : 1);
                    r.dwParam0 = params.dwParam0;
                    r.dwParam1 = params.dwParam1;
                    r.dwParam2 = params.dwParam2;
                    r.fParam1 = params.fParam1;
                    r.fParam2 = params.fParam2;
                    r.nDirection = direction;
                    ExpectEndsAreTheSources(r, f, frames, 0, what);
                }
}

}  // namespace
