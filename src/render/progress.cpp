// Key track look-up for the per-frame progress value.  The arithmetic is the
// render contract's (double precision, unsigned frame offsets), in
// instance/key_math.cpp, shared with txhost; the guards cover tracks the
// rescale did not shape: a single key, a first key after frame 0, and keys
// that a short span puts on the same frame.
#include "progress.h"
#include <float.h>
#include <math.h>
#include "instance/key_math.h"
#include "instance/key_track.h"

namespace zfc {

bool KeyTrackValue(const KEYTRACK* track, DWORD f, DWORD span, float* value) {
    if (!track || track->nKeys == 0) return false;
    // The count comes from the editor's record: the block must hold it.
    if (GlobalSize(track->hKeys) / sizeof(TRACKKEY) < track->nKeys) return false;
    KeyBlockLock lock(track->hKeys);
    const TRACKKEY* keys = lock.keys();
    if (!keys) return false;
    const double v = KeyValueAt(keys, track->nKeys, f, span);
    float result = static_cast<float>(v);
    // Key values from a project file may be anything; the module gets a
    // finite progress in any case.
    if (!isfinite(result)) result = isnan(result) ? 0.0f : (result > 0 ? FLT_MAX : -FLT_MAX);
    *value = result;
    return true;
}

}  // namespace zfc
