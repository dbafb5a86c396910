// The frames folder of txhost render: frame file names (frame0001.png, with
// a fifth digit and more for the whole render when it has more than 9999
// frames) and the manifest txhost keeps there, "txhost-frames.txt", listing
// the files it wrote.  A new render removes the files its manifest lists
// and no other: frames another program wrote there stay.
#pragma once
#include <windows.h>
#include <string>

namespace txhost {

// "frame0001.png" ... for a render of `frames` frames: four digits, or as
// many as the last frame number has.
std::string FrameFileName(DWORD n, DWORD frames);

constexpr const char* kFrameManifest = "txhost-frames.txt";

// Removes the files the folder's manifest lists (names only, no paths) and
// the manifest; how many were removed.
unsigned RemoveListedFrames(const std::string& folder);
// Writes the manifest of `folder`: frames 1 to `written` of a render of
// `frames` frames.  Written empty before the first frame and again with the
// frames put in place when the render ends, well or not, so that it never
// lists a file this render did not write (a crash leaves it empty: the
// frames stay rather than another program's files going).
bool WriteFrameManifest(const std::string& folder, DWORD written, DWORD frames, std::string& error);
// With -n: the first frame file of a render of `frames` that exists, or "".
std::string FirstExistingFrame(const std::string& folder, DWORD frames);

}  // namespace txhost
