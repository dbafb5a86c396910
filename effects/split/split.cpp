// Centre split: source 1 parts at the middle and its halves (or quarters)
// slide out to the sides (or corners), uncovering source 2; or the halves
// or quarters of source 2 slide in and meet in the middle over source 1.
//
// The parameter is the table below (kParams).  Each half travels its own
// width (or height) with sub-pixel precision, so the edges are anti-aliased;
// progress 0 and 1 copy the sources exactly.
#include "txe_module.h"
#include "txe_params.h"
#include "quarters.h"

namespace {

const TxeDescription kDescription = {
    .group = "Slides",
    .title = "Centre Split",
    .description = "The first clip splits into halves or quarters that slide apart, or the second clip's close in over it.",
    .nTEType = TXE_TYPE_SLIDE,
    .dwDefaultParam0 = 0,  // parting sideways
};

enum SplitVariant : DWORD {
    kPartSideways = 0,
    kPartUpDown = 1,
    kCloseSideways = 2,
    kCloseUpDown = 3,
    kPartQuarters = 4,
    kCloseQuarters = 5,
};

struct SplitParams {
    SplitVariant mode;
};

constexpr TxeChoiceDef kModes[] = {
    {kPartSideways, "partsideways", "First clip's halves part sideways"},
    {kPartUpDown, "partupdown", "First clip's halves part vertically"},
    {kCloseSideways, "closesideways", "Second clip's halves close sideways"},
    {kCloseUpDown, "closeupdown", "Second clip's halves close vertically"},
    {kPartQuarters, "quartersout", "First clip's quarters part"},
    {kCloseQuarters, "quartersin", "Second clip's quarters close in"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("mode", "Split", "Which pictures split, and which way the parts move", TXE_FIELD_PARAM0,
                   kModes, kPartSideways, TXE_MEMBER(SplitParams, mode)),
};

constexpr TxePresetSettings kPresets[] = {
    {.name = "splitout", .title = "Split apart sideways", .set = {{"mode", "partsideways"}}},
    {.name = "splitoutv", .title = "Split apart up and down", .set = {{"mode", "partupdown"}}},
    {.name = "splitin", .title = "Split closing from the sides", .set = {{"mode", "closesideways"}}},
    {.name = "splitinv", .title = "Split closing top and bottom", .set = {{"mode", "closeupdown"}}},
    {.name = "quartersout", .title = "Quarters apart", .set = {{"mode", "quartersout"}}},
    {.name = "quartersin", .title = "Quarters closing", .set = {{"mode", "quartersin"}}},
};

constexpr auto kTable = TxeTableOf<SplitParams>(kParams, kPresets);

void renderTile(const TxeTile& t, const SplitParams& p) {
    const DWORD variant = p.mode;
    if (variant >= kPartQuarters) return RenderQuarters(t, variant == kCloseQuarters);
    const bool closing = variant >= kCloseSideways;
    if (variant == kPartSideways || variant == kCloseSideways)
        TxeRenderLayersAcross(t, SplitPlan(closing, t.progress, t.frameWidth));
    else
        TxeRenderLayersUpDown(t, SplitPlan(closing, t.progress, t.frameHeight));
}

}  // namespace

TXE_MODULE(kDescription, kTable, renderTile, kTxeReadsNeighbours)
