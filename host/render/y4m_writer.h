// Raw YUV4MPEG2 output of txhost render, to a file or to stdout ("-"), so
// that any video tool can take the frames: 4:2:0 with JPEG chroma siting and
// BT.601 colour, full range (0..255) or TV range (Y 16..235, chroma
// 16..240), chroma planes rounded up for odd sizes.  The conversion is
// integer: 16-bit fixed-point weights, each chroma sample from the sum of
// its 2 x 2 pixels (an edge pixel counted twice on odd sizes), rounded.
#pragma once
#include <stdio.h>
#include <string>
#include <vector>
#include "imaging/images.h"

namespace txhost {

class Y4mWriter {
public:
    Y4mWriter() = default;
    ~Y4mWriter();
    Y4mWriter(const Y4mWriter&) = delete;
    Y4mWriter& operator=(const Y4mWriter&) = delete;

    // Opens the file (or stdout for "-", switched to binary) and writes the
    // stream header for width x height at `fps` frames per second.
    bool open(const std::string& path, LONG width, LONG height, int fps, bool tvRange, std::string& error);
    bool write(const Picture& frame, std::string& error);
    bool close(std::string& error);

private:
    FILE* file_ = nullptr;
    bool stdout_ = false;
    std::string path_;
    LONG width_ = 0, height_ = 0;
    bool tvRange_ = false;
    std::vector<BYTE> planes_;
};

// The three planes of one frame: Y (width x height), then U and V
// (ceil(width / 2) x ceil(height / 2)), top row first.
void PictureToYuv420(const Picture& p, std::vector<BYTE>& planes, bool tvRange = false);

}  // namespace txhost
