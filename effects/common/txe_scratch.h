// One working buffer per module for renders that need more than the stack
// (rows of a blur, a copy of pixels a slide overwrites): grown on demand,
// kept between render calls, so a frame's tiles do not allocate afresh,
// and released when the module is unloaded.
#pragma once
#include <windows.h>
#include <stddef.h>

// At least `bytes` bytes, 16-byte aligned, valid until the next call; null
// when the memory cannot be had (the render must then do without).
BYTE* TxeScratch(size_t bytes);

// Gives the buffer back (the library entry calls it at detach).
void TxeReleaseScratch();
