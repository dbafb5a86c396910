// Push, cover and reveal: a whole picture slides across the frame, in one of
// four directions, by progress x the frame's extent along the motion.
//
//   push    source 1 moves out and source 2 follows it in, edge to edge;
//   cover   source 2 slides in over a still source 1;
//   reveal  source 1 slides away from a still source 2.
//
// The three modules share one parameter, the direction (TXE_SLIDE_TABLE);
// "up" is towards the top of the picture, the last row in memory.
#pragma once
#include "txe_layers.h"
#include "txe_params.h"

enum TxeSlideKind { kTxePush, kTxeCover, kTxeReveal };

enum TxeSlideDirection : DWORD { kTxeSlideLeft = 0, kTxeSlideRight = 1, kTxeSlideUp = 2, kTxeSlideDown = 3 };

// The line plan of one slide at `progress` on a line of `extent` elements,
// moving towards higher element numbers when `forward` (right, up).
TxeLinePlan TxeSlidePlan(TxeSlideKind kind, bool forward, float progress, LONG extent);

void TxeRenderSlide(const TxeTile& t, TxeSlideKind kind, TxeSlideDirection direction);

// The record of the three modules' instance fields.
struct TxeSlideParams {
    TxeSlideDirection direction;
};

inline constexpr TxeChoiceDef kTxeSlideDirections[4] = {
    {kTxeSlideLeft, "left", "To the left"},
    {kTxeSlideRight, "right", "To the right"},
    {kTxeSlideUp, "up", "Up"},
    {kTxeSlideDown, "down", "Down"},
};

inline constexpr TxeParamDef kTxeSlideParams[] = {
    TxeChoiceParam("direction", "Direction", "The way the moving picture travels", TXE_FIELD_PARAM0,
                   kTxeSlideDirections, kTxeSlideLeft, TXE_MEMBER(TxeSlideParams, direction)),
};

// The table of push, cover and reveal: the direction, and the four presets
// `<prefix>left` .. `<prefix>down` titled "<Title> to the left" ..
// "<Title> downwards".
#define TXE_SLIDE_TABLE(prefix, Title)                                                              \
    TxeTableOf<TxeSlideParams>(kTxeSlideParams, (const TxePresetSettings[]){                            \
        {.name = prefix "left", .title = Title " to the left", .set = {{"direction", "left"}}},    \
        {.name = prefix "right", .title = Title " to the right", .set = {{"direction", "right"}}}, \
        {.name = prefix "up", .title = Title " upwards", .set = {{"direction", "up"}}},            \
        {.name = prefix "down", .title = Title " downwards", .set = {{"direction", "down"}}},      \
    })
