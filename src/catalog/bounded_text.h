// Texts of the catalog's fixed-width fields.  A field's text may fill its
// whole width without a terminating zero (an effect module wrote it), so
// every read is bounded by the field's width and every copy by the
// destination's size, and a cut never splits a double-byte character.
#pragma once
#include <windows.h>
#include <stddef.h>

namespace zfc {

// Length of the text in a field of `width` bytes.
inline size_t FieldLength(const char* field, size_t width) {
    size_t n = 0;
    while (n < width && field[n]) ++n;
    return n;
}

// The longest prefix of text[0..len) of at most `limit` bytes that ends on a
// character boundary of the user's code page.
inline size_t CharBoundaryPrefix(const char* text, size_t len, size_t limit) {
    if (len <= limit) return len;
    size_t n = 0;
    while (n < len) {
        size_t step = (IsDBCSLeadByte((BYTE)text[n]) && n + 1 < len) ? 2 : 1;
        if (n + step > limit) break;
        n += step;
    }
    return n;
}

// Copies the text of a `width`-byte field into `out` of `size` bytes (size
// >= 1): cut at a character boundary to fit, always terminated.  Returns the
// length written.
inline size_t CopyField(char* out, size_t size, const char* field, size_t width) {
    size_t n = CharBoundaryPrefix(field, FieldLength(field, width), size - 1);
    for (size_t i = 0; i < n; ++i) out[i] = field[i];
    out[n] = 0;
    return n;
}

// A field's text as a terminated local copy, for comparisons.
template <size_t Width>
struct FieldText {
    char text[Width + 1];
    explicit FieldText(const char (&field)[Width]) { CopyField(text, sizeof text, field, Width); }
    FieldText(const char* field, size_t width) { CopyField(text, sizeof text, field, width); }
};

}  // namespace zfc
