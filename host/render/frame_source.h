// The two sources of txhost render, still or moving, each frame fitted to
// the render size with the --fit rules:
//   - a picture file (what ReadSourceImage reads): one frame, repeated;
//   - a YUV4MPEG2 stream: a file or named pipe whose first bytes are
//     "YUV4MPEG2 ", or "-" for standard input (y4m_reader.h);
//   - an image sequence: a printf-style pattern ("a%04d.png", numbered from
//     0 or 1, as ffmpeg's image2 reader looks) or a folder of pictures in
//     name order.
// Frames are taken in step: frame n of the render uses frame n of each.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "imaging/images.h"
#include "imaging/picture_fit.h"
#include "render/y4m_reader.h"

namespace txhost {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual bool moving() const = 0;
    // Frames it holds; -1 when only its end tells (a pipe); 0 for a still.
    virtual long long frames() const = 0;
    // Its own size, known once opened.
    virtual LONG width() const = 0;
    virtual LONG height() const = 0;
    // The stream's own description (rate, aspect, sampling), or null.
    virtual const Y4mFormat* streamFormat() const { return nullptr; }
    // Frame n (1-based, rising by one each call) fitted to width x height;
    // null with `error` when the source ends before it or fails.
    virtual const Picture* frame(unsigned long n, LONG width, LONG height, Fit fit, std::string& error) = 0;
    const std::string& name() const { return name_; }

protected:
    std::string name_;
};

// Opens `path` as the source it is (see above).  "-" is standard input.
bool OpenFrameSource(Imaging& imaging, const std::string& path, std::unique_ptr<FrameSource>& out,
                     std::string& error);

// A frame rate as "25", "30000/1001" or "29.97" (a decimal becomes a
// fraction of thousandths, reduced): above 0, at most 1000.
bool ParseRate(const std::string& text, unsigned& num, unsigned& den);

// The files of an image sequence in order (a pattern or a folder); false
// when `path` names none (not a pattern, not a folder).
bool SequenceFiles(const std::string& path, std::vector<std::string>& files);

}  // namespace txhost
