/*
 * Turns offsets in a byte buffer into a printed report. The number reads and `text` go straight to
 * the bytes, so a caller first proves the range with `need` or `has`, then reads and prints.
 * Printed fields and the first damage collect in the one FileReport that the reader refers to.
 * ReadDescriptor uses these pieces on one fixed 300-byte layout.
 */
#include "field_reader.h"
#include <string.h>
#include "zfctxmodule.h"

namespace txhost {

// Copies with memcpy because a field may lie at an offset that is not aligned for its type. There
// is no bounds check here or in the two reads below.
DWORD FieldReader::u32(size_t o) const {
    DWORD v;
    memcpy(&v, b_.data() + o, 4);
    return v;
}

WORD FieldReader::u16(size_t o) const {
    WORD v;
    memcpy(&v, b_.data() + o, 2);
    return v;
}

float FieldReader::f32(size_t o) const {
    float v;
    memcpy(&v, b_.data() + o, 4);
    return v;
}

// Returns false in every case so that a caller can pass the result straight on; later damage
// leaves the first offset and words as they are.
bool FieldReader::damage(size_t offset, const std::string& what) {
    if (!out_.damaged) {
        out_.damaged = true;
        out_.damageOffset = offset;
        out_.damage = what;
    }
    return false;
}

// The damage offset is the end of the buffer, not the field's start: with 14 bytes, need(12, 4)
// reports byte 14, inside bytes 12-15.
bool FieldReader::need(size_t offset, size_t n, const std::string& what) {
    if (has(offset, n)) return true;
    return damage(b_.size(), Fmt("the file ends at byte %u, inside %s (bytes %u-%u)", (unsigned)b_.size(),
                                 what.c_str(), (unsigned)offset, (unsigned)(offset + n - 1)));
}

// Each field goes both into the text and into the list the JSON is made from, under the heading
// set last.
void FieldReader::line(const std::string& name, const std::string& value, int indent) {
    out_.text += std::string(indent, ' ') + Fmt("%-18s ", name.c_str()) + value + "\n";
    out_.fields.push_back({out_.section, name, value});
}

// Looks through all `width` bytes, so these must be there. A field without a NUL is still printed
// before the damage is marked.
bool FieldReader::text(const std::string& name, size_t offset, size_t width, int indent) {
    const char* s = reinterpret_cast<const char*>(at(offset));
    if (!memchr(s, 0, width)) {
        line(name, Quoted(s, width) + " (no NUL)", indent);
        return damage(offset, Fmt("%s (bytes %u-%u) has no NUL within its %u bytes", name.c_str(), (unsigned)offset,
                                  (unsigned)(offset + width - 1), (unsigned)width));
    }
    line(name, Quoted(s, strnlen(s, width)), indent);
    return true;
}

std::string Quoted(const char* s, size_t n) {
    std::string q = "\"";
    for (size_t i = 0; i < n && s[i]; ++i) {
        // Unsigned, because a signed char of 0x80 or more would be negative and count as a control
        // character below.
        unsigned char c = (unsigned char)s[i];
        if (c == '"' || c == '\\') q += '\\', q += (char)c;
        else if (c < 0x20 || c == 0x7F) q += Fmt("\\x%02X", c);
        else q += (char)c;
    }
    return q + "\"";
}

namespace {

// Reserved bytes travel unchanged: show only whether a module wrote any.
std::string reservedWords(const BYTE* p, size_t n) {
    size_t set = 0;
    for (size_t i = 0; i < n; ++i) set += p[i] != 0;
    return set ? Fmt("%u of %u bytes non-zero", (unsigned)set, (unsigned)n) : "zero";
}

}  // namespace

// Each `text` call stands left of `&&`, so a bad text does not keep the later fields from being
// printed; the result is false if any of the four failed. The last field ends at 268 + 32 = 300.
bool ReadDescriptor(FieldReader& r, size_t o, int indent) {
    bool ok = r.text("szGroupName", o + 0, 28, indent);
    r.line("nEffectNo", Fmt("%ld", (long)(LONG)r.u32(o + 28)), indent);
    ok = r.text("szFileName", o + 32, 13, indent) && ok;
    ok = r.text("szTitle", o + 45, 40, indent) && ok;
    ok = r.text("szDescription", o + 85, 111, indent) && ok;
    r.line("nTEType", Fmt("%ld", (long)(LONG)r.u32(o + 196)), indent);
    r.line("dwDescValue1", Hex32(r.u32(o + 200)), indent);
    r.line("dwDefaultParam0", Fmt("%lu", (unsigned long)r.u32(o + 204)), indent);
    r.line("reserved 208", reservedWords(r.at(o + 208), 4), indent);
    r.line("dwEffectFlags", EffectFlagWords(r.u32(o + 212)), indent);
    r.line("dwDefaultFlags", Hex32(r.u32(o + 216)), indent);
    r.line("reserved 220", reservedWords(r.at(o + 220), 28), indent);
    r.line("dwDescValue2", Hex32(r.u32(o + 248)), indent);
    r.line("nEffectNoCopy", Fmt("%ld", (long)(LONG)r.u32(o + 252)), indent);
    r.line("dwHWEffect", Hex32(r.u32(o + 256)), indent);
    r.line("cbOptionData", Fmt("%lu", (unsigned long)r.u32(o + 260)), indent);
    const DWORD version = r.u32(o + 264);
    // Registration tests the version of call 2 only; call 3 may leave it.
    r.line("nInterfaceVersion", Fmt("%lu%s", (unsigned long)version, version == TXE_INTERFACE_VERSION ? "" : " (not 40)"),
           indent);
    r.line("reserved 268", reservedWords(r.at(o + 268), 32), indent);
    return ok;
}

}  // namespace txhost
