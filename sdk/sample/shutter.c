/* shutter.c - a sample effect module: a shutter.  Horizontal bands (as
 * many as the "bands" parameter says) turn from the first clip to the
 * second, each from its top edge down.  Its one parameter and three presets
 * are a table (txe_sdk.h), which describes them (TxEffectParams), so an
 * editor can show a "Bands" field and txhost takes `--set bands=4` or
 * `render shutter4`, and decodes dwParam1 into the record the renderer
 * reads.  The SDK's helpers (txe_sdk.h) give the entry point, the info
 * answer, the block checks and the tile clipped to the frame.  Build it with
 * the CMakeLists.txt beside it; MODULES.md is the contract. */
#include "txe_sdk.h"

#define BANDS 12
#define MOST_BANDS 64

static const TXSDESCRIPTION kShutter = {
    .group = "Samples",
    .title = "Shutter",
    .description = "Twelve bands turn from the first clip to the second, top edge first.",
    .nTEType = TXE_TYPE_WIPE,
};

/* The parameter record the renderer reads, and the table that fills it
 * from a block's fields and answers TxEffectParams.  A new instance's
 * dwParam1 is 0xFF00, out of range, which reads as the default of 12. */
typedef struct ShutterParams {
    DWORD bands;
} ShutterParams;

static const TXSPARAMDEF kParams[] = {
    {.name = "bands", .title = "Bands", .help = "How many bands turn at once (values outside 1 to 64 give 12)",
     .field = TXE_FIELD_PARAM1, .kind = TXE_KIND_INTEGER, .def = BANDS, .min = 1, .max = MOST_BANDS,
     .to = TXS_MEMBER(ShutterParams, bands)},
};

static const TXSPRESETDEF kPresets[] = {
    {.name = "shutter", .title = "Shutter", .set = {{.param = "bands", .value = 12}}},
    {.name = "shutter4", .title = "Shutter, four bands", .set = {{.param = "bands", .value = 4}}},
    {.name = "shutterfine", .title = "Shutter, fine", .set = {{.param = "bands", .value = 40}}},
};

static const TXSTABLE kTable = TXS_TABLE(kParams, kPresets, ShutterParams);

/* One tile, already checked and clipped to the frame, its progress clamped
 * to 0..1.  Geometry is in frame coordinates, so that tiles fit together. */
static void renderTile(const TXSTILE* t, const void* record) {
    const ShutterParams* p = (const ShutterParams*)record;
    const LONG bands = (LONG)p->bands;
    const LONG band = (t->frameHeight + bands - 1) / bands;
    const LONG shown = (LONG)(t->progress * (float)band + 0.5f);   /* rows of each band on clip 2 */
    for (LONG y = t->y0; y < t->y1; ++y) {
        const LONG fromTop = t->frameHeight - 1 - y;   /* row 0 is the bottom of the picture */
        const BYTE* src = fromTop % band < shown ? TXS_PIXEL(t->src2, t->x0, y) : TXS_PIXEL(t->src1, t->x0, y);
        BYTE* dst = TXS_PIXEL(t->target, t->x0, y);
        for (LONG i = 0; i < (t->x1 - t->x0) * 3; ++i) dst[i] = src[i];
    }
}

/* TxEffectInfo, TxEffectRender and TxEffectParams, exported undecorated
 * and cdecl. */
TXS_MODULE(kShutter, kTable, renderTile, TXS_READS_OWN_PIXEL)
