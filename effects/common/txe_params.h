// A shipped module's parameter table: one row per parameter, bound to the
// member of the module's parameter record it fills, and its presets by
// parameter name and value.  The table lives beside the renderer it
// describes; from it the module answers TxEffectParams (the description,
// TXEPARAMS of zfctxmodule.h, through TxeAnswerParams) and its render entry
// decodes every block's fields into the record (TxeDecodeParams), so the
// renderer reads the record and never a raw field (TXE_MODULE of
// txe_module.h; see wipe.cpp for the pattern).
#pragma once
#include <windows.h>
#include "zfctxmodule.h"
#include <stddef.h>
#include "txe_edge.h"

struct TxeChoiceDef {
    DWORD value;         // the module's own enum value (the stored bits)
    const char* name;    // at most 19 characters, lower case
    const char* title;   // at most 39
};

// The soft edge a module reads from dwParam2: kept as stored, since its
// length in pixels depends on what the module measures it against (the
// diagonal, the travel, half the frame).  See TxeSoftPixels (txe_edge.h).
struct TxeSoftEdge {
    DWORD stored;
    DWORD pixels(double reference) const { return TxeSoftPixels(stored, reference); }
    template <typename Tile>
    DWORD pixels(const Tile& t) const { return TxeSoftPixels(stored, t); }   // of the frame's diagonal
    bool smooth() const { return TxeSoftSmooth(stored); }
};

// What the member of the module's parameter record that a row fills holds.
enum TxeMemberType : BYTE {
    kTxeMemberNone = 0,   // the row fills nothing (read with another row)
    kTxeMemberBits,       // DWORD or a DWORD enum: the stored bits, checked
    kTxeMemberValue,      // float: the value in the row's unit, checked
    kTxeMemberSoft,       // TxeSoftEdge: the whole field as stored
};
template <typename T> constexpr TxeMemberType TxeMemberTypeOf() {
    if constexpr (__is_same(T, float)) return kTxeMemberValue;
    else if constexpr (__is_same(T, TxeSoftEdge)) return kTxeMemberSoft;
    else {
        static_assert(sizeof(T) == sizeof(DWORD), "a parameter member is a DWORD, a DWORD enum, a float or a TxeSoftEdge");
        return kTxeMemberBits;
    }
}

// Where a row's value goes: TXE_MEMBER(IrisParams, hold).
struct TxeMember {
    WORD offset;
    TxeMemberType type;
};
#define TXE_MEMBER(Record, member) \
    TxeMember { (WORD)offsetof(Record, member), TxeMemberTypeOf<decltype(Record::member)>() }

// What a stored value outside the range reads as.
enum TxeOutsideRule : BYTE {
    kTxeOutsideDefault = 0,   // the default (a choice: any value that is not one)
    kTxeOutsideClamp = 1,     // the nearer end of the range (a float: NaN the default)
};

// One parameter: what the description says of it, and the member of the
// record it fills.  Written with designated initialisers in this order:
//   {.name = "hold", .title = "Hold", .help = "...", .field = TXE_FIELD_PARAM1,
//    .kind = TXE_KIND_FRACTION, .unit = TXE_UNIT_DURATION, .max = 0.499f,
//    .step = 0.001f, .to = TXE_MEMBER(IrisParams, hold)}
// A stored value in fMin .. fMax (in steps), or one of the choices, is read
// as it is; any other as `outside` says, stored 0 as `zeroIs` when
// `zeroSentinel` (a new instance's 0 standing for a value of the range),
// and a field without the row's dwSetBits as the default (a colour not set).
struct TxeParamDef {
    const char* name = nullptr;    // at most 15, lower case
    const char* title = nullptr;   // at most 31
    const char* help = nullptr;    // at most 95, one line
    BYTE field = 0;                // TXE_FIELD_*
    BYTE kind = 0;                 // TXE_KIND_*
    BYTE unit = TXE_UNIT_NONE;     // TXE_UNIT_*
    BYTE firstBit = 0, bits = 32;  // DWORD fields; float fields 0, 0
    const TxeChoiceDef* choices = nullptr;
    WORD nChoices = 0;
    float def = 0.0f, min = 0.0f, max = 0.0f, step = 1.0f;
    DWORD setBits = 0;
    BYTE colourOrder = 0;
    TxeOutsideRule outside = kTxeOutsideDefault;
    bool zeroSentinel = false;
    float zeroIs = 0.0f;
    TxeMember to = {0, kTxeMemberNone};
};

// A preset's setting of one parameter: by name, to a choice by its name or
// to a value in the parameter's unit, or its field cleared to 0, marker bits
// too (kTxeCleared: a new instance's hard edge, a colour left unset).
struct TxeClearedTag {};
inline constexpr TxeClearedTag kTxeCleared{};
struct TxeSetting {
    const char* param = nullptr;
    const char* choice = nullptr;
    double value = 0.0;
    bool cleared = false;
    constexpr TxeSetting() = default;
    constexpr TxeSetting(const char* p, const char* c) : param(p), choice(c) {}
    constexpr TxeSetting(const char* p, double v) : param(p), value(v) {}
    constexpr TxeSetting(const char* p, int v) : param(p), value(v) {}
    constexpr TxeSetting(const char* p, TxeClearedTag) : param(p), cleared(true) {}
};

