// Raw YUV4MPEG2 output of txhost render, to a file or to stdout ("-"), so
// that any video tool can take the frames: 4:2:0 (tagged with JPEG chroma
// siting, or a moving source's own 4:2:0 tag) and BT.601 colour (BT.709,
// tagged XCOLORMATRIX=BT709, when the first moving source is), full range
// (0..255) or TV range (Y 16..235, chroma 16..240), chroma planes rounded
// up for odd sizes.  Each frame is converted on the caller's thread and
// written on a thread of its own while the next one renders.  The conversion is
// integer: 16-bit fixed-point weights, each chroma sample from the sum of
// its 2 x 2 pixels (an edge pixel counted twice on odd sizes), rounded.
#pragma once
#include <stdio.h>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "imaging/images.h"

namespace txhost {

// What the stream header says besides the size and range.
struct Y4mStreamInfo {
    unsigned rateNum = 25, rateDen = 1;
    unsigned aspectNum = 1, aspectDen = 1;
    std::string chromaTag = "420jpeg";
    bool bt709 = false;
};

class Y4mWriter {
public:
    Y4mWriter() = default;
    ~Y4mWriter();
    Y4mWriter(const Y4mWriter&) = delete;
    Y4mWriter& operator=(const Y4mWriter&) = delete;

    // Opens the file (or stdout for "-", switched to binary) and writes the
    // stream header for width x height at `fps` frames per second.  A file
    // is written as its part name and renamed by close when whole; a writer
    // destroyed unclosed leaves the target as it was.
    bool open(const std::string& path, LONG width, LONG height, int fps, bool tvRange, std::string& error);
    bool open(const std::string& path, LONG width, LONG height, const Y4mStreamInfo& info, bool tvRange,
              std::string& error);
    bool write(const Picture& frame, std::string& error);
    bool close(std::string& error);

private:
    void writeLoop();
    bool writeAll(const void* data, size_t n);
    bool waitIdle(std::string& error);
    bool stopThread(std::string& error);

    FILE* file_ = nullptr;
    HANDLE handle_ = nullptr;   // file_'s, for the frames
    bool stdout_ = false;
    std::string path_;
    LONG width_ = 0, height_ = 0;
    bool tvRange_ = false, bt709_ = false;
    std::vector<BYTE> planes_[2];   // one being written, one being filled
    int filling_ = 0;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::vector<BYTE>* pending_ = nullptr;   // handed to the thread
    bool busy_ = false, stopping_ = false, failed_ = false;
    std::string error_;
};

// The three planes of one frame: Y (width x height), then U and V
// (ceil(width / 2) x ceil(height / 2)), top row first.
void PictureToYuv420(const Picture& p, std::vector<BYTE>& planes, bool tvRange = false, bool bt709 = false);

}  // namespace txhost
