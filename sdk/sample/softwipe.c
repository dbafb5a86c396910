/* softwipe.c - the second sample: the second clip wipes in from the left
 * behind a soft edge, written with the SDK's helpers (txe_sdk.h).  dwParam2
 * is the softness: pixels, or 0x8000nnnn for nnnn / 10000 of the diagonal. */
#include "txe_sdk.h"

#define PIECE 512

static const TXSDESCRIPTION kSoftWipe = {
    .group = "Samples", .title = "Soft Wipe", .nTEType = TXE_TYPE_WIPE,
    .description = "The second clip wipes in from the left behind a soft edge.",
};

/* The sweep rule along the columns: every row of the tile takes the same
 * weights, worked out in frame coordinates a piece of a row at a time. */
static void renderTile(const TXSTILE* t, const VXAPPLYPARAM* p) {
    TXSRAMP ramp;
    uint16_t w[PIECE];
    TxsRampInit(&ramp, t->progress, TXS_CENTRE_Q8(0), TXS_CENTRE_Q8(t->frameWidth - 1),
                TxsSoftPixels(p->dwParam2, t), 0);
    for (LONG x = t->x0; x < t->x1; x += PIECE) {
        const LONG n = t->x1 - x < PIECE ? t->x1 - x : PIECE;
        for (LONG i = 0; i < n; ++i) w[i] = (uint16_t)TxsRampWeight(&ramp, TXS_CENTRE_Q8(x + i));
        for (LONG y = t->y0; y < t->y1; ++y)
            TxsBlendPixels(TXS_PIXEL(t->target, x, y), TXS_PIXEL(t->src1, x, y), TXS_PIXEL(t->src2, x, y), w, n);
    }
}

TXS_MODULE_ENTRIES(kSoftWipe, renderTile, TXS_READS_OWN_PIXEL)
