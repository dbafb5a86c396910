// Key track look-up for the per-frame progress value.  The arithmetic is the
// render contract's (double precision, unsigned frame offsets); the guards
// cover tracks the rescale did not shape: a single key, a first key after
// frame 0, and keys that a short span puts on the same frame.
#include "progress.h"
#include <float.h>
#include <math.h>
#include "instance/key_track.h"

namespace zfc {

namespace {

// While this lives the x87 rounds every operation to double.  An editor
// thread at extended precision would otherwise keep the ratio unrounded,
// and a key's frame trunc(position x ratio + 0.5) could come out one
// higher (3/94: 47 x ratio + 0.5 is just below 2 in double).  The
// editor's setting is put back.
class DoublePrecision {
public:
    DoublePrecision() : saved_(_control87(0, 0)) { _control87(_PC_53, _MCW_PC); }
    ~DoublePrecision() { _control87(saved_, _MCW_PC); }
    DoublePrecision(const DoublePrecision&) = delete;
    DoublePrecision& operator=(const DoublePrecision&) = delete;
private:
    unsigned int saved_;
};

DWORD KeyFrame(const TRACKKEY& key, double ratio) {
    return static_cast<DWORD>(key.nFrame * ratio + 0.5);
}

// The walk over the keys: the value at frame f of keys[0..n-1], n >= 2,
// with the last key (at position last, not 0) stretched to frame span.
// Not inlined: its arithmetic must run after the precision is set, and the
// compiler would be free to move it across the setting.
__attribute__((noipa)) double WalkKeys(const TRACKKEY* keys, DWORD n, DWORD f, DWORD span,
                                       DWORD last) {
    const double ratio = static_cast<double>(span) / last;
    DWORD k = n - 1;
    for (DWORD i = 0; i < n; ++i) {
        DWORD m = KeyFrame(keys[i], ratio);
        if (f == m) return keys[i].fValue;
        if (f < m) {
            k = i;
            break;
        }
    }
    // Before the first key's frame (a track not starting at 0) the value
    // holds at the first key.
    if (k == 0) return keys[0].fValue;
    DWORD m0 = KeyFrame(keys[k - 1], ratio);
    LONG dm = static_cast<LONG>(KeyFrame(keys[k], ratio) - m0);
    // Keys that land on one frame give no line to follow: the value holds
    // at the later key.
    if (dm == 0) return keys[k].fValue;
    DWORD df = f - m0;
    return keys[k - 1].fValue +
           static_cast<double>(df) / dm * (static_cast<double>(keys[k].fValue) - keys[k - 1].fValue);
}

}  // namespace

bool KeyTrackValue(const KEYTRACK* track, DWORD f, DWORD span, float* value) {
    if (!track || track->nKeys == 0) return false;
    // The count comes from the editor's record: the block must hold it.
    if (GlobalSize(track->hKeys) / sizeof(TRACKKEY) < track->nKeys) return false;
    KeyBlockLock lock(track->hKeys);
    const TRACKKEY* keys = lock.keys();
    if (!keys) return false;
    DWORD n = track->nKeys;
    DWORD last = keys[n - 1].nFrame;
    double v;
    if (last == 0 || n == 1) {
        v = keys[0].fValue;
    } else {
        DoublePrecision precision;
        v = WalkKeys(keys, n, f, span, last);
    }
    float result = static_cast<float>(v);
    // Key values from a project file may be anything; the module gets a
    // finite progress in any case.
    if (!isfinite(result)) result = isnan(result) ? 0.0f : (result > 0 ? FLT_MAX : -FLT_MAX);
    *value = result;
    return true;
}

}  // namespace zfc
