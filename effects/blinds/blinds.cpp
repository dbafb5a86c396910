// Venetian blinds: the frame is cut into slats, and the second clip wipes
// across every slat at once.
//
// Instance parameters:
//   dwParam0  0 horizontal slats, each uncovered from its top down (the
//             default); 1 vertical slats, each uncovered from its left;
//             other values act as 0.
//   dwParam1  the number of slats, 1 .. 500; other values (a new instance's
//             0xFF00 among them) give 10.  Never more than one a pixel.
//   dwParam2  softness: width of the soft edge in pixels, 0 a hard edge
//             anti-aliased over its pixel; values above 65535 act as 65535.
// Slats are whole pixels wide (they differ by one pixel at most); every slat
// sweeps the distances of the widest one, so all finish exactly at the end.
#include "txe_bands.h"
#include "txe_edge.h"
#include "txe_module.h"
#include "txe_rows.h"

namespace {

const TxeDescription kBlinds = {
    .group = "Wipes",
    .title = "Venetian Blinds",
    .description = "The second clip appears through slats that open together, horizontal or vertical, as many as you choose.",
    .nTEType = TXE_TYPE_WIPE,
};

void renderTile(const TxeTile& t, const VXAPPLYPARAM& p) {
    const bool vertical = p.dwParam0 == 1;
    const TxeBands bands(vertical ? t.frameWidth : t.frameHeight, TxeCountParam(p.dwParam1, 500, 10));
    const TxeRamp ramp(t.progress, TxeCentreQ8(0), TxeCentreQ8(bands.widest() - 1), TxeSoftPixels(p.dwParam2, t));
    if (!vertical) {
        // From the top of each slat: the slat's last row in memory first.
        const size_t n = (size_t)(t.x1 - t.x0) * 3;
        TxeForEachRow(t, [&](LONG y, BYTE* d, const BYTE* a, const BYTE* b) {
            const LONG k = bands.of(y);
            TxeBlendBytes(d, a, b, n, ramp.weight(TxeCentreQ8(bands.start(k + 1) - 1 - y)));
        });
        return;
    }
    TxeRenderColumnWeights(t, [&](LONG x, LONG n, uint16_t* w) {
        for (LONG i = 0; i < n;) {
            const LONG k = bands.of(x + i);
            const LONG end = bands.start(k + 1) - x < n ? bands.start(k + 1) - x : n;
            TxeFillRamp(w + i, end - i, TxeCentreQ8(x + i - bands.start(k)), kTxeQ8One, ramp);
            i = end;
        }
    });
}

}  // namespace

TXE_MODULE_ENTRIES(kBlinds, renderTile)
