// An animated GIF written frame by frame, encoded here: every frame in one
// fixed palette of 6 x 7 x 6 levels of red, green and blue, ordered-dithered
// with an 8 x 8 Bayer matrix (no banding on gradients: the dither keeps
// each area's mean colour, within one level of each channel per pixel), so
// that a frame costs a table look-up and the LZW coder per pixel; looping
// forever, each frame with its delay.
#pragma once
#include <stdio.h>
#include <string>
#include <vector>
#include "imaging/images.h"

namespace txhost {

class GifWriter {
public:
    GifWriter() = default;
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    bool open(const std::string& path, std::string& error);
    // `delay` in hundredths of a second.  Every frame has the first one's size.
    bool add(const Picture& frame, unsigned delay, std::string& error);
    bool close(std::string& error);

private:
    FILE* file_ = nullptr;
    std::string path_;
    LONG width_ = 0, height_ = 0;
    std::vector<BYTE> indices_, bytes_;
};

// The palette's levels per channel, and the largest difference a channel of
// a dithered pixel can have from its source (one step between levels).
constexpr int kGifRedLevels = 6, kGifGreenLevels = 7, kGifBlueLevels = 6;
constexpr int kGifMaxError = 51;

// Frame `p` as palette indices, top row first (what the encoder codes).
void GifDither(const Picture& p, std::vector<BYTE>& indices);

// The colour of palette entry i as 0xRRGGBB.
unsigned GifPaletteColour(int i);

}  // namespace txhost
