// Words shared by txhost's commands: printf-style formatting, the effect
// flags and failed imaging calls spelt out, so every command writes them the
// same way.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace txhost {

// printf into a string of at most 511 characters.
std::string Fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
// "0x0000ABCD".
std::string Hex32(DWORD v);
// A fixed-width text field of the manager's records, up to its NUL or its
// width, whichever comes first.
std::string FieldText(const char* field, size_t width);
// "0x00000804 (mask, hardware)": the flags in hex, then the bits by name.
std::string EffectFlagWords(DWORD flags);
// "<what> failed: access is denied (0x80070005)": a call that did not
// succeed, in words with the code after them.
std::string HresultFailure(const std::string& what, HRESULT hr);
// An HRESULT in words, then its code: "not enough memory (0x8007000E)".
std::string HresultWords(HRESULT hr);
// A Windows error code (GetLastError) in words, then its code:
// "the system cannot find the path specified (error 3)".
std::string SystemErrorWords(DWORD code);
// txhost's text (UTF-8: paths, arguments) as UTF-16, for wide calls.
std::wstring Wide(const std::string& s);
// Text as UTF-8 for JSON and HTML: UTF-8 as it is, the manager's ANSI
// strings converted.
std::string Utf8(const std::string& text);

// The shortest decimal that reads back as the same float (0.0001, not
// 9.99999975e-05); "null" when not finite, for JSON.
std::string ShortFloat(float v);

// The known name nearest to `word` (letter case ignored; an edit distance
// of at most a third of its length, or at least 2), or "" when none is close.
std::string Nearest(const std::string& word, const std::vector<std::string>& known);

}  // namespace txhost
