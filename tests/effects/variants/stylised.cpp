// Variants of the Stylised group: pixelize with the default and chosen
// block sizes (one beyond the largest); the zoom cross zooming to the
// default, to a chosen factor and towards an off-centre point.  Both read
// neighbouring pixels, so in place is checked as one tile only.
#include "module_registry.h"

using fxtest::Params;
using fxtest::RegisterModule;

namespace {

Params make(DWORD p2, float cx = 0.5f, float cy = 0.5f, DWORD p0 = 0) {
    Params p;
    p.dwParam0 = p0;
    p.dwParam2 = p2;
    p.fParam1 = cx;
    p.fParam2 = cy;
    return p;
}

const unsigned kMoves = fxtest::kReadsNeighbours;

RegisterModule pixelize({"PIXELIZE.TXE", "Stylised", "Pixelize", 5, 0,
                         {make(0), make(2), make(7), make(300), make(0, 0.5f, 0.5f, 1)}, kMoves, 0.4f});
RegisterModule zoom({"ZOOM.TXE", "Stylised", "Zoom Cross", 5, 0,
                     {make(0), make(150), make(1000, 0.25f, 0.8f), make(40, 2.0f, -1.0f), make(0, 0.5f, 0.5f, 1),
                      make(0, 0.5f, 0.5f, 2)},
                     kMoves});

}  // namespace
