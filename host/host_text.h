// Words shared by txhost's commands: printf-style formatting and the effect
// flags spelt out, so every command writes them the same way.
#pragma once
#include <windows.h>
#include <string>

namespace txhost {

// printf into a string of at most 511 characters.
std::string Fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
// "0x0000ABCD".
std::string Hex32(DWORD v);
// "0x00000804 (mask, hardware)": the flags in hex, then the bits by name.
std::string EffectFlagWords(DWORD flags);

}  // namespace txhost
