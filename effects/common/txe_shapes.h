// Shapes that grow from a centre: the iris shapes and the crops.  A shape
// measures every pixel centre's distance from the centre with its own
// metric; the sweep rule of txe_edge.h (TxeRamp) turns distance into the
// weight of the layer inside the shape, with an anti-aliased hard edge or a
// soft edge whose travel keeps both ends exact.
//
// Every metric grows with |dx| along a row, so a row splits into a run
// wholly inside, a run on the edge and a run wholly outside on each side of
// the centre; only the edge runs get per-pixel weights, which come from
// thresholds worked out once per tile (no square root per pixel, integer
// only, the same bytes at every kernel level), once for a row and its
// mirror about the centre.
#pragma once
#include "txe_pixels.h"

enum TxeShape : DWORD {
    kTxeCircle = 0,
    kTxeBox = 1,       // the frame's own proportions
    kTxeDiamond = 2,   // the frame's own proportions
    kTxeCross = 3,     // a plus whose arms are a third as wide as they are long
};

// What lies outside the shape: a source, or a plain colour.
struct TxeOutside {
    const TxeImageRows* source;   // null: the colour
    BYTE blue, green, red;
};

struct TxeShapeJob {
    TxeShape shape;
    float centreX, centreY;   // 0..1 across the picture from its left and top
    DWORD softness;           // soft edge width in pixels, 0 for an anti-aliased hard edge
    bool smooth;              // a smoothstep across the edge instead of a straight ramp
    float sweep;              // 0: nothing inside the shape, 1: the whole frame
    const TxeImageRows* inside;
    TxeOutside outside;
};

// Renders the tile: inside blended over outside by the shape's weight.
void TxeRenderShape(const TxeTile& t, const TxeShapeJob& job);

// Clamps a centre parameter to 0..1 (not a number: the middle).
float TxeCentreParam(float v);
