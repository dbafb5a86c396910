// Key track rescale.  Runs once per render begin and per hardware-data call,
// on the instance's own track, so later readers see the rescaled positions.
#include "key_track.h"
#include "key_math.h"
#include "library/services.h"

namespace zfc {

namespace {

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
    MergeKeyRuns(keys, nKeys, out);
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
            keys[i].nFrame = ScaledKeyPosition(i, nKeys, keys[i].nFrame, oldFrames, nFrames);
        runs = CountKeyRuns(keys, nKeys);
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
