// Variants of the Dissolves group.
#include "module_registry.h"

using fxtest::Params;
using fxtest::RegisterModule;

namespace {

Params variant(DWORD param0, DWORD param2 = 0, DWORD param1 = 0xFF00) {
    Params p;
    p.dwParam0 = param0;
    p.dwParam1 = param1;
    p.dwParam2 = param2;
    return p;
}

RegisterModule dissolve({"DISSOLVE.TXE", "Dissolves", "Cross Dissolve", 1, 0,
                         {variant(0), variant(1), variant(2), variant(9)}});

RegisterModule dip({"DIP.TXE", "Dissolves", "Dip to Colour", 1, 0,
                    {variant(0), variant(1), variant(2), variant(2, 0, 0x3366CC), variant(3),
                     variant(7)},
                    0, 0.3f});

RegisterModule noise({"NOISE.TXE", "Dissolves", "Noise Dissolve", 1, 0,
                      {variant(0), variant(0, 64), variant(0, 256), variant(0, 100000)}});

RegisterModule distance({"DISTANCE.TXE", "Dissolves", "Distance Dissolve", 1, 0,
                         {variant(0), variant(0, 40), variant(0, 765), variant(0, 5000)},
                         0, 0.3f});

RegisterModule blur({"BLUR.TXE", "Dissolves", "Blur Dissolve", 1, 0,
                     {variant(0), variant(1), variant(0, 1), variant(1, 3), variant(0, 200),
                      variant(1, 100000), variant(5, 7)},
                     fxtest::kReadsNeighbours, 0.15f});

}  // namespace
