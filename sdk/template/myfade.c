/* myfade.c - the SDK's template: a module of your own, in a folder of its
 * own (MODULES.md, "Your own module").  The first clip fades into the
 * second.  To make it yours, rename this file and the name in
 * CMakeLists.txt (the module file is that name in capitals, .TXE, at most
 * 8 letters), then change the description and the renderer. */
#include "txe_sdk.h"

static const TXSDESCRIPTION kMyFade = {
    .group = "My effects", .title = "My Fade", .nTEType = TXE_TYPE_DISSOLVE,
    .description = "The first clip fades into the second.",
};

/* One tile of the frame, or one band of its rows on a worker thread: write
 * its pixels only, working in frame coordinates.  The instance's parameters
 * are p->dwParam0 .. p->fParam2. */
static void renderTile(const TXSTILE* t, const VXAPPLYPARAM* p) {
    (void)p;
    const unsigned w = TxsWeight256(t->progress);
    const size_t bytes = (size_t)(t->x1 - t->x0) * 3;
    for (LONG y = t->y0; y < t->y1; ++y)
        TxsBlendBytes(TXS_PIXEL(t->target, t->x0, y), TXS_PIXEL(t->src1, t->x0, y),
                      TXS_PIXEL(t->src2, t->x0, y), bytes, w);
}

TXS_MODULE_ENTRIES(kMyFade, renderTile, TXS_READS_OWN_PIXEL)
