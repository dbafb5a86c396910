// Venetian blinds: the frame is cut into slats, and the second clip wipes
// across every slat at once.
//
// The parameters are the table below (kParams): horizontal slats are each
// uncovered from their top down, vertical ones from their left.  Slats are
// whole pixels wide (they differ by one pixel at most); every slat sweeps the
// distances of the widest one, so all finish exactly at the end.
#include "txe_bands.h"
#include "txe_edge.h"
#include "txe_module.h"
#include "txe_params.h"
#include "txe_rows.h"

namespace {

const TxeDescription kBlinds = {
    .group = "Wipes",
    .title = "Venetian Blinds",
    .description = "The second clip appears through slats that open together, horizontal or vertical, as many as you choose.",
    .nTEType = TXE_TYPE_WIPE,
};

enum BlindsSlats : DWORD { kHorizontal = 0, kVertical = 1 };

struct BlindsParams {
    BlindsSlats slats;
    DWORD count;
    TxeSoftEdge soft;
};

constexpr TxeChoiceDef kSlats[] = {
    {kHorizontal, "horizontal", "Horizontal slats"},
    {kVertical, "vertical", "Vertical slats"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("slats", "Slats", "Which way the slats lie", TXE_FIELD_PARAM0, kSlats, kHorizontal,
                   TXE_MEMBER(BlindsParams, slats)),
    TxeIntParam("count", "Slats", "How many slats (never more than one a pixel)", TXE_FIELD_PARAM1,
                TXE_UNIT_NONE, 10, 1, 500, TXE_MEMBER(BlindsParams, count)),
    TxeSoftParam("Width of the soft edge (0 a hard edge)", TXE_MEMBER(BlindsParams, soft)),
};

constexpr TxePresetSettings kPresets[] = {
    {.name = "blindsh", .title = "Horizontal blinds", .set = {{"slats", "horizontal"}, {"count", 10}, {"soft", kTxeCleared}}},
    {.name = "blindsv", .title = "Vertical blinds", .set = {{"slats", "vertical"}, {"count", 10}, {"soft", kTxeCleared}}},
    {.name = "blindsfine", .title = "Fine blinds", .set = {{"slats", "horizontal"}, {"count", 40}, {"soft", kTxeCleared}}},
};

constexpr auto kTable = TxeTableOf<BlindsParams>(kParams, kPresets);

void renderTile(const TxeTile& t, const BlindsParams& p) {
    const bool vertical = p.slats == kVertical;
    const TxeBands bands(vertical ? t.frameWidth : t.frameHeight, p.count);
    const TxeRamp ramp(t.progress, TxeCentreQ8(0), TxeCentreQ8(bands.widest() - 1), p.soft.pixels(t));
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

TXE_MODULE(kBlinds, kTable, renderTile)
