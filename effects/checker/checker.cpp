// Checkerboard: the frame is cut into squares like a chess board; the second
// clip wipes across the dark squares in the first half of the transition
// and across the light ones in the second.
//
// The parameters are the table below (kParams); the rows of squares are as
// many as keep them nearest to square.  Each square wipes from its left side;
// square (column c, row r) belongs to the first half when c + r is even.
#include "txe_bands.h"
#include "txe_edge.h"
#include "txe_module.h"
#include "txe_params.h"
#include "txe_rows.h"

namespace {

const TxeDescription kChecker = {
    .group = "Wipes",
    .title = "Checkerboard",
    .description = "The second clip wipes in across alternate squares of a chess board, "
        "first the dark ones, then the light.",
    .nTEType = TXE_TYPE_WIPE,
};

struct CheckerParams {
    DWORD squares;   // across the frame
    TxeSoftEdge soft;
};

constexpr TxeParamDef kParams[] = {
    TxeIntParam("squares", "Squares across", "Squares across the frame; rows as many as keep them square",
                TXE_FIELD_PARAM1, TXE_UNIT_NONE, 8, 1, 200, TXE_MEMBER(CheckerParams, squares)),
    TxeSoftParam("Width of the soft edge (0 a hard edge)", TXE_MEMBER(CheckerParams, soft)),
};

constexpr TxePresetSettings kPresets[] = {
    {.name = "checkerboard", .title = "Checkerboard", .set = {{"squares", 8}, {"soft", kTxeCleared}}},
    {.name = "checkerfine", .title = "Fine checkerboard", .set = {{"squares", 24}, {"soft", kTxeCleared}}},
};

constexpr auto kTable = TxeTableOf<CheckerParams>(kParams, kPresets);

void renderTile(const TxeTile& t, const CheckerParams& p) {
    const TxeBands columns(t.frameWidth, p.squares);
    const DWORD rowCount = (DWORD)(((int64_t)t.frameHeight * columns.count + t.frameWidth / 2) / t.frameWidth);
    const TxeBands rows(t.frameHeight, rowCount);
    const float first = t.progress < 0.5f ? 2 * t.progress : 1.0f;
    const float second = t.progress > 0.5f ? 2 * t.progress - 1 : 0.0f;
    const TxeRamp ramps[2] = {
        TxeRamp(first, TxeCentreQ8(0), TxeCentreQ8(columns.widest() - 1), p.soft.pixels(t)),
        TxeRamp(second, TxeCentreQ8(0), TxeCentreQ8(columns.widest() - 1), p.soft.pixels(t)),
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

TXE_MODULE(kChecker, kTable, renderTile)
