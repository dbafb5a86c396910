// Preview pictures for the editor and for effect modules.
//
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

// vxGetDefaultDIB: default preview DIB nIndex (0..5, still owned here) in
// *ppDIB; 1, or 0 when it is not built.  An index outside 0..5 answers 1 and
// leaves *ppDIB alone.
int GetDefaultDIB(int nIndex, BITMAPINFOHEADER** ppDIB);

// The module's hardware preview bitmap (resource 104) as a new 24-bit DIB in
// *ppDIB, which then belongs to the caller.  After a report *ppDIB is left
// alone when the bitmap is missing, and null when it cannot be converted.
// Each DIB handed out is recorded until ReleaseIssuedDIB frees it.
void LoadModulePreviewDIB(HMODULE module, BITMAPINFOHEADER** ppDIB);

// vxReleaseDIB: frees a DIB that LoadModulePreviewDIB handed out and that
// has not been freed yet (1); anything else, the editor's own blocks and the
// manager's default pictures and mask among them, is left alone (0).
int ReleaseIssuedDIB(BITMAPINFOHEADER* dib);

}  // namespace zfc
