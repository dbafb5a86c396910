// The key-track arithmetic alone, on plain arrays of keys: the rescale of
// key positions to a render's frame count with its merge of keys that land
// on one position, and the value at a frame with the precision guard.  A
// library of its own (zfc_keys) so that the manager's key track and
// render, and txhost's labels, run the very same code.
#pragma once
#include <windows.h>
#include "zfctx.h"   // TRACKKEY

namespace zfc {

// Position of key i of nKeys when oldFrames positions become n: first key
// to 0, last to n - 1, the others proportionally (in 64 bits).
DWORD ScaledKeyPosition(DWORD i, DWORD nKeys, DWORD position, DWORD oldFrames, DWORD n);

// The runs of keys on one position among keys[0..nKeys-1].
DWORD CountKeyRuns(const TRACKKEY* keys, DWORD nKeys);
// The merged keys into `out` (room for max(runs, 2)): the first key of every
// run, except that the final run keeps its last key; all keys on one
// position give the first and the last key.  The count written.
DWORD MergeKeyRuns(const TRACKKEY* keys, DWORD nKeys, TRACKKEY* out);

// The value at frame f (0-based) of keys[0..n-1], n >= 1, the last key's
// position stretched to frame `span`: linear between keys, continued past
// the last key along the last two, held at the first key before it and at
// the later key where two land on one frame.  Runs at double precision
// whatever the caller's x87 setting (put back after).  Not yet made finite.
double KeyValueAt(const TRACKKEY* keys, DWORD n, DWORD f, DWORD span);

}  // namespace zfc
