/*
 * Small helpers that build the text of messages and listings: bounded formatting, hex values,
 * effect flags in words, failed HRESULTs and wide strings.
 */
#include "host_text.h"
#include <stdarg.h>
#include <stdio.h>
#include "zfctxmodule.h"

namespace txhost {

// vsnprintf cuts longer text to fit and still terminates it, so the buffer cannot be overrun.
std::string Fmt(const char* f, ...) {
    char text[512];
    va_list a;
    va_start(a, f);
    vsnprintf(text, sizeof text, f, a);
    va_end(a);
    return text;
}

std::string Hex32(DWORD v) { return Fmt("0x%08lX", (unsigned long)v); }

std::string EffectFlagWords(DWORD flags) {
    std::string w;
    auto add = [&](const std::string& s) { w += (w.empty() ? "" : ", ") + s; };
    if (flags & TXE_EF_MASK) add("mask");
    if (flags & TXE_EF_FLAG80) add("0x80");
    if (flags & TXE_EF_OPTIONDATA) add("option data");
    if (flags & TXE_EF_HARDWARE) add("hardware");
    // Bits outside 0x984 are shown together as one hex value, so none is dropped; flags of 0 give
    // "0x00000000 (none)".
    if (DWORD other = flags & ~0x984u) add("other " + Hex32(other));
    return Hex32(flags) + " (" + (w.empty() ? "none" : w) + ")";
}

std::string HresultFailure(const std::string& what, HRESULT hr) {
    return what + " failed (" + Hex32((DWORD)hr) + ")";
}

// The length counts the terminator: "abc" gives n = 4, and the resize cuts it back to 3. A failed
// conversion gives 0 and ends as an empty string.
std::wstring Wide(const std::string& s) {
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(n > 0 ? n : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], n);
    w.resize(n > 0 ? n - 1 : 0);
    return w;
}

}  // namespace txhost
