// Luma wipe: the grey mask the manager hands over (its default
// ramp or a mask file, resampled to the frame) decides the order in which
// pixels change: dark areas of the mask first, or bright ones first.
//
// The base name begins with "MASK", so the manager prepares the mask for
// every frame; the descriptor's mask flag gives new instances their mask
// settings.
//
// The parameters are the table below (kParams).  Bright areas first is the
// mask inverted, apart from the editor's direction, which swaps the two
// clips.  The edge sweeps the grey levels with the shared sweep rule, its
// travel stretched by the softness and the border, so progress 0 is exactly
// source 1 and 1 exactly source 2.  Weights depend only on a pixel's grey
// level: a table of 256 per tile.  A block without a mask renders the default
// ramp (dark at the left edge).
#include "txe_module.h"
#include "txe_edge.h"
#include "txe_params.h"

namespace {

const TxeDescription kDescription = {
    .group = "Masks",
    .title = "Luma Wipe",
    .description = "The second clip appears through a grey mask, dark areas first or bright ones first, soft or bordered.",
    .nTEType = TXE_TYPE_MASK,
    .dwDefaultParam0 = 0,  // dark areas first
    .dwEffectFlags = TXE_EF_MASK,  // a mask transition
};

constexpr LONG kChunk = 512;
enum LumaOrder : DWORD { kDarkFirst = 0, kBrightFirst = 1 };

struct LumaParams {
    LumaOrder order;
    DWORD border;         // grey levels, 0 none
    DWORD borderColour;   // 0x00RRGGBB
    DWORD soft;           // grey levels, 0 an edge one level wide
};

constexpr TxeChoiceDef kOrders[] = {
    {kDarkFirst, "darkfirst", "Dark areas first"},
    {kBrightFirst, "brightfirst", "Bright areas first"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("order", "Order", "Which areas of the mask change first", TXE_FIELD_PARAM0, kOrders, kDarkFirst,
                   TXE_MEMBER(LumaParams, order)),
    {.name = "border", .title = "Border width", .help = "A border running ahead of the edge, in grey levels (0 none)",
     .field = TXE_FIELD_PARAM1, .kind = TXE_KIND_INTEGER, .unit = TXE_UNIT_LEVELS, .firstBit = 24, .bits = 8,
     .max = 255.0f, .to = TXE_MEMBER(LumaParams, border)},
    {.name = "bordercolour", .title = "Border colour", .help = "The colour of the border", .field = TXE_FIELD_PARAM1,
     .kind = TXE_KIND_COLOUR, .bits = 24, .def = (float)0x00FF00, .max = (float)0xFFFFFF,
     .colourOrder = TXE_COLOUR_RGB, .to = TXE_MEMBER(LumaParams, borderColour)},
    TxeIntParam("soft", "Softness", "Width of the edge in grey levels (0 one level)", TXE_FIELD_PARAM2,
                TXE_UNIT_LEVELS, 0, 0, kTxeMaxSoftness, TXE_MEMBER(LumaParams, soft), kTxeOutsideClamp),
};

#define LUMA(order, border, colour, soft) {"order", order}, {"border", border}, {"bordercolour", colour}, {"soft", soft}
constexpr TxePresetSettings kPresets[] = {
    {.name = "lumawipe", .title = "Luma wipe", .set = {LUMA("darkfirst", 0, 0, 0)}},
    {.name = "lumawipebright", .title = "Luma wipe, bright first", .set = {LUMA("brightfirst", 0, 0, 0)}},
    {.name = "lumasoft", .title = "Soft luma wipe", .set = {LUMA("darkfirst", 0, 0, 48)}},
    {.name = "lumaburn", .title = "Luma wipe with a burning edge", .set = {LUMA("darkfirst", 16, (double)0xFF8000, 8)}},
};
#undef LUMA

constexpr auto kTable = TxeTableOf<LumaParams>(kParams, kPresets);

// Weights of source 2 and of the border by grey level.
struct LevelWeights {
    uint16_t edge[256];
    uint16_t border[256];
    bool hasBorder;

    LevelWeights(float progress, bool brightFirst, DWORD softness, DWORD borderLevels) {
        // Grey level g stands at the centre of its 256th: the sweep's
        // distance; the source 2 front trails the border's by its width.
        const TxeQ8 dmin = TxeCentreQ8(0), dmax = TxeCentreQ8(255);
        const TxeQ8 lead = (TxeQ8)borderLevels * kTxeQ8One;
        const TxeRamp front(progress, dmin - lead, dmax, softness);
        const TxeRamp ahead(progress, dmin, dmax + lead, softness);
        hasBorder = borderLevels != 0;
        for (int g = 0; g < 256; ++g) {
            const TxeQ8 d = TxeCentreQ8(brightFirst ? 255 - g : g);
            edge[g] = (uint16_t)front.weight(d);
            border[g] = hasBorder ? (uint16_t)ahead.weight(d) : 0;
        }
    }
};

// The default ramp, black at the left edge to white at the right: grey
// round(255 x / (width - 1)) for columns [x0, x0 + n), stepped without a
// division per pixel.
void defaultRamp(BYTE* out, LONG x0, LONG n, LONG width) {
    if (width < 2) {
        for (LONG i = 0; i < n; ++i) out[i] = 0;
        return;
    }
    // Frames are narrower than 2^29 pixels, so den + 510 fits 32 bits.
    const unsigned den = 2u * (unsigned)(width - 1);
    const unsigned long long start = (unsigned long long)x0 * 510 + (unsigned)(width - 1);
    unsigned q = (unsigned)(start / den), r = (unsigned)(start % den);
    for (LONG i = 0; i < n; ++i) {
        out[i] = (BYTE)q;
        for (r += 510; r >= den; r -= den) ++q;
    }
}

void renderTile(const TxeTile& t, const LumaParams& p) {
    const LevelWeights lw(t.progress, p.order == kBrightFirst, p.soft, p.border);
    BYTE colour[kChunk * 3], mixed[kChunk * 3];
    for (LONG i = 0; i < kChunk; ++i) {
        colour[i * 3] = (BYTE)p.borderColour;
        colour[i * 3 + 1] = (BYTE)(p.borderColour >> 8);
        colour[i * 3 + 2] = (BYTE)(p.borderColour >> 16);
    }
    const size_t maskStride = ((size_t)t.frameWidth + 3) & ~(size_t)3;
    BYTE ramp[kChunk];
    uint16_t w[kChunk * 3], wb[kChunk * 3];
    for (LONG y = t.y0; y < t.y1; ++y)
        for (LONG c0 = t.x0; c0 < t.x1; c0 += kChunk) {
            const LONG n = t.x1 - c0 > kChunk ? kChunk : t.x1 - c0;
            const BYTE* mask = t.mask ? t.mask + (size_t)y * maskStride + c0 : ramp;
            if (!t.mask) defaultRamp(ramp, c0, n, t.frameWidth);
            for (LONG i = 0; i < n; ++i) w[i * 3] = w[i * 3 + 1] = w[i * 3 + 2] = lw.edge[mask[i]];
            if (lw.hasBorder)
                for (LONG i = 0; i < n; ++i) wb[i * 3] = wb[i * 3 + 1] = wb[i * 3 + 2] = lw.border[mask[i]];
            const size_t bytes = (size_t)n * 3;
            const BYTE* first = t.src1.pixel(c0, y);
            if (lw.hasBorder) {   // the border over source 1 ahead of source 2's front
                TxeBlendWeighted(mixed, first, colour, wb, bytes);
                first = mixed;
            }
            TxeBlendWeighted(t.target.pixel(c0, y), first, t.src2.pixel(c0, y), w, bytes);
        }
}

}  // namespace

TXE_MODULE(kDescription, kTable, renderTile)
