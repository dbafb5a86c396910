// Working buffers for renders that need more than the stack (rows of a blur,
// a copy of pixels a slide overwrites): one per band slot (txe_fork.h), so
// bands on several threads never share one, grown on demand, kept between
// render calls, so a frame's tiles do not allocate afresh, and released when
// the module is unloaded.
//
// Instance safety: the buffers of a render call are a set of their own.
// Each render call takes a free set for its length (TxeTakeScratch and
// TxeGiveScratch around it, in TxeAnswerRender) and its bands inherit it, so two calls at once, on two
// instances of one module or from two editors' threads, never share a
// buffer, while calls one after the other reuse the same warm set.
#pragma once
#include <windows.h>
#include <stddef.h>

// At least `bytes` bytes, 16-byte aligned, valid until the next call in the
// same band slot of the same render call; null when the memory cannot be had
// (the render must then do without).
BYTE* TxeScratch(size_t bytes);

// A frame-sized buffer apart from the bands' (the copy of a source that the
// target overwrites), as TxeScratch.
BYTE* TxeFrameScratch(size_t bytes);

// A buffer that every band of one render call shares (rows one pass makes
// for the next), apart from the bands' and the frame copy's.  Taken on the
// calling thread before the bands start; as TxeScratch otherwise.
BYTE* TxeSharedScratch(size_t bytes);

// Takes a set of buffers for the render call starting on this thread and
// answers what TxeGiveScratch needs at its end (null: the thread already
// held one, which the call keeps).  Code that uses TxeScratch outside any
// call gets a set of its own for the thread, kept until unload.  (Plain
// functions, not a scope object: the modules link no C++ runtime, and a
// destructor would need its unwinder.)
void* TxeTakeScratch();
void TxeGiveScratch(void* taken);

// Gives every buffer back (the library entry calls it at detach).
void TxeReleaseScratch();
