// The catalog's start-up and end (the product's order is in api/lifecycle.h).
#pragma once
#include <windows.h>

namespace zfc {

// vxInit's first step: records the host option, reads the compare setting
// into *compare and refuses (reported) a start-up while the effect table is
// filled, before anything is built.
bool AdmitCatalogStart(int hostOption, bool* compare);

// vxInit once the default DIBs and the apply pool exist: the host folder
// text, the effect folder paths and the effect table; a start-up that sorts
// the table ends by emptying the render module cache.  vxInit's result: 1
// started, 2 no module file gave a descriptor, 0 failed.
int StartCatalog(const char* hostFolder, bool compare);

// vxEnd's catalog part: releases the effect table.
void EndCatalog();

// Forgets vxInit's arguments (the host object's constructor).
void ForgetHostArguments();

}  // namespace zfc
