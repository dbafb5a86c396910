#include "key_math.h"
#include <float.h>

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

bool startsRun(const TRACKKEY* keys, DWORD i) { return i == 0 || keys[i].nFrame != keys[i - 1].nFrame; }

}  // namespace

DWORD ScaledKeyPosition(DWORD i, DWORD nKeys, DWORD position, DWORD oldFrames, DWORD n) {
    if (i == 0) return 0;
    if (i == nKeys - 1) return n - 1;
    // In 32 bits the product wraps for long tracks (position x n of 2^32
    // and more) and would put keys out of order.
    unsigned long long scaled = static_cast<unsigned long long>(position) * n / oldFrames;
    return scaled < n - 1 ? static_cast<DWORD>(scaled) : n - 1;
}

DWORD CountKeyRuns(const TRACKKEY* keys, DWORD nKeys) {
    DWORD runs = 0;
    for (DWORD i = 0; i < nKeys; ++i)
        if (startsRun(keys, i)) ++runs;
    return runs;
}

DWORD MergeKeyRuns(const TRACKKEY* keys, DWORD nKeys, TRACKKEY* out) {
    const DWORD runs = CountKeyRuns(keys, nKeys);
    const DWORD nMerged = runs == 1 ? 2 : runs;
    // A single run gives its first key here and its last key below.
    DWORD k = 0;
    for (DWORD i = 0; i < nKeys; ++i)
        if (startsRun(keys, i)) out[k++] = keys[i];
    out[nMerged - 1] = keys[nKeys - 1];
    return nMerged;
}

double KeyValueAt(const TRACKKEY* keys, DWORD n, DWORD f, DWORD span) {
    const DWORD last = keys[n - 1].nFrame;
    if (last == 0 || n == 1) return keys[0].fValue;
    DoublePrecision precision;
    return WalkKeys(keys, n, f, span, last);
}

}  // namespace zfc
