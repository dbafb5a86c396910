// Variants of the Dissolves group.
#include "module_registry.h"

using fxtest::RegisterModule;
using fxtest::Variant;

namespace {

RegisterModule dissolve({"DISSOLVE.TXE", "Dissolves", "Cross Dissolve", 1, 0,
                         {Variant(0), Variant(1), Variant(2), Variant(9)}});

RegisterModule dip({"DIP.TXE", "Dissolves", "Dip to Colour", 1, 0,
                    {Variant(0), Variant(1), Variant(2), Variant(2, 0, 0x3366CC), Variant(3),
                     Variant(7)},
                    0, 0.3f});

RegisterModule noise({"NOISE.TXE", "Dissolves", "Noise Dissolve", 1, 0,
                      {Variant(0), Variant(0, 64), Variant(0, 256), Variant(0, 100000)}});

RegisterModule distance({"DISTANCE.TXE", "Dissolves", "Distance Dissolve", 1, 0,
                         {Variant(0), Variant(0, 40), Variant(0, 765), Variant(0, 5000), Variant(1), Variant(1, 40)},
                         0, 0.3f});

RegisterModule blur({"BLUR.TXE", "Dissolves", "Blur Dissolve", 1, 0,
                     {Variant(0), Variant(1), Variant(0, 1), Variant(1, 3), Variant(0, 200),
                      Variant(1, 100000), Variant(5, 7), Variant(2), Variant(2, 3), Variant(2, 0x80001388)},
                     fxtest::kReadsNeighbours, 0.15f});

}  // namespace