// A preset as the module writes it; the fields it names are set (bits of
// such a field that no setting names are 0), the others left as they are:
//   {.name = "circleopen", .title = "Circle open",
//    .set = {{"shape", "circleopen"}, {"soft", 0.5}, {"profile", "smooth"}}}
constexpr int kTxeMostSettings = 8;
struct TxePresetSettings {
    const char* name = nullptr;    // at most 23, lower case
    const char* title = nullptr;   // at most 39
    TxeSetting set[kTxeMostSettings] = {};
};

// A preset as the description carries it.
struct TxePresetDef {
    const char* name;
    const char* title;
    DWORD fields;        // TXE_PRESET_*
    DWORD dwParam0, dwParam1, dwParam2;   // the instance fields, named as every record names them
    float fParam1, fParam2;
};

struct TxeParamsDef {
    const TxeParamDef* params;
    WORD nParams;
    const TxePresetDef* presets;
    WORD nPresets;
};

// The stored steps of one unit of a DWORD row (1 for counts, 1000 for
// thousandths, 10000 for a softness), so that values convert exactly.
constexpr double TxeStepsPerUnit(const TxeParamDef& p) {
    return p.step >= 1.0f ? 1.0 / p.step : (double)(DWORD)(1.0 / p.step + 0.5);
}
constexpr DWORD TxeBitsOf(const TxeParamDef& p, double value) {
    return (DWORD)(value * TxeStepsPerUnit(p) + 0.5);
}
constexpr DWORD TxeRowMask(const TxeParamDef& p) { return p.bits >= 32 ? 0xFFFFFFFFu : (1u << p.bits) - 1u; }

