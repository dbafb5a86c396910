// The parameter description of a shipped module (TXEPARAMS of
// zfctxmodule.h), written from constant tables: each module lists its
// parameters, their named values and its presets in <module>_params.cpp and
// exports TxEffectParams through TxeAnswerParams.
#pragma once
#include <windows.h>
#include "zfctxmodule.h"
#include "txe_edge.h"

struct TxeChoiceDef {
    DWORD value;
    const char* name;    // at most 19 characters, lower case
    const char* title;   // at most 39
};

struct TxeParamDef {
    const char* name;    // at most 15, lower case
    const char* title;   // at most 31
    const char* help;    // at most 95, one line
    BYTE field;          // TXE_FIELD_*
    BYTE kind;           // TXE_KIND_*
    BYTE unit;           // TXE_UNIT_*
    BYTE firstBit, bits; // DWORD fields; 0, 0 for float fields
    const TxeChoiceDef* choices;
    WORD nChoices;
    float def, min, max, step;
    DWORD setBits;
    BYTE colourOrder;
};

struct TxePresetDef {
    const char* name;    // at most 23, lower case
    const char* title;   // at most 39
    DWORD fields;        // TXE_PRESET_*
    DWORD param0, param1, param2;
    float fParam1, fParam2;
};

struct TxeParamsDef {
    const TxeParamDef* params;
    WORD nParams;
    const TxePresetDef* presets;
    WORD nPresets;
};

// The tables' counts taken from the arrays themselves.
template <size_t P, size_t S>
constexpr TxeParamsDef TxeParamsOf(const TxeParamDef (&params)[P], const TxePresetDef (&presets)[S]) {
    return {params, (WORD)P, presets, (WORD)S};
}

// The size of the description; when cb is at least that, the description
// written to buffer.
int TxeAnswerParams(void* buffer, int cb, const TxeParamsDef& def);

// The tables are constexpr: a module runs no static constructors (it has no
// runtime start-up code), so anything not constant-initialised stays zero.

// Shorthands for the common kinds of parameter.
template <size_t N>
constexpr TxeParamDef TxeChoiceParam(const char* name, const char* title, const char* help, BYTE field,
                                     const TxeChoiceDef (&choices)[N], DWORD def) {
    return {name, title, help, field, TXE_KIND_CHOICE, TXE_UNIT_NONE, 0, 32, choices, (WORD)N,
            (float)def, (float)choices[0].value, (float)choices[N - 1].value, 1.0f, 0, 0};
}

constexpr TxeParamDef TxeIntParam(const char* name, const char* title, const char* help, BYTE field,
                                  BYTE unit, float def, float min, float max) {
    return {name, title, help, field, TXE_KIND_INTEGER, unit, 0, 32, nullptr, 0, def, min, max, 1.0f, 0, 0};
}

// A centre coordinate in fParam1 or fParam2.
constexpr TxeParamDef TxePositionParam(const char* name, const char* title, const char* help, BYTE field) {
    return {name, title, help, field, TXE_KIND_FRACTION, TXE_UNIT_POSITION, 0, 0, nullptr, 0, 0.5f, 0.0f, 1.0f, 1.0f, 0, 0};
}

// Soft edge width in dwParam2 as a fraction of the frame's diagonal (see
// TxeSoftPixels in txe_edge.h); values stored without the marker bit are
// pixels, as instances made before the fraction kept them.
constexpr float kTxeSoftStep = 1.0f / 10000.0f;
constexpr TxeParamDef TxeSoftParam(const char* help) {
    return {"soft", "Softness", help, TXE_FIELD_PARAM2, TXE_KIND_FRACTION, TXE_UNIT_DIAGONAL, 0, 16,
            nullptr, 0, 0.0f, 0.0f, 1.0f, kTxeSoftStep, kTxeSoftFraction, 0};
}

// The same as a share of the edge's travel (where a module measures it so).
constexpr TxeParamDef TxeTravelSoftParam(const char* help) {
    return {"soft", "Softness", help, TXE_FIELD_PARAM2, TXE_KIND_FRACTION, TXE_UNIT_TRAVEL, 0, 16,
            nullptr, 0, 0.0f, 0.0f, 1.0f, kTxeSoftStep, kTxeSoftFraction, 0};
}

