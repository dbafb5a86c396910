/*
 * Turns a slide into one or two shifted layers, over a still source for cover and reveal, and
 * hands that plan to the renderer for the direction's axis.
 */
#include "txe_slides.h"

TxeLinePlan TxeSlidePlan(TxeSlideKind kind, bool forward, float progress, LONG extent) {
    const long long sign = forward ? 1 : -1;
    const long long moved = sign * TxeTravel256(progress, extent);
    const long long whole = sign * 256LL * extent;
    const TxeLayer first = {0, 0, extent, moved};            // source 1, leaving
    // In 1/256 element, one whole extent behind source 1: with extent 100 and moved 6400, the
    // shift is 6400 - 25600 = -19200, 75 elements short of its resting place.
    const TxeLayer second = {1, 0, extent, moved - whole};   // source 2, arriving
    TxeLinePlan plan{};
    plan.extent = extent;
    // Push keeps -1, no source behind, because its two layers meet edge to edge.
    plan.back = -1;
    switch (kind) {
    case kTxePush:
        plan.layerCount = 2;
        plan.layer[0] = first;
        plan.layer[1] = second;
        break;
    case kTxeCover:
        plan.layerCount = 1;
        plan.layer[0] = second;
        plan.back = 0;
        break;
    case kTxeReveal:
        plan.layerCount = 1;
        plan.layer[0] = first;
        plan.back = 1;
        break;
    }
    return plan;
}

void TxeRenderSlide(const TxeTile& t, TxeSlideKind kind, TxeSlideDirection direction) {
    const bool forward = direction == kTxeSlideRight || direction == kTxeSlideUp;
    if (direction == kTxeSlideLeft || direction == kTxeSlideRight)
        TxeRenderLayersAcross(t, TxeSlidePlan(kind, forward, t.progress, t.frameWidth));
    else
        TxeRenderLayersUpDown(t, TxeSlidePlan(kind, forward, t.progress, t.frameHeight));
}
