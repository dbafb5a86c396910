// Catalog start-up and end, and the state that start-up builds besides the
// effect table and the module files.
#pragma once
#include <windows.h>
#include "effect_modules.h"

namespace zfc {

// effect folder + "*" + the module file extension (string 40015).
extern char g_szSearchPattern[kEffectPathMax];
// vxInit's arguments, kept; nothing reads them.
extern char g_szHostFolder[kEffectPathMax];
extern LONG g_nHostOption;

// vxInit: the default DIBs, the apply pool, the effect folder paths and the
// effect table.  vxInit's result: 1 started, 2 no module file gave a
// descriptor, 0 failed.
int StartCatalog(const char* hostFolder, int hostOption);

// vxEnd: releases the pools, the default DIBs, the effect table and the
// render module cache.
void EndCatalog();

// Forgets vxInit's arguments (the host object's constructor).
void ForgetHostArguments();

}  // namespace zfc
