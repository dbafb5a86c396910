// The decode every shipped module's render entry runs (TxeDecodeParams): a
// block's fields into the module's record through its table, each rule of a
// row once, and presets turned into fields by the compiler.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>
#include "txe_params.h"

namespace {

enum Mode : DWORD { kPlain = 0, kFancy = 2, kOther = 5 };   // not contiguous

// The decode target. No table fills all of it: colour and zoom are written through kColourRows,
// the other members through kRows.
struct Record {
    Mode mode;
    DWORD count;
    DWORD fade;
    float hold;
    DWORD colour;
    DWORD zoom;
    TxeSoftEdge soft;
    float centreX, centreY;
};

constexpr TxeChoiceDef kModes[] = {{kPlain, "plain", "Plain"}, {kFancy, "fancy", "Fancy"}, {kOther, "other", "Other"}};

// A row that names no outside rule falls back to its default when the stored value is out of
// range, as count and hold do; fade clamps instead.
constexpr TxeParamDef kRows[] = {
    TxeChoiceParam("mode", "Mode", "h", TXE_FIELD_PARAM0, kModes, kFancy, TXE_MEMBER(Record, mode)),
    // dwParam1: bits 0-7 a count, 8-15 a clamped fade, 16-23 thousandths;
    // dwParam2: the softness.  The colour and the zoom share fields in turn
    // below, in tables of their own.
    {.name = "count", .title = "Count", .help = "h", .field = TXE_FIELD_PARAM1, .kind = TXE_KIND_INTEGER,
     .bits = 8, .def = 10, .min = 1, .max = 50, .to = TXE_MEMBER(Record, count)},
    {.name = "fade", .title = "Fade", .help = "h", .field = TXE_FIELD_PARAM1, .kind = TXE_KIND_FRACTION,
     .firstBit = 8, .bits = 8, .max = 0.5f, .step = 1.0f / 256, .outside = kTxeOutsideClamp,
     .to = TXE_MEMBER(Record, fade)},
    {.name = "hold", .title = "Hold", .help = "h", .field = TXE_FIELD_PARAM1, .kind = TXE_KIND_FRACTION,
     .firstBit = 16, .bits = 8, .def = 0.1f, .max = 0.2f, .step = 0.001f, .to = TXE_MEMBER(Record, hold)},
    TxeSoftParam("h", TXE_MEMBER(Record, soft)),
    TXE_CENTRE_PARAMS(Record),
};
// The colour takes bits 0-23 and its marker is bit 24, just above them, so the marker never
// becomes part of the value. The casts to float lose nothing, since a float holds every 24-bit
// integer exactly.
constexpr TxeParamDef kColourRows[] = {
    {.name = "colour", .title = "Colour", .help = "h", .field = TXE_FIELD_PARAM1, .kind = TXE_KIND_COLOUR,
     .bits = 24, .def = (float)0x123456, .max = (float)0xFFFFFF, .setBits = 0x01000000u,
     .to = TXE_MEMBER(Record, colour)},
    {.name = "zoom", .title = "Zoom", .help = "h", .field = TXE_FIELD_PARAM2, .kind = TXE_KIND_INTEGER,
     .def = 400, .max = 1000, .outside = kTxeOutsideClamp, .zeroSentinel = true, .zeroIs = 400,
     .to = TXE_MEMBER(Record, zoom)},
};

Record decode(const TxeParamDef* rows, WORD n, DWORD p0, DWORD p1, DWORD p2, float f1 = 0.5f, float f2 = 0.5f) {
    VXAPPLYPARAM b{};
    b.dwParam0 = p0;
    b.dwParam1 = p1;
    b.dwParam2 = p2;
    b.fParam1 = f1;
    b.fParam2 = f2;
    Record r;
    // Filled with a pattern first, so a member the decode fails to write shows up as a wrong value
    // and not as a believable zero.
    memset(&r, 0xCC, sizeof r);
    TxeDecodeParams(TxeParamsDef{rows, n, nullptr, 0}, b, &r);
    return r;
}
Record decode(DWORD p0, DWORD p1, DWORD p2, float f1 = 0.5f, float f2 = 0.5f) {
    return decode(kRows, (WORD)(sizeof kRows / sizeof kRows[0]), p0, p1, p2, f1, f2);
}

TEST(ParamsDecode, ChoicesAreTheEnumsValuesAndAnyOtherTheDefault) {
    // 1 and 3 lie in the gaps between the enum's values and 6 just past the last, so a plain range
    // check in the decode would fail here.
    const struct { DWORD stored; Mode want; } cases[] = {
        {0, kPlain}, {2, kFancy}, {5, kOther}, {1, kFancy}, {3, kFancy}, {6, kFancy}, {0xFFFFFFFF, kFancy}};
    for (const auto& c : cases) EXPECT_EQ(c.want, decode(c.stored, 0, 0).mode) << c.stored;
}

TEST(ParamsDecode, BitRangesReadAsTheirRowSays) {
    // count 0 and 51 are outside 1 .. 50: the default; fade above 0.5 (128
    // steps) is clamped; hold in thousandths, above 0.2 the default.
    const struct { DWORD p1; DWORD count, fade; float hold; } cases[] = {
        {0x00000001, 1, 0, 0.0f},      {0x00000032, 50, 0, 0.0f},        {0x00000000, 10, 0, 0.0f},
        {0x00000033, 10, 0, 0.0f},     {0x00008005, 5, 128, 0.0f},       {0x0000FF05, 5, 128, 0.0f},
        {0x00C80005, 5, 0, 0.2f},      {0x00C90005, 5, 0, 0.1f},         {0x00A70005, 5, 0, 167 / 1000.0f},
    };
    for (const auto& c : cases) {
        // For 0x00A70005 the low byte gives count 5, the next gives fade 0, and 0xA7 is 167, so
        // hold is 0.167. Fade stays a number of steps, while hold becomes a float.
        const Record r = decode(0, c.p1, 0);
        EXPECT_EQ(c.count, r.count) << std::hex << c.p1;
        EXPECT_EQ(c.fade, r.fade) << std::hex << c.p1;
        // Compared without tolerance: multiplying by 0.001f in place of dividing by 1000 could
        // differ in the last bit and fail.
        EXPECT_EQ(c.hold, r.hold) << std::hex << c.p1;   // exactly the renderer's old division
    }
}

TEST(ParamsDecode, SoftEdgesStayAsStoredAndPositionsClamp) {
    // The top bit marks a fraction in ten-thousandths, so 0x1388, which is 5000, means one half.
    // The decode must keep that bit, because it alone tells a fraction from a pixel count.
    EXPECT_EQ(0x80001388u, decode(0, 0, 0x80001388u).soft.stored);
    EXPECT_EQ(400u, decode(0, 0, 400).soft.stored);   // pixels, as older instances store them
    // NaN compares false with both limits, so it needs a rule of its own: it gives the default
    // 0.5, not an end of the range.
    const struct { float in, want; } cases[] = {{0.25f, 0.25f}, {-3.0f, 0.0f}, {7.0f, 1.0f}, {NAN, 0.5f}};
    for (const auto& c : cases) {
        const Record r = decode(0, 0, 0, c.in, c.in);
        EXPECT_EQ(c.want, r.centreX) << c.in;
        EXPECT_EQ(c.want, r.centreY) << c.in;
    }
}

TEST(ParamsDecode, MarkersAndSentinels) {
    const WORD n = (WORD)(sizeof kColourRows / sizeof kColourRows[0]);
    EXPECT_EQ(0x00FF8040u, decode(kColourRows, n, 0, 0x01FF8040u, 0).colour);
    EXPECT_EQ(0x123456u, decode(kColourRows, n, 0, 0x00FF8040u, 0).colour) << "no marker: the default";
    // 0 lies inside the zoom's range, so clamping alone would leave it 0; the sentinel rule has to
    // act on it.
    EXPECT_EQ(400u, decode(kColourRows, n, 0, 0, 0).zoom) << "0 stands for 400";
    EXPECT_EQ(250u, decode(kColourRows, n, 0, 0, 250).zoom);
    EXPECT_EQ(1000u, decode(kColourRows, n, 0, 0, 5000).zoom);
}

// Presets by name and value, made into fields by the compiler.
constexpr TxePresetSettings kPresets[] = {
    {.name = "a", .title = "A", .set = {{"mode", "other"}, {"count", 7}, {"fade", 0.25}, {"soft", 0.05}, {"centrex", 0.25}}},
    {.name = "b", .title = "B", .set = {{"soft", kTxeCleared}, {"hold", 0.167}}},
};
// Built as a constant, so the assertions below check the preset conversion at compile time, before
// any test runs.
constexpr auto kTable = TxeTableOf<Record>(kRows, kPresets);
// The mask names the fields a preset sets. Count and fade share dwParam1, and centrey is not
// named, so fParam2 is left out.
static_assert(kTable.presets[0].fields == (TXE_PRESET_PARAM0 | TXE_PRESET_PARAM1 | TXE_PRESET_PARAM2 | TXE_PRESET_FPARAM1));
static_assert(kTable.presets[0].dwParam0 == kOther);
// 0.25 in steps of 1/256 is 64, placed at bit 8 above the count of 7. Hold is not named and its
// bits stay 0, so it decodes to 0 and not to its default of 0.1.
static_assert(kTable.presets[0].dwParam1 == (7u | (64u << 8)));
static_assert(kTable.presets[0].dwParam2 == (kTxeSoftFraction | 500u));
static_assert(kTable.presets[0].fParam1 == 0.25f);
static_assert(kTable.presets[1].fields == (TXE_PRESET_PARAM1 | TXE_PRESET_PARAM2));
// A cleared softness still counts as set: dwParam2 is in the mask with the value 0, so the preset
// overwrites an earlier softness. Count is not named here, and its 0 bits decode to the default
// 10, being below the minimum of 1.
static_assert(kTable.presets[1].dwParam1 == (167u << 16) && kTable.presets[1].dwParam2 == 0);

TEST(ParamsDecode, APresetsFieldsDecodeToItsSettings) {
    const TxePresetDef& a = kTable.presets[0];
    // Takes the compiler's fields back through the run-time decode, so the two directions must
    // agree. The last argument stands in for fParam2, which this preset does not set.
    const Record r = decode(a.dwParam0, a.dwParam1, a.dwParam2, a.fParam1, 0.5f);
    EXPECT_EQ(kOther, r.mode);
    EXPECT_EQ(7u, r.count);
    EXPECT_EQ(64u, r.fade);
    EXPECT_EQ(0.25f, r.centreX);
    // 0x1F4 is 500 ten-thousandths, the 0.05 of the preset, with the fraction bit on top.
    EXPECT_EQ(0x800001F4u, r.soft.stored);
}

}  // namespace
