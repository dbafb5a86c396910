// Variants of the Slides group: every direction of push, cover and reveal
// (dwParam0 0..3), the six centre splits and the two squeezes.  They move
// pixels, so in place is checked as one tile only.
#include "module_registry.h"

using fxtest::Params;
using fxtest::RegisterModule;

namespace {

std::vector<Params> param0(std::initializer_list<DWORD> values) {
    std::vector<Params> all;
    for (DWORD v : values) {
        Params p;
        p.dwParam0 = v;
        all.push_back(p);
    }
    return all;
}

const unsigned kMoves = fxtest::kReadsNeighbours;

RegisterModule push({"PUSH.TXE", "Slides", "Push", 3, 0, param0({0, 1, 2, 3}), kMoves, 0.35f});
RegisterModule cover({"COVER.TXE", "Slides", "Cover", 3, 0, param0({0, 1, 2, 3}), kMoves, 0.35f});
RegisterModule reveal({"REVEAL.TXE", "Slides", "Reveal", 3, 0, param0({0, 1, 2, 3}), kMoves, 0.35f});
RegisterModule split({"SPLIT.TXE", "Slides", "Centre Split", 3, 0, param0({0, 1, 2, 3, 4, 5}), kMoves});
RegisterModule squeeze({"SQUEEZE.TXE", "Slides", "Squeeze", 3, 0, param0({0, 1, 2, 3, 4}), kMoves});

}  // namespace
