// Key track rescale.  Runs once per render begin and per hardware-data call,
// on the instance's own track, so later readers see the rescaled positions.
#include "key_track.h"
#include "library/services.h"

namespace zfc {

namespace {

// Position of key i of nKeys when oldFrames positions become n.  The product
// is taken in 64 bits: in 32 bits it wraps for long tracks (position x n of
// 2^32 and more) and would put keys out of order.
DWORD ScaledPosition(DWORD i, DWORD nKeys, DWORD position, DWORD oldFrames, DWORD n) {
    if (i == 0) return 0;
    if (i == nKeys - 1) return n - 1;
    unsigned long long scaled = static_cast<unsigned long long>(position) * n / oldFrames;
    return scaled < n - 1 ? static_cast<DWORD>(scaled) : n - 1;
}

// Whether key i is the first of a run of keys on one position.
bool StartsRun(const TRACKKEY* keys, DWORD i) {
    return i == 0 || keys[i].nFrame != keys[i - 1].nFrame;
}

DWORD CountRuns(const TRACKKEY* keys, DWORD nKeys) {
    DWORD runs = 0;
    for (DWORD i = 0; i < nKeys; ++i)
        if (StartsRun(keys, i)) ++runs;
    return runs;
}

// Builds the merged block: the first key of every run, except that the
// final run keeps its last key; all keys on one position give the first and
// the last key.  Null when the block cannot be had.
HGLOBAL BuildMergedBlock(const TRACKKEY* keys, DWORD nKeys, DWORD runs) {
    DWORD nMerged = runs == 1 ? 2 : runs;
    HGLOBAL h = GlobalAlloc(kKeyBlockFlags, nMerged * sizeof(TRACKKEY));
    if (!h) return nullptr;
    KeyBlockLock lock(h);
    TRACKKEY* out = lock.keys();
    if (!out) {
        GlobalFree(h);
        return nullptr;
    }
    // A single run gives its first key here and its last key below.
    DWORD k = 0;
    for (DWORD i = 0; i < nKeys; ++i)
        if (StartsRun(keys, i)) out[k++] = keys[i];
    out[nMerged - 1] = keys[nKeys - 1];
    return h;
}

}  // namespace

void RescaleKeyTrack(GETEFF* pEff, DWORD nFrames) {
    KEYTRACK* track = pEff->pKeyTrack;
    // A frame count of 0 has no last position (n - 1 would wrap): nothing
    // is rendered, so the track stays as it is.
    if (!track || nFrames == 0) return;
    DWORD oldFrames = track->nFrames;
    track->nFrames = nFrames;
    if (oldFrames == 0 || oldFrames == nFrames) return;

    DWORD nKeys = track->nKeys;
    HGLOBAL hMerged = nullptr;
    DWORD runs = 0;
    {
        KeyBlockLock lock(track->hKeys);
        TRACKKEY* keys = lock.keys();
        if (!keys) return;
        for (DWORD i = 0; i < nKeys; ++i)
            keys[i].nFrame = ScaledPosition(i, nKeys, keys[i].nFrame, oldFrames, nFrames);
        runs = CountRuns(keys, nKeys);
        if (runs == nKeys) return;
        // The new block is built before the old one goes, so that a failure
        // leaves the track with a block that still holds nKeys keys.
        hMerged = BuildMergedBlock(keys, nKeys, runs);
        if (!hMerged) {
            ReportError(kErrNoMemory, kFlagNone, kAreaApplyExtra,
                        runs == 1 ? site::rescale::kTwoKeyBlock : site::rescale::kRunBlock);
            return;
        }
    }
    GlobalFree(track->hKeys);
    track->hKeys = hMerged;
    track->nKeys = runs == 1 ? 2 : runs;
}

}  // namespace zfc
