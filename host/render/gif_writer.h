// An animated GIF written frame by frame through the system's imaging
// component: each frame gets its own 256-colour palette; the delay and the
// loop are set in the file when it is closed (gif_timing.h).
#pragma once
#include <string>
#include "host_images.h"

namespace txhost {

class GifWriter {
public:
    explicit GifWriter(Imaging& imaging) : imaging_(imaging) {}
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    bool open(const std::string& path, std::string& error);
    // `delay` in hundredths of a second.
    bool add(const Picture& frame, unsigned delay, std::string& error);
    bool close(std::string& error);

private:
    Imaging& imaging_;
    void* stream_ = nullptr;    // IWICStream
    void* encoder_ = nullptr;   // IWICBitmapEncoder
    bool addTiming(std::string& error);
    std::string path_;
    unsigned delay_ = 4;
};

}  // namespace txhost
