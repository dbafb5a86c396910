// The Stylised group; the variants come from each module's description,
// with block sizes below the least and zooms off centre of their own.
#include "module_registry.h"

using fxtest::Params;
using fxtest::RegisterModule;

namespace {

Params make(DWORD p2, float cx = 0.5f, float cy = 0.5f) {
    Params p;
    p.dwParam2 = p2;
    p.fParam1 = cx;
    p.fParam2 = cy;
    return p;
}

const unsigned kMoves = fxtest::kReadsNeighbours;
RegisterModule pixelize({"PIXELIZE.TXE", "Stylised", "Pixelize", 5, 0, {make(2), make(7)}, kMoves, 0.4f});
RegisterModule zoom({"ZOOM.TXE", "Stylised", "Zoom Cross", 5, 0,
                     {make(150), make(1000, 0.25f, 0.8f), make(40, 2.0f, -1.0f)}, kMoves});

}  // namespace
