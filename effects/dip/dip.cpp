// Dip: the first clip fades to a colour, which then fades to the second clip
// (black, white or any colour), or a dissolve that passes through grey.
//
// The parameters are the table below (kParams).  Through grey the picture
// loses its colour towards the middle and gains it back; the quick ones have
// the first clip gone by about a fifth of the way (as users know them from
// xfade's fadeblack, fadewhite, fadegrays).  The colour is reached at
// progress 0.5; each half is a rounded blend, so the ends are the sources
// exactly.
#include "txe_kernels.h"
#include "txe_edge.h"
#include "txe_module.h"
#include "txe_params.h"

namespace {

const TxeDescription kDip = {
    .group = "Dissolves",
    .title = "Dip to Colour",
    .description = "The first clip fades to black, white or a chosen colour, then into the second; or dissolves via grey.",
    .nTEType = TXE_TYPE_DISSOLVE,
    .dwDefaultParam0 = 0,  // to black
};

enum DipVariant : DWORD {
    kBlack = 0, kWhite = 1, kColour = 2, kGrey = 3,
    kLateBlack = 4, kLateWhite = 5, kLateGrey = 6,   // the lopsided timing below
};

constexpr LONG kPiece = 512;

// The grey of each pixel of s, repeated in its three bytes of d: luma with
// the weights 29, 150 and 77 of 256 for blue, green and red.
TXE_INLINE void greyOf(BYTE* d, const BYTE* s, LONG n) {
    for (LONG i = 0; i < n; ++i) {
        const BYTE y = (BYTE)((29u * s[3 * i] + 150u * s[3 * i + 1] + 77u * s[3 * i + 2] + 128) >> 8);
        d[3 * i] = d[3 * i + 1] = d[3 * i + 2] = y;
    }
}
TXE_KERNEL(greyOf, (BYTE* d, const BYTE* s, LONG n), (d, s, n))

// The dissolve, then its grey mixed in by g (0..256), a piece of a row at a
// time: the dissolve is written first, so the target may be a source.
void dipThroughGrey(const TxeTile& t) {
    const unsigned w = TxeWeight256(t.progress);
    const float towardsMiddle = t.progress < 0.5f ? 2 * t.progress : 2 - 2 * t.progress;
    const unsigned g = TxeWeight256(towardsMiddle);
    BYTE grey[kPiece * 3];
    TxeForEachRow(t, [&](LONG, BYTE* d, const BYTE* a, const BYTE* b) {
        for (LONG x = 0; x < t.x1 - t.x0; x += kPiece) {
            const LONG n = t.x1 - t.x0 - x < kPiece ? t.x1 - t.x0 - x : kPiece;
            BYTE* piece = d + 3 * x;
            TxeBlendBytes(piece, a + 3 * x, b + 3 * x, (size_t)n * 3, w);
            if (!g) continue;
            TXE_RUN(greyOf, (grey, piece, n));
            TxeBlendBytes(piece, piece, grey, (size_t)n * 3, g);
        }
    });
}

void dipThroughColour(const TxeTile& t, COLORREF colour) {
    BYTE row[kPiece * 3];
    for (LONG i = 0; i < kPiece; ++i) {
        row[3 * i] = GetBValue(colour);
        row[3 * i + 1] = GetGValue(colour);
        row[3 * i + 2] = GetRValue(colour);
    }
    // First half: source 1 towards the colour; second: the colour to source 2.
    const bool first = t.progress < 0.5f;
    const unsigned w = TxeWeight256(first ? 2 * t.progress : 2 * t.progress - 1);
    TxeForEachRow(t, [&](LONG, BYTE* d, const BYTE* a, const BYTE* b) {
        for (LONG x = 0; x < t.x1 - t.x0; x += kPiece) {
            const size_t n = (size_t)(t.x1 - t.x0 - x < kPiece ? t.x1 - t.x0 - x : kPiece) * 3;
            if (first) TxeBlendBytes(d + 3 * x, a + 3 * x, row, n, w);
            else TxeBlendBytes(d + 3 * x, row, b + 3 * x, n, w);
        }
    });
}

// The lopsided dip (the timing users know from xfade's fadeblack): with r =
// 1 - progress, source 1 fades out over the first fifth while the colour
// comes in, and source 2 appears over the rest:
//   out = r s1 A + (1 - r)(1 - s2) B + the rest colour,
//   s1 = smoothstep(0.8, 1, r), s2 = smoothstep(0.2, 1, r).
// Two rounded blends (source 1 with the colour, then with source 2) keep
// both ends exact.  A grey dip uses each source's own grey (the mean of its
// channels) as the colour of its part.
struct LateDip {
    unsigned firstShare;    // of source 1 against the colour, 0..256
    unsigned secondShare;   // of source 2 in the result, 0..256
    unsigned secondPure;    // of source 2 against its grey, 0..256
    unsigned firstGrey;     // of source 1 against its grey, 0..256 (grey dip)

