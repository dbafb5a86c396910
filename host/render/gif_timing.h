// Frame delays and looping for a GIF file whose encoder left them out (the
// imaging component under Wine writes neither its graphic control nor its
// application extension): every image gets a graphic control extension
// with the delay, and the file a loop-forever application extension.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace txhost {

// Rewrites `gif` in place; false with `error` (and `gif` unchanged) when it
// is not a GIF whose blocks can be followed to the trailer.
bool SetGifTiming(std::vector<BYTE>& gif, unsigned delayCs, std::string& error);

}  // namespace txhost