constexpr bool TxeSameText(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// A preset's settings turned into the fields they set: null, or what is wrong with
// it (an unknown parameter or choice, a value outside the range).
constexpr const char* TxePresetInto(const TxeParamDef* params, size_t n, const TxePresetSettings& preset,
                                    TxePresetDef& out) {
    out = TxePresetDef{preset.name, preset.title, 0, 0, 0, 0, 0.0f, 0.0f};
    for (const TxeSetting& s : preset.set) {
        if (!s.param) break;
        const TxeParamDef* row = nullptr;
        for (size_t i = 0; i < n; ++i)
            if (TxeSameText(params[i].name, s.param)) row = &params[i];
        if (!row) return "a preset names a parameter the table does not have";
        const BYTE f = row->field;
        if (f == TXE_FIELD_OPTION) return "presets set instance fields only";
        out.fields |= 1u << f;
        if (f == TXE_FIELD_FPARAM1 || f == TXE_FIELD_FPARAM2) {
            if (s.choice || s.cleared) return "a position is set by a value";
            if (s.value < row->min || s.value > row->max) return "a preset value is outside the range";
            (f == TXE_FIELD_FPARAM1 ? out.fParam1 : out.fParam2) = (float)s.value;
            continue;
        }
        DWORD& field = f == TXE_FIELD_PARAM0 ? out.dwParam0 : f == TXE_FIELD_PARAM1 ? out.dwParam1 : out.dwParam2;
        if (s.cleared) {
            field = 0;
            continue;
        }
        DWORD bits = 0;
        if (s.choice) {
            bool found = false;
            for (WORD k = 0; k < row->nChoices; ++k)
                if (TxeSameText(row->choices[k].name, s.choice)) bits = row->choices[k].value, found = true;
            if (!found) return "a preset names a choice the parameter does not have";
        } else {
            if (row->kind == TXE_KIND_CHOICE || row->kind == TXE_KIND_FLAGS) return "a choice is set by its name";
            if (s.value < row->min || s.value > row->max) return "a preset value is outside the range";
            bits = TxeBitsOf(*row, s.value);
        }
        const DWORD m = TxeRowMask(*row) << row->firstBit;
        field = (field & ~m) | ((bits << row->firstBit) & m) | row->setBits;
    }
    return nullptr;
}

// The same, evaluated by the compiler: a fault stops the build (a throw is
// not a constant expression).
template <size_t P>
constexpr TxePresetDef TxePresetFrom(const TxeParamDef (&params)[P], const TxePresetSettings& preset) {
    TxePresetDef out{};
    if (const char* fault = TxePresetInto(params, P, preset, out)) throw fault;
    return out;
}

// A module's whole table: its rows, its presets as the description carries
// them, and the record its renderer takes.
template <typename R, size_t P, size_t S>
struct TxeTable {
    using Record = R;
    const TxeParamDef* params;
    TxePresetDef presets[S];
    constexpr TxeParamsDef def() const { return {params, (WORD)P, presets, (WORD)S}; }
};
template <typename R, size_t P, size_t S>
constexpr TxeTable<R, P, S> TxeTableOf(const TxeParamDef (&params)[P], const TxePresetSettings (&presets)[S]) {
    TxeTable<R, P, S> t{params, {}};
    for (size_t i = 0; i < S; ++i) t.presets[i] = TxePresetFrom(params, presets[i]);
    return t;
}

// The record of an instance's fields, through the rows: every bound member
// set, values outside their range read as the row says.
void TxeDecodeParams(const TxeParamsDef& def, const VXAPPLYPARAM& block, void* record);

// The size of the description; when cb is at least that, the description
// written to buffer.
int TxeAnswerParams(void* buffer, int cb, const TxeParamsDef& def);

// The tables are constexpr: a module runs no static constructors (it has no
// runtime start-up code), so anything not constant-initialised stays zero.

// Shorthands for the common kinds of parameter, each bound to its member.

// A choice among the module's own enum values, the first to the last; any
// other stored value reads as the default.
template <size_t N>
constexpr TxeParamDef TxeChoiceParam(const char* name, const char* title, const char* help, BYTE field,
                                     const TxeChoiceDef (&choices)[N], DWORD def, TxeMember to) {
    return {.name = name, .title = title, .help = help, .field = field, .kind = TXE_KIND_CHOICE,
            .choices = choices, .nChoices = (WORD)N, .def = (float)def, .min = (float)choices[0].value,
            .max = (float)choices[N - 1].value, .to = to};
}

// A count or size in a whole DWORD field; values outside min .. max read as
// the default.
constexpr TxeParamDef TxeIntParam(const char* name, const char* title, const char* help, BYTE field,
                                  BYTE unit, float def, float min, float max, TxeMember to,
                                  TxeOutsideRule outside = kTxeOutsideDefault) {
    return {.name = name, .title = title, .help = help, .field = field, .kind = TXE_KIND_INTEGER, .unit = unit,
            .def = def, .min = min, .max = max, .outside = outside, .to = to};
}

// A centre coordinate in fParam1 or fParam2; values outside 0..1 read as
// the nearer edge, NaN as the middle.
constexpr TxeParamDef TxePositionParam(const char* name, const char* title, const char* help, BYTE field,
                                       TxeMember to) {
    return {.name = name, .title = title, .help = help, .field = field, .kind = TXE_KIND_FRACTION,
            .unit = TXE_UNIT_POSITION, .bits = 0, .def = 0.5f, .min = 0.0f, .max = 1.0f,
            .outside = kTxeOutsideClamp, .to = to};
}

// Soft edge width in dwParam2 as a fraction of the frame's diagonal (see
// TxeSoftPixels in txe_edge.h); values stored without the marker bit are
// pixels, as instances made before the fraction kept them.
constexpr float kTxeSoftStep = 1.0f / 10000.0f;
constexpr TxeParamDef TxeSoftParam(const char* help, TxeMember to, BYTE unit = TXE_UNIT_DIAGONAL) {
    return {.name = "soft", .title = "Softness", .help = help, .field = TXE_FIELD_PARAM2,
            .kind = TXE_KIND_FRACTION, .unit = unit, .bits = 16, .max = 1.0f, .step = kTxeSoftStep,
            .setBits = kTxeSoftFraction, .to = to};
}

// The same as a share of the edge's travel (where a module measures it so).
constexpr TxeParamDef TxeTravelSoftParam(const char* help, TxeMember to) {
    return TxeSoftParam(help, to, TXE_UNIT_TRAVEL);
}

// Bit 30 of a relative softness: a smoothstep across the edge (read with
// the softness, through TxeSoftEdge).
inline constexpr TxeChoiceDef kTxeProfiles[2] = {
    {0, "linear", "Straight ramp"},
    {1, "smooth", "Smoothstep"},
};
constexpr TxeParamDef TxeProfileParam() {
    return {.name = "profile", .title = "Edge profile", .help = "How the weight runs across a soft edge",
            .field = TXE_FIELD_PARAM2, .kind = TXE_KIND_CHOICE, .firstBit = 30, .bits = 1,
            .choices = kTxeProfiles, .nChoices = 2, .max = 1.0f, .setBits = kTxeSoftFraction};
}

// The four ways an edge travels, as the wipe, the slices and the wind name
// them, with the values of the module's own enum kLeftToRight, kRightToLeft,
// kTopToBottom and kBottomToTop.
#define TXE_EDGE_DIRECTION_CHOICES                                              \
    {kLeftToRight, "right", "Left to right"}, {kRightToLeft, "left", "Right to left"}, \
    {kTopToBottom, "down", "Top to bottom"}, {kBottomToTop, "up", "Bottom to top"}

// The centre of a shape, a clock or a zoom in fParam1 and fParam2, read
// into the record's members centreX and centreY.
#define TXE_CENTRE_PARAMS(Record)                                                                    \
    TxePositionParam("centrex", "Centre across", "From the left edge (0) to the right (1)",         \
                     TXE_FIELD_FPARAM1, TXE_MEMBER(Record, centreX)),                                \
    TxePositionParam("centrey", "Centre down", "From the top edge (0) to the bottom (1)",           \
                     TXE_FIELD_FPARAM2, TXE_MEMBER(Record, centreY))
