// The start and the end of the whole product: vxInit, vxEnd and the host
// object's constructor and destructor, each one call of lifecycle.cpp.
#pragma once

namespace zfc {

// vxInit: 1 started, 2 no module file gave a descriptor, 0 failed.
int StartProduct(const char* hostFolder, int hostOption);

// vxEnd: releases what StartProduct built, so that it may run again.
void EndProduct();

// The host object's constructor: forgets (without freeing) the shared state
// a previous object left, since the editor uses one object at a time.
void ForgetProductState();

// The host object's destructor, before it frees its own module handles:
// releases what is left of the product's state, whether vxEnd ran or not.
void EndHostObject();

}  // namespace zfc
