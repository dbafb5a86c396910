// The centre split in quarters: source 1's four quarters part to the
// corners over source 2, or source 2's quarters close in from the corners
// over source 1.
#pragma once
#include "txe_layers.h"

// The halves of a line of `extent` elements parting (or closing) at
// `progress`: each half travels its own extent; the upper half takes an odd
// middle element.  Source 1's halves over source 2, or source 2's over 1.
TxeLinePlan SplitPlan(bool closing, float progress, LONG extent);

// The quarters move as the halves of SplitPlan along both axes at once.
// Each target row is the sideways split of the row that the split up and
// down puts there; a row the vertical edge crosses mixes with the back by
// its coverage.  Frames wider than 8192 pixels get the sideways split.
void RenderQuarters(const TxeTile& t, bool closing);
