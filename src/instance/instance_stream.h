// The packed instance stream of the editor's project files (vxPack,
// vxUnpack; the layout is described beside the code).
#pragma once
#include <windows.h>
#include "zfctxeff.h"

namespace zfc {

// The stream's length; the stream itself too when pBuffer is not null.  0 for
// a null record.
int PackInstance(const GETEFF* pEff, BYTE* pBuffer);
// 1 unpacked (nEffectNo -1 when the effect is not installed), 0 for a broken
// stream or a failed allocation.
int UnpackInstance(GETEFF* pEff, const BYTE* pBuffer, int cbBuffer);

}  // namespace zfc
