// Options requests (vxOptionDB).
#pragma once
#include "zfctxeff.h"

namespace zfc {

// The render entry's answer to command 0, or 0 when the instance's module or
// its entry cannot be had.
int RunOptionsRequest(GETEFF* pEff, OPTIONDATA* pOption);

}  // namespace zfc
