// Push, cover and reveal: a whole picture slides across the frame, in one of
// four directions, by progress x the frame's extent along the motion.
//
//   push    source 1 moves out and source 2 follows it in, edge to edge;
//   cover   source 2 slides in over a still source 1;
//   reveal  source 1 slides away from a still source 2.
//
// Direction (dwParam0 of the three modules): the way the moving picture
// travels: 0 left, 1 right, 2 up (towards the top of the picture, the last
// row in memory), 3 down; any other value acts as 0.
#pragma once
#include "txe_layers.h"

enum TxeSlideKind { kTxePush, kTxeCover, kTxeReveal };

enum TxeSlideDirection : DWORD { kTxeSlideLeft = 0, kTxeSlideRight = 1, kTxeSlideUp = 2, kTxeSlideDown = 3 };

// The line plan of one slide at `progress` on a line of `extent` elements,
// moving towards higher element numbers when `forward` (right, up).
TxeLinePlan TxeSlidePlan(TxeSlideKind kind, bool forward, float progress, LONG extent);

void TxeRenderSlide(const TxeTile& t, TxeSlideKind kind, DWORD direction);
