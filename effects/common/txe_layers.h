// Moving pictures along one axis: the slides (push, cover, reveal), the
// centre split and anything else that moves whole windows of a source by a
// fractional distance over a still background.
//
// A line is a row of the frame (sideways motion) or the frame's column of
// rows (vertical motion); its elements are pixels or whole rows.  Up to two
// layers lie on the line, each a window of one source placed at an offset
// in 1/256 of an element; where no layer lies, a still back source shows.
// Every output element is the box filter of that picture over the element:
// an element inside one layer is the two-tap blend of the two layer
// elements it straddles, an element that a layer edge crosses mixes the
// pieces by their coverage.  So motion is smooth at any speed, edges are
// anti-aliased, and an offset that is a whole number of elements (progress
// 0 and 1) copies source elements exactly.
//
// Rendering in place (the target is one of the sources) gives the same
// image within one render call: the elements a write would destroy are read
// first (edge elements are worked out before anything is written, the
// layer that reads the target's own source goes first and walks away from
// the pixels it still needs).  Across the tiles of one frame a picture that
// moves towards tiles already rendered cannot be rebuilt from an
// overwritten source; the manager renders into a separate target.
#pragma once
#include "txe_pixels.h"

// One window of a source on the line.
struct TxeLayer {
    int source;          // 0 = source 1, 1 = source 2
    LONG start, length;  // the source elements [start, start + length)
    long long offset;    // where element `start` lands, in 1/256 element
};

struct TxeLinePlan {
    LONG extent;         // elements on the line: the frame's width or height
    int layerCount;      // 0..2; layers never overlap
    TxeLayer layer[2];
    int back;            // source shown where no layer lies (0, 1), or -1: none
};

// The distance `progress` (0..1) of a travel of `extent` elements, in
// 1/256 element, rounded: 0 at progress 0 and exactly extent at 1.
long long TxeTravel256(float progress, LONG extent);

// Renders the tile with the plan laid along its rows (sideways motion) or
// along its columns of rows (vertical motion).
void TxeRenderLayersAcross(const TxeTile& t, const TxeLinePlan& plan);
void TxeRenderLayersUpDown(const TxeTile& t, const TxeLinePlan& plan);
