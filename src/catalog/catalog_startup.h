// Catalog start-up and end.
#pragma once
#include <windows.h>

namespace zfc {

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
