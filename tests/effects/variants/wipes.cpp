// Variants of the Wipes group.
#include "module_registry.h"

using fxtest::Params;
using fxtest::RegisterModule;
using fxtest::Variant;

namespace {

// Every value of dwParam0 up to `last` with hard, slightly soft and very soft
// edges, and one unknown value.
std::vector<Params> directions(DWORD last, DWORD param1 = 0xFF00) {
    std::vector<Params> all;
    for (DWORD v = 0; v <= last; ++v)
        for (DWORD softness : {0u, 5u, 400u}) all.push_back(Variant(v, softness, param1));
    all.push_back(Variant(last + 1, 0, param1));
    return all;
}

std::vector<Params> withCounts(std::vector<Params> all, std::initializer_list<DWORD> counts) {
    const Params first = all.front();
    for (DWORD c : counts) all.push_back(Variant(first.dwParam0, 3, c));
    return all;
}

RegisterModule wipe({"WIPE.TXE", "Wipes", "Wipe", 2, 0, directions(7)});
RegisterModule barnDoor({"BARNDOOR.TXE", "Wipes", "Barn Doors", 2, 0, directions(3)});
RegisterModule diagonal({"DIAGONAL.TXE", "Wipes", "Diagonal Wipe", 2, 0, directions(7)});
RegisterModule blinds({"BLINDS.TXE", "Wipes", "Venetian Blinds", 2, 0,
                       withCounts(directions(1), {1, 7, 61, 500, 0})});
RegisterModule checker({"CHECKER.TXE", "Wipes", "Checkerboard", 2, 0,
                        withCounts({Variant(0), Variant(0, 4), Variant(0, 300)}, {1, 5, 97, 0})});
// 4 .. 7: the waved slices (directions(3) gives 4 as its unknown value);
// 8 is unknown.
std::vector<Params> sliceVariants() {
    std::vector<Params> all = withCounts(directions(3), {1, 3, 61, 200, 0});
    for (DWORD v : {5u, 6u, 7u, 8u}) all.push_back(Variant(v));
    return all;
}
RegisterModule slices({"SLICES.TXE", "Wipes", "Staggered Slices", 2, 0, sliceVariants()});
RegisterModule wind({"WIND.TXE", "Wipes", "Wind", 2, 0, directions(3)});
RegisterModule blocks({"BLOCKS.TXE", "Wipes", "Random Blocks", 2, 0,
                       withCounts({Variant(0), Variant(0, 40), Variant(0, 256), Variant(0, 9999)},
                                  {1, 9, 97, 256, 0})});

std::vector<Params> clockVariants() {
    std::vector<Params> all;
    for (DWORD sense : {0u, 1u})
        for (DWORD start : {0xFF00u, 90u, 225u})
            for (DWORD softness : {0u, 5u, 400u}) all.push_back(Variant(sense, softness, start));
    Params offCentre = Variant(0, 3, 30);
    offCentre.fParam1 = 0.2f;
    offCentre.fParam2 = 0.7f;
    all.push_back(offCentre);
    Params corner = Variant(1, 0, 0);
    corner.fParam1 = 0.0f;
    corner.fParam2 = 1.0f;
    all.push_back(corner);
    all.push_back(Variant(2, 0, 400));
    return all;
}

RegisterModule clock({"CLOCK.TXE", "Wipes", "Clock Wipe", 2, 0, clockVariants()});

}  // namespace
