// An instance's key track: the block of TRACKKEY records behind hKeys, and
// the rescale to a render's frame count that apply begin and the hardware
// data gathering run on the instance's own track.
#pragma once
#include <windows.h>
#include "zfctxeff.h"

namespace zfc {

constexpr UINT kKeyBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Locks a key block for the scope; keys() is null when it cannot be locked
// (no block, or a block of zero bytes).
class KeyBlockLock {
public:
    explicit KeyBlockLock(HGLOBAL h) : h_(h), p_(h ? static_cast<TRACKKEY*>(GlobalLock(h)) : nullptr) {}
    ~KeyBlockLock() { if (p_) GlobalUnlock(h_); }
    KeyBlockLock(const KeyBlockLock&) = delete;
    KeyBlockLock& operator=(const KeyBlockLock&) = delete;
    TRACKKEY* keys() const { return p_; }
private:
    HGLOBAL h_;
    TRACKKEY* p_;
};

// Rescales the instance's key track in place to nFrames frame positions:
// first key to 0, last key to nFrames - 1, the others proportionally, then
// adjacent keys on the same position merged.  Failures are reported in
// area 8 and leave a track whose block still holds nKeys keys.  A null track
// and a frame count of 0 leave everything as it is.
void RescaleKeyTrack(GETEFF* pEff, DWORD nFrames);

}  // namespace zfc
