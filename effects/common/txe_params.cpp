/*
 * Turns a module's constant parameter table into two things: a self-contained binary description
 * of its parameters, choices and presets, and a filled parameter record for the renderer. The
 * description is one flat block, sized first and then written in a single pass. Decoding walks the
 * same rows, pulls each value out of the block's raw fields, checks it against the row's range or
 * choices and stores it at the row's offset in the record. Both directions share the row's step
 * and bit layout, so they have to agree on them.
 */
#include "txe_params.h"
#include "txe_module.h"

// The descriptor and the description travel byte for byte into the cache:
// the rest of the field is zeroed.
void TxePutText(char* field, size_t width, const char* text) {
    size_t i = 0;
    // Stopping at width - 1 keeps the last byte for the terminator: "wipe" in a 4-byte field
    // becomes "wip". A null text leaves the field all zeros.
    if (text)
        for (; i + 1 < width && text[i]; ++i) field[i] = text[i];
    for (; i < width; ++i) field[i] = 0;
}

namespace {

void putParam(TXEPARAM& out, const TxeParamDef& p, WORD firstChoice) {
    TxePutText(out.szName, sizeof out.szName, p.name);
    TxePutText(out.szTitle, sizeof out.szTitle, p.title);
    TxePutText(out.szHelp, sizeof out.szHelp, p.help);
    out.nField = p.field;
    out.nKind = p.kind;
    out.nUnit = p.unit;
    out.nFirstBit = p.firstBit;
    out.nBits = p.bits;
    out.nColourOrder = p.colourOrder;
    out.nFirstChoice = p.nChoices ? firstChoice : 0;
    out.nChoices = p.nChoices;
    out.dwSetBits = p.setBits;
    out.fDefault = p.def;
    out.fMin = p.min;
    out.fMax = p.max;
    out.fStep = p.step;
}

void putPreset(TXEPRESET& out, const TxePresetDef& s) {
    TxePutText(out.szName, sizeof out.szName, s.name);
    TxePutText(out.szTitle, sizeof out.szTitle, s.title);
    out.dwFields = s.fields;
    TxeCopyInstanceFields(out, s);
}

}  // namespace

int TxeAnswerParams(void* buffer, int cb, const TxeParamsDef& def) {
    WORD nChoices = 0;
    for (WORD i = 0; i < def.nParams; ++i) nChoices += def.params[i].nChoices;
    const DWORD size = sizeof(TXEPARAMS) + def.nParams * sizeof(TXEPARAM) + nChoices * sizeof(TXECHOICE) +
                       def.nPresets * sizeof(TXEPRESET);
    // Nothing is written on this path, so a call with a null buffer is a way to ask for the size.
    if (!buffer || cb < (int)size) return (int)size;
    BYTE* b = static_cast<BYTE*>(buffer);
    for (DWORD i = 0; i < size; ++i) b[i] = 0;   // no runtime library in a module
    TXEPARAMS* h = reinterpret_cast<TXEPARAMS*>(b);
    h->cbSize = size;
    h->wVersion = TXE_PARAMS_VERSION;
    h->cbHeader = sizeof(TXEPARAMS);
    h->cbParam = sizeof(TXEPARAM);
    h->cbChoice = sizeof(TXECHOICE);
    h->cbPreset = sizeof(TXEPRESET);
    h->nParams = def.nParams;
    h->nChoices = nChoices;
    h->nPresets = def.nPresets;
    TXEPARAM* params = reinterpret_cast<TXEPARAM*>(h + 1);
    TXECHOICE* choices = reinterpret_cast<TXECHOICE*>(params + def.nParams);
    TXEPRESET* presets = reinterpret_cast<TXEPRESET*>(choices + nChoices);
    WORD c = 0;
    for (WORD i = 0; i < def.nParams; ++i) {
        const TxeParamDef& p = def.params[i];
        // c is still the index of this row's first choice here; the loop below then moves it past
        // them.
        putParam(params[i], p, c);
        for (WORD k = 0; k < p.nChoices; ++k, ++c) {
            choices[c].dwValue = p.choices[k].value;
            TxePutText(choices[c].szName, sizeof choices[c].szName, p.choices[k].name);
            TxePutText(choices[c].szTitle, sizeof choices[c].szTitle, p.choices[k].title);
        }
    }
    for (WORD i = 0; i < def.nPresets; ++i) putPreset(presets[i], def.presets[i]);
    return (int)size;
}

namespace {

bool isChoice(const TxeParamDef& p, DWORD bits) {
    for (WORD k = 0; k < p.nChoices; ++k)
        if (p.choices[k].value == bits) return true;
    return false;
}

// The stored bits of a DWORD row, read as the row says when outside.
DWORD checkedBits(const TxeParamDef& p, DWORD bits) {
    // Comes before the range check, since 0 may itself lie inside the range.
    if (p.zeroSentinel && bits == 0) return TxeBitsOf(p, p.zeroIs);
    if (p.nChoices) return isChoice(p, bits) ? bits : TxeBitsOf(p, p.def);
    // With step 0.001 and max 0.499 there are 1000 steps per unit, so hi is 499.
    const DWORD lo = TxeBitsOf(p, p.min), hi = TxeBitsOf(p, p.max);
    if (bits >= lo && bits <= hi) return bits;
    if (p.outside == kTxeOutsideClamp) return bits < lo ? lo : hi;
    return TxeBitsOf(p, p.def);
}

float checkedFloat(const TxeParamDef& p, float v) {
    if (v >= p.min && v <= p.max) return v;
    if (p.outside != kTxeOutsideClamp || v != v) return p.def;   // NaN: the default
    return v < p.min ? p.min : p.max;
}

DWORD fieldOf(const VXAPPLYPARAM& b, BYTE field) {
    return field == TXE_FIELD_PARAM0 ? b.dwParam0 : field == TXE_FIELD_PARAM1 ? b.dwParam1 : b.dwParam2;
}

}  // namespace

void TxeDecodeParams(const TxeParamsDef& def, const VXAPPLYPARAM& b, void* record) {
    BYTE* base = static_cast<BYTE*>(record);
    for (WORD i = 0; i < def.nParams; ++i) {
        const TxeParamDef& p = def.params[i];
        void* at = base + p.to.offset;
        // An unbound row has offset 0, so writing it would overwrite the start of the record.
        if (p.to.type == kTxeMemberNone || p.field == TXE_FIELD_OPTION) continue;
        if (p.field == TXE_FIELD_FPARAM1 || p.field == TXE_FIELD_FPARAM2) {
            *static_cast<float*>(at) = checkedFloat(p, p.field == TXE_FIELD_FPARAM1 ? b.fParam1 : b.fParam2);
            continue;
        }
        const DWORD field = fieldOf(b, p.field);
        // Stored whole, before the marker test below, because the marker bit decides how the width
        // is read later.
        if (p.to.type == kTxeMemberSoft) {
            static_cast<TxeSoftEdge*>(at)->stored = field;
            continue;
        }
        // A row with setBits 0 passes this test for every field.
        const DWORD bits = (field & p.setBits) != p.setBits ? TxeBitsOf(p, p.def)
                                                             : checkedBits(p, (field >> p.firstBit) & TxeRowMask(p));
        // Stored 250 at step 0.001 gives 250 / 1000 = 0.25; stored 3 at step 5 gives 15.
        if (p.to.type == kTxeMemberBits) *static_cast<DWORD*>(at) = bits;
        else *static_cast<float*>(at) = p.step >= 1.0f ? (float)bits * p.step : (float)bits / (float)TxeStepsPerUnit(p);
    }
}
