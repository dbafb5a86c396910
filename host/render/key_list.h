// The --keys list of txhost render ("0:0,12:1,24:0": frame:value pairs) and
// the progress value the manager gives a frame from a key track, so that a
// contact sheet can print the progress under each picture.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "zfctxeff.h"

namespace txhost {

// Parses "F:V,F:V,...": at least two keys, the first at frame 0, frames
// rising, values finite.  False with `error` otherwise.
bool ParseKeyList(const std::string& text, std::vector<TRACKKEY>& keys, std::string& error);

// Parses "P,P,...": finite progress values, which become keys at frames 0,
// 1, 2, ... so that frame n of the render has the n-th value.  One value
// gives two equal keys (a track has at least two), for a one-frame render.
bool ParseProgressList(const std::string& text, std::vector<TRACKKEY>& keys, std::string& error);

// The key track value at frame f (0-based) of a render of `frames` frames,
// by the manager's own arithmetic (zfc_keys): the track of `trackFrames`
// positions (0: the last key's frame + 1, as --keys sets it) rescaled to
// the render's frames, then read at f.
double KeyTrackValue(const std::vector<TRACKKEY>& keys, DWORD f, DWORD frames, DWORD trackFrames = 0);

}  // namespace txhost
