// The Dissolves group; the variants come from each module's description,
// with the values stored in forms it does not describe (a blur radius in
// pixels).
#include "module_registry.h"

using fxtest::RegisterModule;
using fxtest::Variant;

namespace {

RegisterModule dissolve({"DISSOLVE.TXE", "Dissolves", "Cross Dissolve", 1, 0});
RegisterModule dip({"DIP.TXE", "Dissolves", "Dip to Colour", 1, 0, {Variant(2, 0, 0x3366CC)}, 0, 0.3f});
RegisterModule noise({"NOISE.TXE", "Dissolves", "Noise Dissolve", 1, 0});
RegisterModule distance({"DISTANCE.TXE", "Dissolves", "Distance Dissolve", 1, 0, {}, 0, 0.3f});
RegisterModule blur({"BLUR.TXE", "Dissolves", "Blur Dissolve", 1, 0,
                     {Variant(0, 1), Variant(1, 3), Variant(0, 200), Variant(1, 100000), Variant(5, 7)},
                     fxtest::kReadsNeighbours, 0.15f});

}  // namespace
