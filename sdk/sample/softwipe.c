/* softwipe.c - the second sample: the second clip wipes in from the left
 * behind a soft edge, written with the SDK's helpers (txe_sdk.h).  Its table
 * reads dwParam2 as the softness, a share of the diagonal (or pixels). */
#include "txe_sdk.h"

#define PIECE 512

static const TXSDESCRIPTION kSoftWipe = {
    .group = "Samples", .title = "Soft Wipe", .nTEType = TXE_TYPE_WIPE,
    .description = "The second clip wipes in from the left behind a soft edge.",
};

typedef struct SoftWipeParams { TXSSOFTEDGE soft; } SoftWipeParams;
static const TXSPARAMDEF kParams[] = {
    {.name = "soft", .title = "Softness", .help = "Width of the soft edge (0 a hard edge)", .field = TXE_FIELD_PARAM2,
     .kind = TXE_KIND_FRACTION, .unit = TXE_UNIT_DIAGONAL, .bits = 16, .max = 1, .step = 0.0001f,
     .setBits = 0x80000000u, .to = TXS_MEMBER(SoftWipeParams, soft)},
};
static const TXSPRESETDEF kPresets[] = {{.name = "softwipe", .title = "Soft wipe", .set = {{.param = "soft", .value = 0.1}}}};
static const TXSTABLE kTable = TXS_TABLE(kParams, kPresets, SoftWipeParams);

/* The sweep rule along the columns: every row of the tile takes the same
 * weights, worked out in frame coordinates a piece of a row at a time. */
static void renderTile(const TXSTILE* t, const void* record) {
    TXSRAMP ramp;
    uint16_t w[PIECE];
    TxsRampInit(&ramp, t->progress, TXS_CENTRE_Q8(0), TXS_CENTRE_Q8(t->frameWidth - 1),
                TxsSoftPixels(((const SoftWipeParams*)record)->soft.stored, t), 0);
    for (LONG x = t->x0; x < t->x1; x += PIECE) {
        const LONG n = t->x1 - x < PIECE ? t->x1 - x : PIECE;
        for (LONG i = 0; i < n; ++i) w[i] = (uint16_t)TxsRampWeight(&ramp, TXS_CENTRE_Q8(x + i));
        for (LONG y = t->y0; y < t->y1; ++y)
            TxsBlendPixels(TXS_PIXEL(t->target, x, y), TXS_PIXEL(t->src1, x, y), TXS_PIXEL(t->src2, x, y), w, n);
    }
}

TXS_MODULE(kSoftWipe, kTable, renderTile, TXS_READS_OWN_PIXEL)
