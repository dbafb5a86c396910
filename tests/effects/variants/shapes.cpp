// The Shapes group; the variants come from each module's description (every
// shape, the hold, the colour, the centre's range), with soft edges stored as
// pixels and off-centre shapes of their own.
#include "module_registry.h"

using fxtest::Params;
using fxtest::RegisterModule;

namespace {

Params make(DWORD p0, DWORD softness, float cx = 0.5f, float cy = 0.5f, DWORD p1 = 0xFF00) {
    Params p;
    p.dwParam0 = p0;
    p.dwParam1 = p1;
    p.dwParam2 = softness;
    p.fParam1 = cx;
    p.fParam2 = cy;
    return p;
}

std::vector<Params> irises() {
    std::vector<Params> all;
    for (DWORD v : {0u, 3u, 5u, 6u}) all.push_back(make(v, 4, 0.2f, 0.9f));
    all.push_back(make(1, 0, -3.0f, 7.0f));   // a centre beyond the frame acts as its corner
    return all;
}

std::vector<Params> crops() {
    return {make(1, 9, 0.7f, 0.3f), make(0, 3, 0.5f, 0.5f, 0x01FF8040)};
}

RegisterModule iris({"IRIS.TXE", "Shapes", "Iris", 4, 0, irises(), 0, 0.5f, {6, 300}});
RegisterModule crop({"CROP.TXE", "Shapes", "Crop", 4, 0, crops(), 0, 0.3f, {25}});

}  // namespace
