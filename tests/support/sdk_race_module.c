/* A module written against the SDK's C library (txe_sdk.h) that picks its
 * renderer per call: dwParam0 0 renders the first source, anything else
 * the second, both scaled by the progress so that every frame differs.  Two
 * render calls at once with different dwParam0 show whether the library
 * keeps each call's renderer apart. */
#include "txe_sdk.h"

static const TXSDESCRIPTION kRace = {
    .group = "Tests", .title = "SDK race", .nTEType = TXE_TYPE_DISSOLVE,
    .description = "Two renderers, one a call.",
};

static void renderRows(const TXSTILE* t, TXSROWS from) {
    const unsigned w = TxsWeight256(t->progress);
    for (LONG y = t->y0; y < t->y1; ++y) {
        BYTE* d = TXS_PIXEL(t->target, t->x0, y);
        const BYTE* s = TXS_PIXEL(from, t->x0, y);
        for (LONG i = 0; i < (t->x1 - t->x0) * 3; ++i) d[i] = (BYTE)((s[i] * w) >> 8);
    }
}

static void renderFirst(const TXSTILE* t, const VXAPPLYPARAM* p) {
    (void)p;
    renderRows(t, t->src1);
}

static void renderSecond(const TXSTILE* t, const VXAPPLYPARAM* p) {
    (void)p;
    renderRows(t, t->src2);
}

__declspec(dllexport) int __cdecl TxEffectInfo(EFFDESC* pDesc) { return TxsAnswerInfo(pDesc, &kRace); }

__declspec(dllexport) int __cdecl TxEffectRender(int nCommand, void* pBlock, int hostValue) {
    const VXAPPLYPARAM* p = (const VXAPPLYPARAM*)pBlock;
    (void)hostValue;
    return TxsAnswerRender(nCommand, pBlock, p && p->dwParam0 ? renderSecond : renderFirst,
                           TXS_READS_OWN_PIXEL);
}
