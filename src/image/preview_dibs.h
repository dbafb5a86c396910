// The callback offered to an effect module during an options request when
// the editor left OPTIONDATA's callback empty: request 4 gives default
// preview DIB 1 for a non-zero selector, else DIB 0 (null when not built);
// any other request gives 1.
#pragma once
#include <windows.h>

namespace zfc {

constexpr DWORD kPreviewRequestDIB = 4;

DWORD __cdecl PreviewDIBCallback(DWORD dwSelector, DWORD dwUnused1, DWORD dwUnused2,
                                 DWORD dwRequest);

}  // namespace zfc
