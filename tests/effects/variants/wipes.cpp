// The Wipes group; the variants come from each module's description (every
// direction, each count's range), with soft edges stored as pixels and a
// few combinations of their own.
#include "module_registry.h"

using fxtest::Params;
using fxtest::RegisterModule;
using fxtest::Variant;

namespace {

const std::vector<DWORD> kPixels = {5, 400};   // soft edges stored as pixels

RegisterModule wipe({"WIPE.TXE", "Wipes", "Wipe", 2, 0, {}, 0, 0.5f, kPixels});
RegisterModule barnDoor({"BARNDOOR.TXE", "Wipes", "Barn Doors", 2, 0, {}, 0, 0.5f, kPixels});
RegisterModule diagonal({"DIAGONAL.TXE", "Wipes", "Diagonal Wipe", 2, 0, {}, 0, 0.5f, kPixels});
RegisterModule blinds({"BLINDS.TXE", "Wipes", "Venetian Blinds", 2, 0, {Variant(0, 3, 7), Variant(1, 3, 61)}, 0, 0.5f,
                       kPixels});
RegisterModule checker({"CHECKER.TXE", "Wipes", "Checkerboard", 2, 0,
                        {Variant(0, 4), Variant(0, 300), Variant(0, 3, 5), Variant(0, 3, 97)}});
RegisterModule slices({"SLICES.TXE", "Wipes", "Staggered Slices", 2, 0, {Variant(0, 3, 3), Variant(2, 3, 61)}, 0, 0.5f,
                       kPixels});
RegisterModule wind({"WIND.TXE", "Wipes", "Wind", 2, 0, {}, 0, 0.5f, kPixels});
RegisterModule blocks({"BLOCKS.TXE", "Wipes", "Random Blocks", 2, 0, {Variant(0, 40, 9), Variant(0, 9999, 97)}});

std::vector<Params> clockVariants() {
    std::vector<Params> all;
    for (DWORD start : {90u, 225u}) all.push_back(Variant(1, 5, start));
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

RegisterModule clock({"CLOCK.TXE", "Wipes", "Clock Wipe", 2, 0, clockVariants(), 0, 0.5f, kPixels});

}  // namespace
