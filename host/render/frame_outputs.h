// Where the frames of txhost render go: PNG files in a folder, an animated
// GIF, a YUV4MPEG2 stream (a file or stdout) and a contact sheet, any of
// them at once.  Each frame is handed over once and not kept, except as a
// thumbnail for the sheet.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "contact_sheet.h"
#include "gif_writer.h"
#include "imaging/images.h"
#include "png_queue.h"
#include "y4m_writer.h"

namespace txhost {

struct OutputPlan {
    std::string pngFolder;   // empty: no PNG files
    std::string gif, y4m, sheet;
    bool y4mTvRange = false;   // Y 16..235, chroma 16..240 instead of full range
    DWORD frames = 0;
    int fps = 25;               // the GIF's rate, when y4mInfo's is not set
    Y4mStreamInfo y4mInfo;      // the Y4M stream's rate, pixel aspect, tags
    std::string sheetHeading;
};

class FrameOutputs {
public:
    FrameOutputs(Imaging& imaging, const OutputPlan& plan) : imaging_(imaging), plan_(plan) {}
    bool open(LONG width, LONG height, std::string& error);
    // Frame n (1-based) with the progress value the manager gave it.
    bool add(DWORD n, double progress, const Picture& frame, std::string& error);
    bool finish(std::string& error);
    // A render that stops early: the PNG files queued so far are written
    // (each whole), nothing else is finished.
    void abandon();
    // The PNG frames put in place, from frame 1 on.
    DWORD pngWritten() const { return pngWritten_; }
    // What was written, for the closing line: "frames/ (25 PNG files), a.gif",
    // each path as `shown` gives it.
    std::string written(std::string (*shown)(const std::string&)) const;

    // The frames a sheet shows: all up to 48, else 48 spread evenly
    // (always the first and the last).
    static bool OnSheet(DWORD n, DWORD frames);

private:
    Imaging& imaging_;
    OutputPlan plan_;
    GifWriter gif_;
    Y4mWriter y4m_;
    std::unique_ptr<PngQueue> png_;   // the PNG files, written while the next frames render
    std::vector<SheetCell> thumbnails_;
    LONG thumbW_ = 0, thumbH_ = 0;
    DWORD pngAdded_ = 0, pngWritten_ = 0;
};

}  // namespace txhost
