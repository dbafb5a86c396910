// YUV4MPEG2 input of txhost render: a stream read from a file, a named pipe
// or standard input ("-"), each frame converted to a 24-bit picture.
//
// Read: 4:2:0 (C420jpeg, C420mpeg2, C420paldv and plain C420), 4:2:2, 4:4:4
// (C444alpha: the alpha plane skipped) and mono, 8 bits, any size (chroma
// planes rounded up on odd sizes, as the format says).  Range from
// XCOLORRANGE=FULL or LIMITED; unstated means TV range, as video tools
// write it.  Matrix from XCOLORMATRIX=BT601 or BT709 (the tag txhost's own
// writer puts on a BT.709 stream); unstated means BT.601, what ffmpeg's
// scaler assumes for a stream that does not say.  Refused with the reason:
// interlaced frames (a transition mixes whole frames), samples of more than
// 8 bits, and a header the format does not allow.
//
// Chroma is upsampled by sample replication whatever the siting: each
// chroma sample covers its 2 x 2 (4:2:0) or 2 x 1 (4:2:2) pixels.  The
// writer averages the same blocks, so a frame read and written again keeps
// its chroma (up to RGB rounding), and the siting tag is carried to the
// output so that players place it where the source had it.
#pragma once
#include <windows.h>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "imaging/images.h"

namespace txhost {

enum class ChromaLayout { C420, C422, C444, Mono };

struct Y4mFormat {
    LONG width = 0, height = 0;
    unsigned rateNum = 0, rateDen = 0;       // 0: not stated
    unsigned aspectNum = 0, aspectDen = 0;   // 0: not stated
    ChromaLayout layout = ChromaLayout::C420;
    std::string chromaTag = "420jpeg";       // the C tag as given (4:2:0 siting)
    bool alpha = false;                      // C444alpha: a fourth plane, skipped
    bool tvRange = true;
    bool bt709 = false;
    // Bytes of one frame's planes.
    size_t frameBytes() const;
    // The planes' offsets: Y at 0, then U and V (chroma width x height each).
    LONG chromaWidth() const;
    LONG chromaHeight() const;
};

// The stream header line without its "YUV4MPEG2 " and newline; false with
// the reason for one that cannot be read.
bool ParseY4mHeader(const std::string& fields, Y4mFormat& format, std::string& error);

// One frame's planes (as the format lays them out) into `out`, a 24-bit
// bottom-up picture of the stream's size; vectorised, in bands on the
// module library's thread pool, as the writer converts.
void YuvToPicture(const Y4mFormat& format, const BYTE* planes, Picture& out);

class Y4mReader {
public:
    Y4mReader() = default;
    ~Y4mReader();
    Y4mReader(const Y4mReader&) = delete;
    Y4mReader& operator=(const Y4mReader&) = delete;

    // Opens the stream ("-": standard input) and reads its header.  `already`
    // holds bytes of the stream read before (a look at its first bytes).
    bool open(const std::string& path, std::string& error);
    bool open(HANDLE handle, bool own, const std::string& name, const std::string& already, std::string& error);
    const Y4mFormat& format() const { return format_; }
    // Frames in the stream when it is a file whose frames have bare FRAME
    // lines; -1 when that cannot be known before reading (a pipe).
    long long knownFrames() const { return knownFrames_; }

    enum Result { Frame, End, Failed };
    // The next frame, converted; End after the last whole frame; Failed
    // with the reason (a frame cut short names the frame and its bytes).
    // The next frame is read on a thread of its own while this one is used.
    Result read(Picture& out, std::string& error);

private:
    struct Raw {
        std::vector<BYTE> planes;
        Result result = End;
        std::string error;
    };
    bool fill();
    bool readLine(std::string& line, size_t limit);
    bool readExact(BYTE* to, size_t n, size_t& got);
    void readFrame(Raw& raw, unsigned long number);
    void prefetchLoop();

    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool own_ = false;
    std::string name_;
    Y4mFormat format_;
    long long knownFrames_ = -1;
    std::vector<BYTE> buffer_;
    size_t at_ = 0, end_ = 0;
    bool eof_ = false;
    unsigned long frameNumber_ = 0;   // frames handed out

    // One frame read ahead: the thread fills `ahead_` while the caller
    // converts the last one.
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Raw ahead_;
    bool aheadReady_ = false, wanted_ = false, stopping_ = false;
    Raw current_;
};

}  // namespace txhost
