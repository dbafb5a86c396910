// Checkerboard: the frame is cut into squares like a chess board; the second
// clip wipes across the dark squares in the first half of the transition
// and across the light ones in the second.
//
// Instance parameters:
//   dwParam1  squares across the frame, 1 .. 200; other values (a new
//             instance's 0xFF00 among them) give 8.  The rows of squares are
//             as many as keep them nearest to square.
//   dwParam2  softness: width of the soft edge in pixels, 0 a hard edge
//             anti-aliased over its pixel; values above 65535 act as 65535.
// Each square wipes from its left side; square (column c, row r) belongs to
// the first half when c + r is even.
#include "txe_bands.h"
#include "txe_edge.h"
#include "txe_module.h"
#include "txe_rows.h"

namespace {

const TxeDescription kChecker = {
    .group = "Wipes",
    .title = "Checkerboard",
    .description = "The second clip wipes in across alternate squares of a chess board, "
        "first the dark ones, then the light.",
    .nTEType = TXE_TYPE_WIPE,
};

void renderTile(const TxeTile& t, const VXAPPLYPARAM& p) {
    const TxeBands columns(t.frameWidth, TxeCountParam(p.dwParam1, 200, 8));
    const DWORD rowCount = (DWORD)(((int64_t)t.frameHeight * columns.count + t.frameWidth / 2) / t.frameWidth);
    const TxeBands rows(t.frameHeight, rowCount);
    const float first = t.progress < 0.5f ? 2 * t.progress : 1.0f;
    const float second = t.progress > 0.5f ? 2 * t.progress - 1 : 0.0f;
    const TxeRamp ramps[2] = {
        TxeRamp(first, TxeCentreQ8(0), TxeCentreQ8(columns.widest() - 1), TxeSoftPixels(p.dwParam2, t)),
        TxeRamp(second, TxeCentreQ8(0), TxeCentreQ8(columns.widest() - 1), TxeSoftPixels(p.dwParam2, t)),
    };
    TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* w) {
        const LONG r = rows.of(y);
        for (LONG i = 0; i < n;) {
            const LONG c = columns.of(x + i);
            const LONG end = columns.start(c + 1) - x < n ? columns.start(c + 1) - x : n;
            TxeFillRamp(w + i, end - i, TxeCentreQ8(x + i - columns.start(c)), kTxeQ8One,
                        ramps[(c + r) & 1]);
            i = end;
        }
    });
}

}  // namespace

TXE_MODULE_ENTRIES(kChecker, renderTile)