// Bit 30 of a relative softness: a smoothstep across the edge.
inline constexpr TxeChoiceDef kTxeProfiles[2] = {
    {0, "linear", "Straight ramp"},
    {1, "smooth", "Smoothstep"},
};
constexpr TxeParamDef TxeProfileParam() {
    return {"profile", "Edge profile", "How the weight runs across a soft edge", TXE_FIELD_PARAM2, TXE_KIND_CHOICE,
            TXE_UNIT_NONE, 30, 1, kTxeProfiles, 2, 0.0f, 0.0f, 1.0f, 1.0f, kTxeSoftFraction, 0};
}

// dwParam2 holding a softness of `fraction` of the frame's diagonal (or the
// travel), with the smoothstep profile when `smooth`.
constexpr DWORD TxeSoftValue(double fraction, bool smooth = false) {
    return kTxeSoftFraction | (smooth ? kTxeSoftSmooth : 0) | (DWORD)(fraction * 10000.0 + 0.5);
}

// A preset that sets dwParam0 only.
constexpr TxePresetDef TxeVariantPreset(const char* name, const char* title, DWORD param0) {
    return {name, title, TXE_PRESET_PARAM0, param0, 0, 0, 0.0f, 0.0f};
}

// A preset that sets dwParam0 and the softness (dwParam2).
constexpr TxePresetDef TxeEdgePreset(const char* name, const char* title, DWORD param0, DWORD soft = 0) {
    return {name, title, TXE_PRESET_PARAM0 | TXE_PRESET_PARAM2, param0, 0, soft, 0.0f, 0.0f};
}

// The four ways an edge travels (dwParam0 0..3 of the wipe, the slices, the
// wind) and the four ways a slide moves (push, cover, reveal).
inline constexpr TxeChoiceDef kTxeEdgeDirections[4] = {
    {0, "right", "Left to right"},
    {1, "left", "Right to left"},
    {2, "down", "Top to bottom"},
    {3, "up", "Bottom to top"},
};
inline constexpr TxeChoiceDef kTxeSlideDirections[4] = {
    {0, "left", "To the left"},
    {1, "right", "To the right"},
    {2, "up", "Up"},
    {3, "down", "Down"},
};

// The centre of a shape, a clock or a zoom in fParam1 and fParam2.
#define TXE_CENTRE_PARAMS                                                                            \
    TxePositionParam("centrex", "Centre across", "From the left edge (0) to the right (1)",         \
                     TXE_FIELD_FPARAM1),                                                             \
    TxePositionParam("centrey", "Centre down", "From the top edge (0) to the bottom (1)", TXE_FIELD_FPARAM2)

// The whole description of push, cover and reveal: the direction, and the
// four presets `<prefix>left` .. `<prefix>down` titled "<Title> to the left"
// .. "<Title> downwards".
#define TXE_SLIDE_PARAMS(prefix, Title)                                                        \
    namespace {                                                                                \
    constexpr TxeParamDef kParams[] = {                                                        \
        TxeChoiceParam("direction", "Direction", "The way the moving picture travels",         \
                       TXE_FIELD_PARAM0, kTxeSlideDirections, 0),                              \
    };                                                                                         \
    constexpr TxePresetDef kPresets[] = {                                                      \
        TxeVariantPreset(prefix "left", Title " to the left", 0),                              \
        TxeVariantPreset(prefix "right", Title " to the right", 1),                            \
        TxeVariantPreset(prefix "up", Title " upwards", 2),                                    \
        TxeVariantPreset(prefix "down", Title " downwards", 3),                                \
    };                                                                                         \
    constexpr TxeParamsDef kDef = TxeParamsOf(kParams, kPresets);                              \
    }                                                                                          \
    TXE_PARAMS_ENTRY_FOR(kDef)

// The module's entry, for its <module>_params.cpp.
#define TXE_PARAMS_ENTRY_FOR(def)                                              \
    extern "C" int __cdecl TxEffectParams(void* pBuffer, int cbBuffer) {      \
        return TxeAnswerParams(pBuffer, cbBuffer, def);                        \
    }
