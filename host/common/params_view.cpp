/*
 * Turns a module's parameter description into records, and those records into a text table, JSON
 * members and writes to an instance's fields. ReadEffectParams fetches the raw block and
 * ParamsFromBlock splits it into a ParamsInfo, whose result must be VXPARAMS_OK before its lists
 * mean anything; the printing functions and ApplySetting test it first. Preset values are decoded
 * by laying the preset into a GETEFF and reading it with ParamValue, the same way as an instance's
 * fields. settingValue and parseValue are counterparts for choices and colours, so a spelling
 * changed in one must be changed in the other.
 */
#include "params_view.h"
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include "report.h"
#include "text.h"

namespace txhost {

namespace {


// These words go into the JSON as "kind" as well as into the text, so rewording one changes what
// scripts read.
const char* kindName(BYTE kind) {
    switch (kind) {
    case TXE_KIND_CHOICE: return "choice";
    case TXE_KIND_INTEGER: return "integer";
    case TXE_KIND_COLOUR: return "colour";
    case TXE_KIND_FRACTION: return "fraction";
    case TXE_KIND_ANGLE: return "angle";
    case TXE_KIND_FLAGS: return "flags";
    default: return "unknown";
    }
}

// The words are made to follow a number, as in "0.05 of the width". An empty result means there is
// nothing to add, and ValueWords tests for it to avoid a trailing space.
const char* unitName(BYTE unit) {
    switch (unit) {
    case TXE_UNIT_PIXELS: return "pixels";
    case TXE_UNIT_WIDTH: return "of the width";
    case TXE_UNIT_HEIGHT: return "of the height";
    case TXE_UNIT_DIAGONAL: return "of the diagonal";
    case TXE_UNIT_TRAVEL: return "of the travel";
    case TXE_UNIT_DEGREES: return "degrees";
    case TXE_UNIT_PERCENT: return "percent";
    case TXE_UNIT_LEVELS: return "levels";
    case TXE_UNIT_DURATION: return "of the time";
    case TXE_UNIT_POSITION: return "of the frame";
    default: return "";
    }
}

// Appends `part`, after `separator` unless `out` is empty.
void join(std::string& out, const char* separator, const std::string& part) {
    // Testing `out` rather than a counter lets callers skip items freely, but an empty first part
    // leaves `out` empty and so gets no separator after it.
    if (!out.empty()) out += separator;
    out += part;
}

// Six significant digits hide the noise of a float widened to double: 0.05 held as a float prints
// as 0.05, not 0.0500000007.
std::string number(double v) { return Fmt("%.6g", v); }

// 0xRRGGBB as the user writes it, from and to the parameter's byte order.
DWORD swapRedBlue(DWORD c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
// Works in both directions, since swapping twice gives the value back: stored 0x0080FF in BGR
// order becomes 0xFF8000, and parseValue turns it round again. Other orders pass through
// unchanged.
DWORD rgbOf(const TXEPARAM& p, DWORD bits) { return p.nColourOrder == TXE_COLOUR_BGR ? swapRedBlue(bits) : bits; }

// The pointer leads into `p.choices`, so it lasts no longer than `p`. Null means that no choice
// has exactly this value: settingValue then prints the number, and parseValue refuses the input.
const TXECHOICE* choiceOf(const ParamInfo& p, DWORD bits) {
    for (const TXECHOICE& c : p.choices)
        if (c.dwValue == bits) return &c;
    return nullptr;
}

std::string choiceList(const ParamInfo& p) {
    std::string out;
    for (const TXECHOICE& c : p.choices) join(out, ", ", c.szName);
    return out;
}

// Worded to complete "NAME takes ..." in ApplySetting's error and to follow the default in
// ParamsText. A range of 0 to 0.5 in TXE_UNIT_DIAGONAL reads "0 to 0.5 of the diagonal".
std::string rangeWords(const ParamInfo& p) {
    const TXEPARAM& r = p.raw;
    switch (r.nKind) {
    case TXE_KIND_CHOICE: return "one of " + choiceList(p);
    case TXE_KIND_FLAGS: return "any of " + choiceList(p) + " joined by +";
    case TXE_KIND_COLOUR: return "a colour #RRGGBB";
    default: return number(r.fMin) + " to " + number(r.fMax) + (r.nUnit ? std::string(" ") + unitName(r.nUnit) : "");
    }
}

// Gives the bare value without its unit, because PresetSettings builds NAME=VALUE pairs from it
// and parseValue takes no unit after a number.
std::string settingValue(const ParamInfo& p, double v) {
    const TXEPARAM& r = p.raw;
    if (r.nKind == TXE_KIND_CHOICE) {
        const TXECHOICE* c = choiceOf(p, (DWORD)v);
        return c ? c->szName : number(v);
    }
    // The padding to six digits matters: parseValue refuses any other length, so pure blue has to
    // read #0000FF and not #FF.
    if (r.nKind == TXE_KIND_COLOUR) return Fmt("#%06lX", (unsigned long)rgbOf(r, (DWORD)v));
    return number(v);
}


// A value in the parameter's terms from the user's text.
bool parseValue(const ParamInfo& p, const std::string& text, double& v) {
    const TXEPARAM& r = p.raw;
    char* end = nullptr;
    if (r.nKind == TXE_KIND_CHOICE) {
        // Names are compared first and exactly, letter case included, so a choice whose name looks
        // like a number is found by name before the text is read as a value.
        for (const TXECHOICE& c : p.choices)
            if (text == c.szName) return v = c.dwValue, true;
        // Base 0 lets the prefix choose the notation: "16" and "0x10" are both sixteen, while
        // "010" is octal and means eight.
        unsigned long n = strtoul(text.c_str(), &end, 0);
        // The number counts only if the whole text was used and a choice has that value. The
        // assignment comes last in the chain, so `v` is left alone on refusal.
        return !text.empty() && !*end && choiceOf(p, (DWORD)n) && (v = n, true);
    }
    if (r.nKind == TXE_KIND_FLAGS) {
        DWORD bits = 0;
        size_t at = 0;
        // The `<=` gives an empty last part its turn. For "left+" the loop runs once more with
        // `at` equal to the size, finds no choice with an empty name and refuses; with `<` the
        // stray plus would be accepted. Empty text is refused the same way.
        while (at <= text.size()) {
            size_t plus = text.find('+', at);
            std::string part = text.substr(at, plus == std::string::npos ? std::string::npos : plus - at);
            bool found = false;
            // Values are combined with OR, so names with values 1 and 4 give 5, and naming a flag
            // twice changes nothing.
            for (const TXECHOICE& c : p.choices)
                if (part == c.szName) bits |= c.dwValue, found = true;
            if (!found) return false;
            if (plus == std::string::npos) break;
            at = plus + 1;
        }
        return v = bits, true;
    }
    if (r.nKind == TXE_KIND_COLOUR) {
        const char* digits = text.c_str();
        if (*digits == '#') ++digits;
        else if (text.compare(0, 2, "0x") == 0 || text.compare(0, 2, "0X") == 0) digits += 2;
        else return false;
        unsigned long rgb = strtoul(digits, &end, 16);
        // Six characters must have been read and nothing may follow, so the short form #FFF is
        // refused instead of being taken as 0x000FFF.
        if (end - digits != 6 || *end) return false;
        return v = rgbOf(r, (DWORD)rgb), true;   // the swap is its own inverse
    }
    // This writes `v` before the checks, so after a false return the caller must not use it;
    // ApplySetting returns at once.
    v = strtod(text.c_str(), &end);
    // strtod accepts words such as "inf" and "nan", and returns infinity for an overflow such as
    // 1e999; isfinite turns these away.
    if (text.empty() || *end || !isfinite(v)) return false;
    // A limit typed in decimal can differ from the stored one in its last bits, so both ends are
    // widened a little. The added 1 keeps the slack above zero when fMax is 0; with fMax 360 it is
    // 0.000361.
    const double slack = 1e-6 * (fabs(r.fMax) + 1);
    return v >= r.fMin - slack && v <= r.fMax + slack;
}

}  // namespace

// The block is one run without gaps: the header, then nParams parameters, nChoices choices and
// nPresets presets, each table starting where the one before ends. The counts and choice indexes
// are used as they stand, so the block must have been checked before. The records are copied into
// the result, which lets ReadEffectParams drop its buffer on return.
ParamsInfo ParamsFromBlock(const BYTE* block) {
    ParamsInfo info;
    info.result = VXPARAMS_OK;
    const TXEPARAMS* h = reinterpret_cast<const TXEPARAMS*>(block);
    const TXEPARAM* params = reinterpret_cast<const TXEPARAM*>(h + 1);
    const TXECHOICE* choices = reinterpret_cast<const TXECHOICE*>(params + h->nParams);
    const TXEPRESET* presets = reinterpret_cast<const TXEPRESET*>(choices + h->nChoices);
    for (WORD i = 0; i < h->nParams; ++i) {
        ParamInfo p;
        p.raw = params[i];
        // The parameters share one choice table and each names its slice of it: nFirstChoice 3
        // with nChoices 2 takes entries 3 and 4. A count of 0 leaves the list empty.
        p.choices.assign(choices + params[i].nFirstChoice, choices + params[i].nFirstChoice + params[i].nChoices);
        info.params.push_back(p);
    }
    info.presets.assign(presets, presets + h->nPresets);
    return info;
}

ParamsInfo ReadEffectParams(int effectNo) {
    unsigned long size = 0;
    // Asks with no buffer first, to learn the size. VXPARAMS_SMALL is the answer that leads to a
    // second call with a block of that size; other answers go straight to the test below.
    int result = vxGetEffectParams(effectNo, nullptr, 0, &size);
    std::vector<BYTE> block;
    if (result == VXPARAMS_SMALL) {
        block.resize(size);
        result = vxGetEffectParams(effectNo, block.data(), size, &size);
    }
    if (result != VXPARAMS_OK) {
        // A fresh record keeps both lists empty, so a caller that walks them without looking at
        // `result` finds nothing.
        ParamsInfo none;
        none.result = result;
        return none;
    }
    return ParamsFromBlock(block.data());
}

std::string FieldName(const TXEPARAM& p) {
    // The order is the meaning: nField is the index into this table, and values from 5 up have no
    // name here.
    static const char* const names[] = {"dwParam0", "dwParam1", "dwParam2", "fParam1", "fParam2"};
    if (p.nField == TXE_FIELD_OPTION) return Fmt("option data at byte %lu", (unsigned long)p.dwOptionOffset);
    std::string name = p.nField < 5 ? names[p.nField] : "field ?";
    // The bit range is added only when the parameter fills part of a DWORD. First bit 16 with 8
    // bits reads "bits 16-23"; first bit 0 with 32 bits is the whole field and gets no suffix.
    if (!TxeIsFloatField(&p) && !(p.nFirstBit == 0 && p.nBits == 32))
        name += Fmt(" bits %u-%u", p.nFirstBit, p.nFirstBit + p.nBits - 1);
    return name;
}

double ParamValue(const TXEPARAM& p, const GETEFF& fields) { return TxeParamValueIn(&p, fields); }

// Choices and colours return early because a unit after "left" or "#FF8000" would make no sense.
// Flags have no such case here and are shown as a number.
std::string ValueWords(const ParamInfo& p, double v) {
    const TXEPARAM& r = p.raw;
    if (r.nKind == TXE_KIND_CHOICE || r.nKind == TXE_KIND_COLOUR) return settingValue(p, v);
    const char* unit = unitName(r.nUnit);
    return number(v) + (*unit ? std::string(" ") + unit : "");
}

// The pointers in the result lead into `info.params`, so `info` must outlive the list and its
// parameters must not be added to or moved meanwhile.
std::vector<std::pair<const ParamInfo*, double>> PresetValues(const ParamsInfo& info, const TXEPRESET& preset) {
    // Zeroed first, so fields the preset does not set have a defined value; the dwFields test
    // below keeps their parameters out of the result.
    GETEFF fields{};
    TxeCopyInstanceFields(fields, preset);
    std::vector<std::pair<const ParamInfo*, double>> out;
    for (const ParamInfo& p : info.params)
        if (preset.dwFields & TxePresetBit(&p.raw)) out.push_back({&p, ParamValue(p.raw, fields)});
    return out;
}

std::string PresetSettings(const ParamsInfo& info, const TXEPRESET& preset) {
    std::string out;
    for (const auto& v : PresetValues(info, preset))
        join(out, " ", std::string(v.first->raw.szName) + "=" + settingValue(*v.first, v.second));
    return out;
}

// Gives one explanatory line when there is no usable description, with a different wording for
// none, malformed and any other result, so `info` can print the text without testing anything
// itself.
std::string ParamsText(const ParamsInfo& info) {
    if (info.result == VXPARAMS_NONE) return "  Parameters   none described (the module has no description)\n";
    if (info.result != VXPARAMS_OK)
        return info.result == VXPARAMS_MALFORMED
                   ? "  Parameters   the module's description is malformed (txhost check says why)\n"
                   : "  Parameters   the module could not be asked\n";
    std::string out = "\nParameters\n";
    for (const ParamInfo& p : info.params) {
        const TXEPARAM& r = p.raw;
        out += Fmt("  %-12s %-20s %s, %s\n", r.szName, r.szTitle, FieldName(r).c_str(), kindName(r.nKind));
        out += Fmt("  %-12s %s\n", "", r.szHelp);
        // For choices and flags the range would repeat the names that are listed directly below,
        // so it is left out there.
        const bool listed = r.nKind == TXE_KIND_CHOICE || r.nKind == TXE_KIND_FLAGS;
        out += Fmt("  %-12s default %s%s\n", "", ValueWords(p, r.fDefault).c_str(),
                   listed ? "" : ("; " + rangeWords(p)).c_str());
        for (const TXECHOICE& c : p.choices)
            out += Fmt("  %-12s   %-18s %lu  %s\n", "", c.szName, (unsigned long)c.dwValue, c.szTitle);
    }
    out += "\nPresets (txhost render NAME, or --set NAME=VALUE for one parameter)\n";
    for (const TXEPRESET& s : info.presets)
        out += Fmt("  %-16s %-30s %s\n", s.szName, s.szTitle, PresetSettings(info, s).c_str());
    return out;
}

// Returns bare members with no comma or newline at the end, because the callers differ in what
// follows: EffectJson adds ",\n" and WithEffectParams a closing brace. Without a description both
// lists are null and "parameterDescription" carries the reason; that member does not appear
// otherwise.
std::string ParamsJsonMembers(const ParamsInfo& info, int indent) {
    const std::string pad(indent, ' ');
    if (info.result != VXPARAMS_OK) {
        const char* why = info.result == VXPARAMS_NONE ? "none" : info.result == VXPARAMS_MALFORMED ? "malformed"
                                                                                                     : "unavailable";
        return pad + "\"parameters\": null,\n" + pad + "\"presets\": null,\n" + pad + "\"parameterDescription\": \"" + why + "\"";
    }
    std::string out = pad + "\"parameters\": [";
    for (size_t i = 0; i < info.params.size(); ++i) {
        const ParamInfo& p = info.params[i];
        const TXEPARAM& r = p.raw;
        // The separator goes before an entry, not after it, since JSON allows no comma after the
        // last one.
        out += i ? ",\n" : "\n";
        out += pad + "  {\"name\": " + JsonString(r.szName) + ", \"title\": " + JsonString(r.szTitle) +
               ", \"help\": " + JsonString(r.szHelp) + ", \"field\": " + JsonString(FieldName(r)) +
               Fmt(", \"fieldIndex\": %u, \"firstBit\": %u, \"bits\": %u, \"setBits\": %lu", r.nField, r.nFirstBit,
                   r.nBits, (unsigned long)r.dwSetBits) +
               ", \"kind\": " + JsonString(kindName(r.nKind)) + ", \"unit\": " + JsonString(unitName(r.nUnit)) +
               ", \"default\": " + ShortFloat(r.fDefault) + ", \"min\": " + ShortFloat(r.fMin) +
               ", \"max\": " + ShortFloat(r.fMax) + ", \"step\": " + ShortFloat(r.fStep);
        // The values in the JSON are numbers in the parameter's own byte order, not the #RRGGBB
        // form, so a reader needs this member to take a colour apart.
        if (r.nKind == TXE_KIND_COLOUR) out += std::string(", \"byteOrder\": \"") +
                                               (r.nColourOrder == TXE_COLOUR_BGR ? "0x00BBGGRR" : "0x00RRGGBB") + "\"";
        out += ", \"choices\": [";
        for (size_t k = 0; k < p.choices.size(); ++k)
            out += std::string(k ? ", " : "") + "{\"name\": " + JsonString(p.choices[k].szName) + ", \"title\": " +
                   JsonString(p.choices[k].szTitle) + ", \"value\": " + std::to_string(p.choices[k].dwValue) + "}";
        out += "]}";
    }
    // An empty list closes on the same line as "[]"; otherwise the bracket goes on a line of its
    // own at the members' indent.
    out += info.params.empty() ? "],\n" : "\n" + pad + "],\n";
    out += pad + "\"presets\": [";
    for (size_t i = 0; i < info.presets.size(); ++i) {
        const TXEPRESET& s = info.presets[i];
        out += i ? ",\n" : "\n";
        out += pad + "  {\"name\": " + JsonString(s.szName) + ", \"title\": " + JsonString(s.szTitle) +
               ", \"settings\": " + JsonString(PresetSettings(info, s)) + ", \"fields\": {";
        std::string fields;
        // Writes a member only if the preset sets that field, so a reader can tell a field set to
        // 0 from one the preset leaves alone. "settings" above holds the same preset by parameter
        // name, these are the raw field values.
        auto add = [&](DWORD bit, const std::string& member) {
            if (s.dwFields & bit) join(fields, ", ", member);
        };
        add(TXE_PRESET_PARAM0, "\"dwParam0\": " + std::to_string(s.dwParam0));
        add(TXE_PRESET_PARAM1, "\"dwParam1\": " + std::to_string(s.dwParam1));
        add(TXE_PRESET_PARAM2, "\"dwParam2\": " + std::to_string(s.dwParam2));
        add(TXE_PRESET_FPARAM1, "\"fParam1\": " + ShortFloat(s.fParam1));
        add(TXE_PRESET_FPARAM2, "\"fParam2\": " + ShortFloat(s.fParam2));
        out += fields + "}}";
    }
    out += info.presets.empty() ? "]" : "\n" + pad + "]";
    return out;
}

// `fields` is written in the last steps only, after the name, value and target have been accepted,
// so a false return leaves it as it was. Several settings can be applied one after another to the
// same `fields`.
bool ApplySetting(const ParamsInfo& info, const std::string& assignment, GETEFF& fields, std::string& error) {
    // Splits at the first '=', so a later one belongs to the value. Without any, `name` becomes
    // the whole text and the missing sign is reported below.
    const size_t eq = assignment.find('=');
    const std::string name = assignment.substr(0, eq);
    if (info.result != VXPARAMS_OK) {
        error = "--set needs the module's parameter description, and this module has none";
        return false;
    }
    const ParamInfo* param = nullptr;
    // The names are gathered during the search, so a failed lookup can list what exists without a
    // second pass.
    std::string names;
    for (const ParamInfo& p : info.params) {
        if (name == p.raw.szName) param = &p;
        join(names, ", ", p.raw.szName);
    }
    if (eq == std::string::npos || !param) {
        error = (eq == std::string::npos ? "--set takes NAME=VALUE" : "no parameter \"" + name + "\"") +
                "; the parameters are " + names;
        return false;
    }
    const TXEPARAM& r = param->raw;
    double v = 0;
    if (!parseValue(*param, assignment.substr(eq + 1), v)) {
        error = Fmt("%s takes ", r.szName) + rangeWords(*param) + ", not \"" + assignment.substr(eq + 1) + "\"";
        return false;
    }
    // Null means that the parameter is not held in a float field, and the DWORD path below is
    // tried.
    if (float* f = TxeFloatField(&r, fields)) {
        *f = (float)v;
        return true;
    }
    DWORD* field = TxeDwordField(&r, fields);
    if (!field) {
        error = Fmt("%s lives in the option data, which --set does not write", r.szName);
        return false;
    }
    // Choices, flags and colours are stored as the number itself. Other kinds are stored as a
    // count of steps, rounded to the nearest: 2.5 with fStep 0.5 gives floor(5 + 0.5) = 5.
    // TxeParamPut is given the field's present DWORD too, because a parameter may own only some of
    // its bits.
    const double steps = r.nKind == TXE_KIND_CHOICE || r.nKind == TXE_KIND_FLAGS || r.nKind == TXE_KIND_COLOUR
                             ? v
                             : floor(v / r.fStep + 0.5);
    *field = TxeParamPut(&r, *field, (DWORD)steps);
    return true;
}

}  // namespace txhost
