/*
 * Puts flags, error codes, floats and mistyped names into the words the reports print. Error
 * wording goes through a chain of sources, each tried only while the one before gave nothing, and
 * it ends in a fixed phrase, so a message is never blank before its code. Nearest compares
 * lower-cased names by edit distance. The functions keep no state between calls.
 */
#include "text.h"
#include "wide_files.h"
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <algorithm>
#include "zfctxmodule.h"

namespace txhost {

// Longer output is cut at 511 characters without any sign, so text of open length, such as a list
// of names, is better joined as std::string.
std::string Fmt(const char* f, ...) {
    char text[512];
    va_list a;
    va_start(a, f);
    vsnprintf(text, sizeof text, f, a);
    va_end(a);
    return text;
}

std::string FieldText(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

std::string Hex32(DWORD v) { return Fmt("0x%08lX", (unsigned long)v); }

std::string EffectFlagWords(DWORD flags) {
    std::string w;
    auto add = [&](const std::string& s) { w += (w.empty() ? "" : ", ") + s; };
    if (flags & TXE_EF_MASK) add("mask");
    if (flags & TXE_EF_HOSTFLAG) add("0x80");
    if (flags & TXE_EF_OPTIONDATA) add("option data");
    if (flags & TXE_EF_HARDWARE) add("hardware");
    // 0x984 has to cover the bits named above: a flag that gets a name of its own needs its bit
    // added here too, or it is printed twice. 0x805 leaves 0x1 after the mask and ends in "other
    // 0x00000001".
    if (DWORD other = flags & ~0x984u) add("other " + Hex32(other));
    return Hex32(flags) + " (" + (w.empty() ? "none" : w) + ")";
}

namespace {

// The system's message for `code`, lower-cased at the start and without the
// closing full stop and line end, or "".
std::string systemMessage(DWORD code) {
    char text[512] = "";
    // IGNORE_INSERTS is needed because some system messages hold placeholders such as %1 and no
    // arguments are passed. On failure the call returns 0, which makes the string below empty.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                             MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, sizeof text, nullptr);
    std::string s(text, n);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == '.' || s.back() == ' ')) s.pop_back();
    // A second capital marks an abbreviation, which keeps its case: "The system" becomes "the
    // system", while "DLL" stays.
    if (s.size() > 1 && s[0] >= 'A' && s[0] <= 'Z' && !(s[1] >= 'A' && s[1] <= 'Z')) s[0] = (char)(s[0] - 'A' + 'a');
    return s;
}

// The imaging component's own codes, which the system has no text for.
const char* imagingWords(HRESULT hr) {
    // HRESULT is signed and these codes have the top bit set, so the switch runs on the unsigned
    // value.
    switch ((DWORD)hr) {
    case 0x88982F50: return "the imaging component has no decoder for this format";
    case 0x88982F60: return "the image header cannot be read";
    case 0x88982F61: return "the image data is damaged";
    case 0x88982F80: return "the image is too large for the imaging component";
    case 0x88982F81: return "the image data is incomplete";
    case 0x88982F0C: return "the image has no frame of that number";
    case 0x88982F04: return "the imaging component was called in the wrong order";
    case 0x88982F44: return "the encoder has no such option";
    case 0x88982F8B: return "the size exceeds what the imaging component handles";
    default: return nullptr;
    }
}

}  // namespace

std::string HresultWords(HRESULT hr) {
    std::string words;
    if (const char* w = imagingWords(hr)) words = w;
    // A wrapped Windows error is looked up by its low 16 bits: 0x80070005 has the Win32 facility
    // and code 5, "access is denied".
    if (words.empty() && HRESULT_FACILITY(hr) == FACILITY_WIN32) words = systemMessage(HRESULT_CODE(hr));
    if (words.empty()) words = systemMessage((DWORD)hr);
    if (words.empty()) words = "an error the system has no words for";
    return words + " (" + Hex32((DWORD)hr) + ")";
}

std::string SystemErrorWords(DWORD code) {
    std::string words = systemMessage(code);
    return (words.empty() ? std::string("an error the system has no words for") : words) + " (error " +
           std::to_string(code) + ")";
}

std::string HresultFailure(const std::string& what, HRESULT hr) {
    return what + " failed: " + HresultWords(hr);
}

std::wstring Wide(const std::string& s) { return WideText(s); }

std::string Utf8(const std::string& text) { return AsUtf8(text); }

namespace {

// Levenshtein distance in a single row: after pass i, row[j] is the cost of turning the first i
// letters of a into the first j of b.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous pass's row[j - 1], which the inner loop has already overwritten when
        // it is needed.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

std::string lowerCase(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return s;
}

}  // namespace

std::string ShortFloat(float v) {
    // NaN is the one value unequal to itself; the infinities fall to the two limits.
    if (!(v == v) || v > 3.4e38f || v < -3.4e38f) return "null";
    char text[32];
    // Nine significant digits bring any float back exactly, so the loop ends with a text that
    // fits. 0.5 already stops at one digit.
    for (int digits = 1; digits <= 9; ++digits) {
        snprintf(text, sizeof text, "%.*g", digits, (double)v);
        if (strtof(text, nullptr) == v) break;
    }
    return text;
}

std::string Nearest(const std::string& word, const std::vector<std::string>& known) {
    const std::string w = lowerCase(word);
    std::string best;
    size_t bestDistance = (size_t)-1;
    for (const std::string& k : known) {
        const std::string lk = lowerCase(k);
        // A start of the name is as nearest as a one-letter slip.
        size_t d = lk.compare(0, w.size(), w) == 0 && w.size() >= 2 ? 1 : editDistance(w, lk);
        // Strictly less, so of equally near names the first in `known` wins.
        if (d < bestDistance) bestDistance = d, best = k;
    }
    // A word of 5 letters may be 2 edits off, one of 12 letters 4. With no known names the
    // distance stays at its maximum and the answer is "".
    const size_t allowed = std::max<size_t>(2, w.size() / 3);
    return bestDistance <= allowed ? best : "";
}

}  // namespace txhost
