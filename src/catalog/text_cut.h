// Cutting a text to fit a shorter field without splitting a double-byte
// character (a lead byte without its trail byte would run into whatever
// the editor puts after the text).
#pragma once
#include <windows.h>
#include <string.h>

namespace zfc {

// The length of the longest prefix of the terminated `text` that has at most
// `limit` bytes and ends on a character boundary of `codePage`.
inline size_t CharBoundaryLength(const char* text, size_t limit, UINT codePage = CP_ACP) {
    size_t n = 0;
    while (text[n]) {
        size_t step = IsDBCSLeadByteEx(codePage, (BYTE)text[n]) && text[n + 1] ? 2 : 1;
        if (n + step > limit) break;
        n += step;
    }
    return n;
}

// Copies `text` into a field of `size` bytes, cut as above and terminated.
// Returns the length copied.
inline size_t CopyCutAtCharBoundary(char* field, size_t size, const char* text,
                                    UINT codePage = CP_ACP) {
    size_t n = CharBoundaryLength(text, size - 1, codePage);
    memcpy(field, text, n);
    field[n] = 0;
    return n;
}

}  // namespace zfc
