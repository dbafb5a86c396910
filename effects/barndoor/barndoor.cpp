// Barn doors: two edges move apart from the centre line (opening) or
// together from the sides of the frame (closing), uncovering the second
// clip.
//
// The parameters are the table below (kParams): horizontal doors part from
// the middle row, vertical ones from the middle column.  Each pixel's
// distance is that of its centre from the centre line (opening) or from the
// nearer side (closing); the edges follow the sweep rule of txe_edge.h, so
// both ends are exact.
#include "txe_module.h"
#include "txe_params.h"
#include "txe_rows.h"

namespace {

const TxeDescription kBarnDoor = {
    .group = "Wipes",
    .title = "Barn Doors",
    .description = "Two edges open from the middle or close from the sides, horizontally or vertically, over the second clip.",
    .nTEType = TXE_TYPE_WIPE,
};

enum BarnVariant : DWORD { kHorizontalOpen = 0, kHorizontalClose = 1, kVerticalOpen = 2, kVerticalClose = 3 };

struct BarnParams {
    BarnVariant doors;
    TxeSoftEdge soft;   // a share of the doors' travel
};

constexpr TxeChoiceDef kDoors[] = {
    {kHorizontalOpen, "horzopen", "Horizontal, opening"},
    {kHorizontalClose, "horzclose", "Horizontal, closing"},
    {kVerticalOpen, "vertopen", "Vertical, opening"},
    {kVerticalClose, "vertclose", "Vertical, closing"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("doors", "Doors", "Which way the edges lie, and whether they part or meet",
                   TXE_FIELD_PARAM0, kDoors, kHorizontalOpen, TXE_MEMBER(BarnParams, doors)),
    TxeTravelSoftParam("Width of the soft edges as a share of their travel, half the frame (0 hard edges)",
                       TXE_MEMBER(BarnParams, soft)),
    TxeProfileParam(),
};

constexpr TxePresetSettings kPresets[] = {
    // xfade's doors: an edge as soft as their travel, a smoothstep across it.
    {.name = "horzopen", .title = "Doors open horizontally", .set = {{"doors", "horzopen"}, {"soft", 1.0}, {"profile", "smooth"}}},
    {.name = "horzclose", .title = "Doors close horizontally", .set = {{"doors", "horzclose"}, {"soft", 1.0}, {"profile", "smooth"}}},
    {.name = "vertopen", .title = "Doors open vertically", .set = {{"doors", "vertopen"}, {"soft", 1.0}, {"profile", "smooth"}}},
    {.name = "vertclose", .title = "Doors close vertically", .set = {{"doors", "vertclose"}, {"soft", 1.0}, {"profile", "smooth"}}},
    {.name = "barndoors", .title = "Barn doors", .set = {{"doors", "horzopen"}, {"soft", kTxeCleared}}},
    {.name = "softdoors", .title = "Soft barn doors", .set = {{"doors", "horzopen"}, {"soft", 0.1}}},
};

constexpr auto kTable = TxeTableOf<BarnParams>(kParams, kPresets);

// Distances along an axis of `extent` pixels, in 1/256 pixel: |centre(i) -
// middle| when opening, extent/2 - that when closing.
struct Fold {
    LONG extent;
    bool closing;
    int64_t middle() const { return (int64_t)extent * kTxeQ8One / 2; }
    int64_t at(LONG i) const {
        const int64_t c = TxeCentreQ8(i) - middle();
        const int64_t away = c < 0 ? -c : c;
        return closing ? middle() - away : away;
    }
    // Smallest and largest distance of any pixel centre: the distance falls
    // or rises to the middle, so the extremes are at an end or the middle.
    int64_t least() const { return min3(at(0), at((extent - 1) / 2), at(extent / 2)); }
    int64_t most() const { return -min3(-at(0), -at((extent - 1) / 2), -at(extent / 2)); }
    static int64_t min3(int64_t a, int64_t b, int64_t c) {
        const int64_t ab = a < b ? a : b;
        return ab < c ? ab : c;
    }
    // First index past the middle: the distance changes direction there.
    LONG turn() const { return (LONG)((middle() - kTxeQ8One / 2 + kTxeQ8One - 1) / kTxeQ8One); }
};

// A relative softness is a share of the doors' travel, half the frame
// across them: 1 is an edge as soft as the travel is long.
TxeRamp rampOf(const Fold& f, float progress, const TxeSoftEdge& soft) {
    return TxeRamp(progress, (TxeQ8)f.least(), (TxeQ8)f.most(), soft.pixels(f.extent / 2.0), soft.smooth());
}

void renderTile(const TxeTile& t, const BarnParams& p) {
    const DWORD variant = p.doors;
    const bool closing = variant == kHorizontalClose || variant == kVerticalClose;
    if (variant >= kVerticalOpen) {
        const Fold f{t.frameWidth, closing};
        const TxeRamp ramp = rampOf(f, t.progress, p.soft);
        const LONG turn = f.turn();
        const int64_t step = closing ? kTxeQ8One : -kTxeQ8One;   // before the turn
        TxeRenderColumnWeights(t, [&](LONG x, LONG n, uint16_t* w) {
            const LONG before = turn - x < 0 ? 0 : turn - x > n ? n : turn - x;
            TxeFillRamp(w, before, f.at(x), step, ramp);
            if (before < n) TxeFillRamp(w + before, n - before, f.at(x + before), -step, ramp);
        });
        return;
    }
    const Fold f{t.frameHeight, closing};
    const TxeRamp ramp = rampOf(f, t.progress, p.soft);
    const size_t n = (size_t)(t.x1 - t.x0) * 3;
    TxeForEachRow(t, [&](LONG y, BYTE* d, const BYTE* a, const BYTE* b) {
        TxeBlendBytes(d, a, b, n, ramp.weight(f.at(y)));
    });
}

}  // namespace

TXE_MODULE(kBarnDoor, kTable, renderTile)
