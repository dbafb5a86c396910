// Parameter description blocks: the check every block passes before
// anything reads it, and the records of a checked block.
//
// The check never reads past the size it is given, so a block with counts or
// texts that run past its end is refused without an over-read.
#include "param_block.h"
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace zfc {

namespace {

// The first fault found, in words.
class Fault {
public:
    // The text is emptied at once, so a block that passes leaves an empty string in why. A null
    // pointer or a size of 0 turns messages off without changing any result.
    Fault(char* why, DWORD cch) : why_(why), cch_(cch) {
        if (why_ && cch_) why_[0] = 0;
    }
    // Returns false whatever happens, so a check can report and fail in one return statement. A
    // second call would overwrite the text, so each caller must return straight after the first.
    bool operator()(const char* format, ...) {
        if (why_ && cch_) {
            va_list args;
            va_start(args, format);
            vsnprintf(why_, cch_, format, args);
            va_end(args);
        }
        return false;
    }
private:
    char* why_;
    DWORD cch_;
};

// Looks no further than the field itself. Once this holds, strcmp and a %s in a message stop
// inside the field.
bool terminated(const char* field, size_t width) { return memchr(field, 0, width) != nullptr; }

// Lower case letters, digits and '_', starting with a letter.
bool goodName(const char* name) {
    // An empty name fails here too, since its first byte is 0.
    if (!(name[0] >= 'a' && name[0] <= 'z')) return false;
    for (const char* c = name; *c; ++c)
        if (!((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '_')) return false;
    return true;
}

bool allZero(const BYTE* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}


// The stored bits a CHOICE or FLAGS default stands for: a whole number
// within the parameter's bits.  0.5, 1e30, 2^32 and negatives are none;
// converting them to a DWORD would be undefined or wrap.
bool defaultBits(const TXEPARAM& p, DWORD* bits) {
    const double v = p.fDefault;
    // The tests come before the conversion, which is defined only for values a DWORD can hold.
    // With a mask of 255, a default of 255 passes, while 256 and 2.5 are refused.
    if (!isfinite(v) || v < 0 || v != floor(v) || v > (double)TxeParamMask(&p)) return false;
    *bits = (DWORD)v;
    return true;
}

bool inRange(double v, const TXEPARAM& p) {
    // The slack grows with the size of the limits, so a value that rounding pushed slightly past
    // an end still passes. For a range of 0 to 100 it is 0.0001 * 101 = 0.0101: 100.01 is accepted
    // and 100.02 is not.
    const double slack = 1e-4 * (fabs(p.fMax) + fabs(p.fMin) + 1);
    return isfinite(v) && v >= p.fMin - slack && v <= p.fMax + slack;
}

// Checks one block from the outside in: sizes first, then the header, then the records. Each step
// relies on what the earlier ones have proved, so the order must be kept.
class Checker {
public:
    Checker(const BYTE* p, DWORD cb, char* why, DWORD cch) : p_(p), cb_(cb), fault_(why, cch) {}

    bool run() {
        if (!p_ || cb_ < sizeof(TXEPARAMS)) return fault_("%lu bytes: shorter than the 32-byte header", (unsigned long)cb_);
        if (cb_ > kMaxParamsSize)
            return fault_("%lu bytes: larger than the %lu bytes a description may have", (unsigned long)cb_,
                          (unsigned long)kMaxParamsSize);
        // Copied only now, when the size test has shown that a whole header is there.
        memcpy(&h_, p_, sizeof h_);
        if (h_.wVersion != TXE_PARAMS_VERSION)
            return fault_("version %u, this manager reads version %u", h_.wVersion, TXE_PARAMS_VERSION);
        // The records are later reached by pointer arithmetic on these structures, so a block
        // built with other record sizes would be read at wrong offsets.
        if (h_.cbHeader != sizeof(TXEPARAMS) || h_.cbParam != sizeof(TXEPARAM) ||
            h_.cbChoice != sizeof(TXECHOICE) || h_.cbPreset != sizeof(TXEPRESET))
            return fault_("record sizes %u/%u/%u/%u, expected %u/%u/%u/%u", h_.cbHeader, h_.cbParam,
                          h_.cbChoice, h_.cbPreset, (unsigned)sizeof(TXEPARAMS), (unsigned)sizeof(TXEPARAM),
                          (unsigned)sizeof(TXECHOICE), (unsigned)sizeof(TXEPRESET));
        if (h_.cbSize != cb_)
            return fault_("header says %lu bytes, the block has %lu", (unsigned long)h_.cbSize, (unsigned long)cb_);
        if (!allZero(h_.reserved20, sizeof h_.reserved20)) return fault_("reserved header bytes not zero");
        // Added up in 64 bits, so that large counts cannot wrap round to a small total and pass.
        // The two tests below leave only an exact match with cb.
        const unsigned long long need = sizeof(TXEPARAMS) + (unsigned long long)h_.nParams * sizeof(TXEPARAM) +
                                        (unsigned long long)h_.nChoices * sizeof(TXECHOICE) +
                                        (unsigned long long)h_.nPresets * sizeof(TXEPRESET);
        if (need > cb_)
            return fault_("%u parameters, %u choices and %u presets need %llu bytes, past the block's end at %lu",
                          h_.nParams, h_.nChoices, h_.nPresets, need, (unsigned long)cb_);
        if (need < cb_) return fault_("%llu bytes after the last record", cb_ - need);
        // The record pointers are formed only after the counts are known to end at the block's
        // end; every read below goes through them.
        view_ = ViewParamBlock(p_);
        // Parameters go first because choice() and preset() use their bit widths, kinds and choice
        // ranges without testing them again.
        for (WORD i = 0; i < h_.nParams; ++i)
            if (!param(i)) return false;
        for (WORD i = 0; i < h_.nChoices; ++i)
            if (!choice(i)) return false;
        for (WORD i = 0; i < h_.nPresets; ++i)
            if (!preset(i)) return false;
        return true;
    }

private:
    bool texts(const char* what, unsigned i, const char* name, size_t nameWidth, const char* title,
               size_t titleWidth) {
        // Both terminators are tested before any text is used. This message gives only the index
        // because the name cannot be printed yet; the next one can print it.
        if (!terminated(name, nameWidth)) return fault_("%s %u: name not terminated within %u bytes", what, i, (unsigned)nameWidth);
        if (!terminated(title, titleWidth)) return fault_("%s %u (%s): title not terminated within %u bytes", what, i, name, (unsigned)titleWidth);
        if (!goodName(name)) return fault_("%s %u: name \"%s\" is not lower case letters, digits and _", what, i, name);
        return true;
    }

    bool param(WORD i) {
        const TXEPARAM& p = view_.params[i];
        if (!texts("parameter", i, p.szName, sizeof p.szName, p.szTitle, sizeof p.szTitle)) return false;
        if (!terminated(p.szHelp, sizeof p.szHelp)) return fault_("parameter %s: help not terminated within %u bytes", p.szName, (unsigned)sizeof p.szHelp);
        // Names before i have already passed texts(), so strcmp ends within both fields. Comparing
        // with earlier records only is enough, as each pair is met once.
        for (WORD j = 0; j < i; ++j)
            if (strcmp(view_.params[j].szName, p.szName) == 0) return fault_("parameter %s named twice", p.szName);
        if (p.nField > TXE_FIELD_OPTION) return fault_("parameter %s: field %u unknown", p.szName, p.nField);
        if (p.nKind < TXE_KIND_CHOICE || p.nKind > TXE_KIND_FLAGS) return fault_("parameter %s: kind %u unknown", p.szName, p.nKind);
        if (p.nUnit > TXE_UNIT_POSITION) return fault_("parameter %s: unit %u unknown", p.szName, p.nUnit);
        if (p.reserved154 || !allZero(p.reserved180, sizeof p.reserved180)) return fault_("parameter %s: reserved bytes not zero", p.szName);
        if (p.nField != TXE_FIELD_OPTION && p.dwOptionOffset) return fault_("parameter %s: an option offset outside the option data", p.szName);
        // A float field takes its whole value without bit placement, so bit settings must be 0 and
        // the kinds that are made of bits are refused.
        if (TxeIsFloatField(&p)) {
            if (p.nBits || p.nFirstBit || p.dwSetBits) return fault_("parameter %s: bits given for a float field", p.szName);
            if (p.nKind == TXE_KIND_CHOICE || p.nKind == TXE_KIND_FLAGS || p.nKind == TXE_KIND_COLOUR)
                return fault_("parameter %s: a float field cannot hold kind %u", p.szName, p.nKind);
        } else {
            // Must come before the shift below, which needs a first bit under 32. First bit 24
            // with 8 bits gives 32 and passes; with 9 bits it gives 33 and is refused.
            if (p.nBits < 1 || p.nBits > 32 || p.nFirstBit + p.nBits > 32)
                return fault_("parameter %s: bits %u..%u outside 0..31", p.szName, p.nFirstBit, p.nFirstBit + p.nBits - 1);
            if (p.dwSetBits & (TxeParamMask(&p) << p.nFirstBit)) return fault_("parameter %s: set bits overlap its own bits", p.szName);
            // Written as a negated comparison so that NaN fails as well. The step is a divisor
            // further down.
            if (!(p.fStep > 0) || !isfinite(p.fStep)) return fault_("parameter %s: step not above 0", p.szName);
        }
        const bool listed = p.nKind == TXE_KIND_CHOICE || p.nKind == TXE_KIND_FLAGS;
        // A listed kind needs at least one choice; for other kinds both the count and the first
        // index must be 0.
        if (listed ? p.nChoices == 0 : (p.nChoices != 0 || p.nFirstChoice != 0))
            return fault_(listed ? "parameter %s: no choices" : "parameter %s: choices for a kind without them", p.szName);
        // Keeps every later index into the choices inside the array, for the default below as well
        // as for the presets. First choice 3 with 2 choices needs at least 5 in the block.
        if ((unsigned)p.nFirstChoice + p.nChoices > h_.nChoices)
            return fault_("parameter %s: choices %u..%u past the %u choices", p.szName, p.nFirstChoice, p.nFirstChoice + p.nChoices - 1, h_.nChoices);
        if (p.nKind == TXE_KIND_COLOUR ? (p.nColourOrder < TXE_COLOUR_BGR || p.nColourOrder > TXE_COLOUR_RGB || p.nBits < 24) : p.nColourOrder != 0)
            return fault_("parameter %s: colour order %u", p.szName, p.nColourOrder);
        // NaN would slip through fMin > fMax, because comparisons with it are false, so finiteness
        // is tested separately. Equal limits are allowed.
        if (!isfinite(p.fMin) || !isfinite(p.fMax) || !isfinite(p.fDefault) || p.fMin > p.fMax)
            return fault_("parameter %s: range %g..%g", p.szName, p.fMin, p.fMax);
        // The largest value in steps must fit the bits, with half a step allowed for rounding.
        // With 8 bits and step 0.1, 25.5 gives about 255 and fits; 25.6 gives about 256 and does
        // not.
        if (!TxeIsFloatField(&p) && p.fMax / p.fStep > TxeParamMask(&p) + 0.5)
            return fault_("parameter %s: the largest value %g does not fit in %u bits", p.szName, p.fMax, p.nBits);
        DWORD bits = 0;
        // The default is looked up only if it converted to whole bits. With choices 0, 1 and 2, a
        // default of 1.5 fails in the conversion and 3 fails in the look-up.
        const bool listedOk = listed && defaultBits(p, &bits) &&
                              (p.nKind == TXE_KIND_CHOICE ? choiceNamed(p, bits) : flagsNamed(p, bits));
        if (listed ? !listedOk : !inRange(p.fDefault, p))
            return fault_("parameter %s: default %g not a value it can take", p.szName, p.fDefault);
        return true;
    }

    bool choiceNamed(const TXEPARAM& p, DWORD bits) const {
        for (WORD k = 0; k < p.nChoices; ++k)
            if (view_.choices[p.nFirstChoice + k].dwValue == bits) return true;
        return false;
    }

    // Accepts any combination of the listed flags, including none. With flags 1, 2 and 4, bits 5
    // pass and bits 8 are refused.
    bool flagsNamed(const TXEPARAM& p, DWORD bits) const {
        DWORD all = 0;
        for (WORD k = 0; k < p.nChoices; ++k) all |= view_.choices[p.nFirstChoice + k].dwValue;
        return (bits & ~all) == 0;
    }

    // A choice does not name its parameter, so the owners are found from the parameters' ranges.
    // One shared by several parameters must suit each of them; one that no range covers has only
    // its texts checked.
    bool choice(WORD i) {
        const TXECHOICE& c = view_.choices[i];
        if (!texts("choice", i, c.szName, sizeof c.szName, c.szTitle, sizeof c.szTitle)) return false;
        for (WORD j = 0; j < h_.nParams; ++j) {
            const TXEPARAM& p = view_.params[j];
            if (i < p.nFirstChoice || i >= p.nFirstChoice + p.nChoices) continue;
            if (!TxeIsFloatField(&p) && c.dwValue > TxeParamMask(&p))
                return fault_("choice %s of %s: value %lu does not fit in %u bits", c.szName, p.szName, (unsigned long)c.dwValue, p.nBits);
            // Clearing the lowest set bit must leave nothing: 4 & 3 is 0 and passes, 6 & 5 is 4
            // and is refused. Zero would pass that test, so it is excluded separately.
            if (p.nKind == TXE_KIND_FLAGS && (c.dwValue == 0 || (c.dwValue & (c.dwValue - 1))))
                return fault_("choice %s of %s: flag value 0x%lX is not one bit", c.szName, p.szName, (unsigned long)c.dwValue);
            // Names need to be unique only within one parameter's range, so two parameters can
            // each have a choice of the same name.
            for (WORD k = p.nFirstChoice; k < i; ++k)
                if (strcmp(view_.choices[k].szName, c.szName) == 0) return fault_("choice %s of %s named twice", c.szName, p.szName);
        }
        return true;
    }

    bool preset(WORD i) {
        const TXEPRESET& s = view_.presets[i];
        if (!texts("preset", i, s.szName, sizeof s.szName, s.szTitle, sizeof s.szTitle)) return false;
        for (WORD j = 0; j < i; ++j)
            if (strcmp(view_.presets[j].szName, s.szName) == 0) return fault_("preset %s named twice", s.szName);
        // A preset must carry at least one field, and no bit outside the known ones.
        if (!s.dwFields || (s.dwFields & ~TXE_PRESET_ALL)) return fault_("preset %s: fields 0x%lX", s.szName, (unsigned long)s.dwFields);
        if (!allZero(s.reserved88, sizeof s.reserved88)) return fault_("preset %s: reserved bytes not zero", s.szName);
        for (WORD j = 0; j < h_.nParams; ++j) {
            const TXEPARAM& p = view_.params[j];
            // Parameters whose field the preset does not carry are skipped; it gives no value for
            // them.
            if (!(s.dwFields & TxePresetBit(&p))) continue;
            bool ok;
            // Listed kinds are compared by their stored bits, the others by value against the
            // range with its slack, just as for defaults.
            if (p.nKind == TXE_KIND_CHOICE) ok = choiceNamed(p, TxeParamBitsIn(&p, s));
            else if (p.nKind == TXE_KIND_FLAGS) ok = flagsNamed(p, TxeParamBitsIn(&p, s));
            else ok = inRange(TxeParamValueIn(&p, s), p);
            if (!ok)
                return fault_("preset %s: %s %g is not a value it can take", s.szName, p.szName,
                              TxeParamValueIn(&p, s));
        }
        return true;
    }

    // Borrowed from the caller: the block must stay in place while the check runs.
    const BYTE* p_;
    DWORD cb_;
    Fault fault_;
    TXEPARAMS h_ = {};
    ParamView view_ = {};
};

}  // namespace

bool CheckParamBlock(const void* p, DWORD cb, char* why, DWORD cchWhy) {
    return Checker(static_cast<const BYTE*>(p), cb, why, cchWhy).run();
}

// Tests nothing itself and trusts the header's counts, which is why run() calls it only after the
// size match. The pointers lead into the block, so they last no longer than it does.
ParamView ViewParamBlock(const void* block) {
    const BYTE* b = static_cast<const BYTE*>(block);
    ParamView v;
    v.header = reinterpret_cast<const TXEPARAMS*>(b);
    v.params = reinterpret_cast<const TXEPARAM*>(b + sizeof(TXEPARAMS));
    // Each array starts where the one before ends: with 2 parameters and 5 choices, the choices
    // follow the second parameter and the presets follow the fifth choice.
    v.choices = reinterpret_cast<const TXECHOICE*>(v.params + v.header->nParams);
    v.presets = reinterpret_cast<const TXEPRESET*>(v.choices + v.header->nChoices);
    return v;
}

// The first match is the only one, since the check refuses repeated preset names. The result
// points into the block and is not to be freed.
const TXEPRESET* FindPresetIn(const ParamView& view, const char* name) {
    for (WORD i = 0; i < view.header->nPresets; ++i)
        if (strcmp(view.presets[i].szName, name) == 0) return &view.presets[i];
    return nullptr;
}

}  // namespace zfc
