/*
 * Packs a module's constant parameter tables into one flat block that holds no pointers: a header,
 * then the parameters, the choices of all parameters run together, and the presets. A parameter
 * finds its choices by index and count in that shared array. The size is worked out before
 * anything is written, so a caller can ask for it first and call again with a large enough buffer.
 */
#include "txe_params.h"
#include "txe_module.h"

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
    // Without choices the index is 0, which is also a valid index, so nChoices has to be looked at
    // first.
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
    out.dwParam0 = s.param0;
    out.dwParam1 = s.param1;
    out.dwParam2 = s.param2;
    out.fParam1 = s.fParam1;
    out.fParam2 = s.fParam2;
}

}  // namespace

int TxeAnswerParams(void* buffer, int cb, const TxeParamsDef& def) {
    WORD nChoices = 0;
    for (WORD i = 0; i < def.nParams; ++i) nChoices += def.params[i].nChoices;
    const DWORD size = sizeof(TXEPARAMS) + def.nParams * sizeof(TXEPARAM) + nChoices * sizeof(TXECHOICE) +
                       def.nPresets * sizeof(TXEPRESET);
    // The comparison is signed, so a negative cb also just gets the size back and nothing is
    // written.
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
    // The arrays follow one another in the order summed in size; a change to one must be made to
    // both.
    TXEPARAM* params = reinterpret_cast<TXEPARAM*>(h + 1);
    TXECHOICE* choices = reinterpret_cast<TXECHOICE*>(params + def.nParams);
    TXEPRESET* presets = reinterpret_cast<TXEPRESET*>(choices + nChoices);
    WORD c = 0;
    for (WORD i = 0; i < def.nParams; ++i) {
        const TxeParamDef& p = def.params[i];
        // c is still the index of this parameter's first choice here, as the inner loop then moves
        // it on: parameters with 4, 0 and 2 choices get first indices 0, 0 and 4.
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
