// The progress value of a frame: the instance's key track read at a frame
// position, the key positions stretched to a span of frames.
#pragma once
#include <windows.h>
#include "zfctxeff.h"

namespace zfc {

// The track's value at frame f (0-based) with the keys' positions scaled so
// that the last key falls on frame `span`.  Between two keys the value runs
// on the line through them; past the last key it goes on along the line
// through the last two.  Always finite.  False when the track cannot be
// read at all: no track, no keys, or a key block smaller than its count.
bool KeyTrackValue(const KEYTRACK* track, DWORD f, DWORD span, float* value);

// The 0-based frame and the span of a vxApply call, from the editor's frame
// number (counted from 1) and frame count.  Frame number 0 is taken as the
// first frame and a count of 0 as a single frame, so neither wraps.
inline DWORD FrameIndex(DWORD frameNumber) { return frameNumber ? frameNumber - 1 : 0; }
inline DWORD FrameSpan(DWORD frameCount) { return frameCount ? frameCount - 1 : 0; }

}  // namespace zfc
