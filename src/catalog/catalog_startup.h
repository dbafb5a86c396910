// State that vxInit builds besides the effect table and the module files.
#pragma once
#include <windows.h>
#include "effect_modules.h"

namespace zfc {

// effect folder + "*" + the module file extension (string 40015).
extern char g_szSearchPattern[kEffectPathMax];
// vxInit's arguments, kept; nothing reads them.
extern char g_szHostFolder[kEffectPathMax];
extern LONG g_nHostOption;

}  // namespace zfc