    explicit LateDip(float progress) {
        const float r = 1.0f - progress;
        const float s1 = TxeSmoothstep(0.8f, 1.0f, r), s2 = TxeSmoothstep(0.2f, 1.0f, r);
        const float wA = r * s1, wB = progress * (1.0f - s2);
        firstShare = TxeWeight256(wB < 1.0f ? wA / (1.0f - wB) : 0.0f);
        secondShare = TxeWeight256(wB);
        secondPure = TxeWeight256(1.0f - s2);
        firstGrey = TxeWeight256(s1);
    }
};

// The mean of each pixel's channels, rounded, in its three bytes: (sum + 1)
// / 3 as a multiplication (exact for sums up to 765), so the vector levels
// take it.
TXE_INLINE void meanGrey(BYTE* d, const BYTE* s, LONG n) {
    for (LONG i = 0; i < n; ++i)
        d[3 * i] = d[3 * i + 1] = d[3 * i + 2] =
            (BYTE)(((uint32_t)(s[3 * i] + s[3 * i + 1] + s[3 * i + 2] + 1) * 43691u) >> 17);
}
TXE_KERNEL(meanGrey, (BYTE* d, const BYTE* s, LONG n), (d, s, n))

void lateDip(const TxeTile& t, BYTE level) {
    const LateDip w(t.progress);
    BYTE colour[kPiece * 3], first[kPiece * 3];
    for (BYTE& c : colour) c = level;
    // Source 1 with the colour goes to a piece of its own first: the target
    // may be source 2.
    TxeForEachRow(t, [&](LONG, BYTE* d, const BYTE* a, const BYTE* b) {
        for (LONG x = 0; x < t.x1 - t.x0; x += kPiece) {
            const size_t n = (size_t)(t.x1 - t.x0 - x < kPiece ? t.x1 - t.x0 - x : kPiece) * 3;
            TxeBlendBytes(first, colour, a + 3 * x, n, w.firstShare);
            TxeBlendBytes(d + 3 * x, first, b + 3 * x, n, w.secondShare);
        }
    });
}

// (s1 A + (1 - s1) grey A) r + (s2 grey B + (1 - s2) B)(1 - r).
void lateGreyDip(const TxeTile& t) {
    const LateDip w(t.progress);
    const unsigned share = TxeWeight256(t.progress);
    BYTE first[kPiece * 3], second[kPiece * 3];
    TxeForEachRow(t, [&](LONG, BYTE* d, const BYTE* a, const BYTE* b) {
        for (LONG x = 0; x < t.x1 - t.x0; x += kPiece) {
            const LONG m = t.x1 - t.x0 - x < kPiece ? t.x1 - t.x0 - x : kPiece;
            const size_t n = (size_t)m * 3;
            TXE_RUN(meanGrey, (first, a + 3 * x, m));
            TXE_RUN(meanGrey, (second, b + 3 * x, m));
            TxeBlendBytes(first, first, a + 3 * x, n, w.firstGrey);
            TxeBlendBytes(second, second, b + 3 * x, n, w.secondPure);
            TxeBlendBytes(d + 3 * x, first, second, n, share);
        }
    });
}

struct DipParams {
    DipVariant mode;
    DWORD colour;   // COLORREF, red in the low byte
};

constexpr TxeChoiceDef kModes[] = {
    {kBlack, "black", "Dip to black"},
    {kWhite, "white", "Dip to white"},
    {kColour, "colour", "Dip through the colour"},
    {kGrey, "grey", "Dissolve through grey"},
    {kLateBlack, "lateblack", "Dip to black, quickly"},
    {kLateWhite, "latewhite", "Dip to white, quickly"},
    {kLateGrey, "lategrey", "Through grey, quickly"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("mode", "Dip through", "What the first clip fades to before the second appears",
                   TXE_FIELD_PARAM0, kModes, kBlack, TXE_MEMBER(DipParams, mode)),
    {.name = "colour", .title = "Colour", .help = "The colour of the colour dip", .field = TXE_FIELD_PARAM1,
     .kind = TXE_KIND_COLOUR, .bits = 24, .def = (float)0x00FF00, .max = (float)0xFFFFFF,
     .colourOrder = TXE_COLOUR_BGR, .to = TXE_MEMBER(DipParams, colour)},
};

constexpr TxePresetSettings kPresets[] = {
    {.name = "fadeblack", .title = "Fade through black", .set = {{"mode", "lateblack"}}},
    {.name = "fadewhite", .title = "Fade through white", .set = {{"mode", "latewhite"}}},
    {.name = "fadegrays", .title = "Fade through grey", .set = {{"mode", "lategrey"}}},
    {.name = "dipblack", .title = "Dip to black", .set = {{"mode", "black"}}},
    {.name = "dipwhite", .title = "Dip to white", .set = {{"mode", "white"}}},
    {.name = "dipred", .title = "Dip to red", .set = {{"mode", "colour"}, {"colour", (double)RGB(255, 0, 0)}}},
};

constexpr auto kTable = TxeTableOf<DipParams>(kParams, kPresets);

void renderTile(const TxeTile& t, const DipParams& p) {
    switch (p.mode) {
    case kLateBlack: return lateDip(t, 0);
    case kLateWhite: return lateDip(t, 255);
    case kLateGrey: return lateGreyDip(t);
    case kWhite: return dipThroughColour(t, RGB(255, 255, 255));
    case kColour: return dipThroughColour(t, (COLORREF)p.colour);
    case kGrey: return dipThroughGrey(t);
    default: return dipThroughColour(t, RGB(0, 0, 0));
    }
}

}  // namespace

TXE_MODULE(kDip, kTable, renderTile)
