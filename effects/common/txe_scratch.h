// Working buffers for renders that need more than the stack (rows of a blur,
// a copy of pixels a slide overwrites): one per band slot (txe_fork.h), so
// bands on several threads never share one, grown on demand, kept between
// render calls, so a frame's tiles do not allocate afresh, and released when
// the module is unloaded.
#pragma once
#include <windows.h>
#include <stddef.h>

// At least `bytes` bytes, 16-byte aligned, valid until the next call in the
// same band slot; null when the memory cannot be had (the render must then
// do without).
BYTE* TxeScratch(size_t bytes);

// A frame-sized buffer apart from the bands' (the copy of a source that the
// target overwrites), as TxeScratch.
BYTE* TxeFrameScratch(size_t bytes);

// Gives every buffer back (the library entry calls it at detach).
void TxeReleaseScratch();
