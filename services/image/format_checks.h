// What the structure checks of the image formats share: byte order readers
// and the failure helpers.
#pragma once
#include "image_record.h"
#include <stdint.h>

namespace svcimage {

inline DWORD Le16(const BYTE* p) { return p[0] | (DWORD(p[1]) << 8); }
inline DWORD Le32(const BYTE* p) { return Le16(p) | (Le16(p + 2) << 16); }
inline DWORD Be16(const BYTE* p) { return (DWORD(p[0]) << 8) | p[1]; }
inline DWORD Be32(const BYTE* p) { return (Be16(p) << 16) | Be16(p + 2); }

}  // namespace svcimage
