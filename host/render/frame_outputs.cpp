/*
 * Passes each rendered frame to the outputs the plan names; an empty path turns an output off.
 * open must come first, since it creates the PNG queue and works out the thumbnail size; add then
 * takes frames in order from 1, and finish or abandon ends the run. The contact sheet needs all
 * its pictures at once, so small copies gather in memory until finish lays them out.
 */
#include "frame_outputs.h"
#include "common/wide_files.h"
#include <stdio.h>
#include "common/text.h"
#include "frame_folder.h"

namespace txhost {

namespace {

constexpr DWORD kSheetFrames = 48;
constexpr LONG kThumbWidth = 192;
constexpr size_t kSheetColumns = 6;

std::string framePath(const std::string& folder, DWORD n, DWORD frames) {
    return folder + "\\" + FrameFileName(n, frames);
}

}  // namespace

bool FrameOutputs::OnSheet(DWORD n, DWORD frames) {
    if (frames <= kSheetFrames) return true;
    // n - 1 is the nearest frame to one of kSheetFrames even steps.
    for (DWORD k = 0; k < kSheetFrames; ++k)
        if (n - 1 == (DWORD)((double)k * (frames - 1) / (kSheetFrames - 1) + 0.5)) return true;
    return false;
}

bool FrameOutputs::open(LONG width, LONG height, std::string& error) {
    if (!plan_.pngFolder.empty() && !MakeFolder(plan_.pngFolder) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
        error = "the folder " + plan_.pngFolder + " could not be made: " + SystemErrorWords(GetLastError());
        return false;
    }
    if (!plan_.pngFolder.empty()) png_ = std::make_unique<PngQueue>(imaging_, PngWriterCount());
    if (!plan_.gif.empty() && !gif_.open(plan_.gif, error)) return false;
    if (!plan_.y4m.empty() && !y4m_.open(plan_.y4m, width, height, plan_.y4mInfo, plan_.y4mTvRange, error)) return false;
    thumbW_ = width > kThumbWidth ? kThumbWidth : width;
    // 1920 x 1080 becomes 192 x 108. A very wide frame can round down to height 0, hence the
    // minimum of 1; width must not be 0.
    thumbH_ = (LONG)((long long)height * thumbW_ / width);
    if (thumbH_ < 1) thumbH_ = 1;
    return true;
}

bool FrameOutputs::add(DWORD n, double progress, const Picture& frame, std::string& error) {
    if (png_ && !png_->add(framePath(plan_.pngFolder, n, plan_.frames), frame, error)) return false;
    // Relies on frames arriving as 1, 2, 3: the last number added stands for how many were queued.
    if (png_) pngAdded_ = n;
    // A GIF counts in hundredths of a second (at least 2: players slow
    // faster ones down).
    const unsigned num = plan_.y4mInfo.rateNum ? plan_.y4mInfo.rateNum : (unsigned)plan_.fps;
    const unsigned den = plan_.y4mInfo.rateNum ? plan_.y4mInfo.rateDen : 1;
    // Rounded to the nearest: 25 fps gives 112 / 25 = 4, and 30000/1001 gives 115100 / 30000 = 3.
    // At 100 fps the result is 1, raised to 2 below.
    const unsigned delay = (unsigned)((100ull * den + num / 2) / num);
    if (!plan_.gif.empty() && !gif_.add(frame, delay < 2 ? 2 : delay, error)) return false;
    if (!plan_.y4m.empty() && !y4m_.write(frame, error)) return false;
    if (!plan_.sheet.empty() && OnSheet(n, plan_.frames)) {
        SheetCell cell;
        if (!imaging_.scale(frame, thumbW_, thumbH_, cell.picture, error)) return false;
        char caption[64];
        snprintf(caption, sizeof caption, "frame %lu   %.3f", (unsigned long)n, progress);
        cell.caption = caption;
        thumbnails_.push_back(std::move(cell));
    }
    return true;
}

void FrameOutputs::abandon() {
    std::string ignored;
    if (png_ && png_->finish(ignored)) pngWritten_ = pngAdded_;
}

bool FrameOutputs::finish(std::string& error) {
    if (png_ && !png_->finish(error)) return false;
    // Set before the other outputs close, so a GIF or Y4M failure does not lose the PNG count. If
    // the PNG queue itself fails, the count stays 0.
    pngWritten_ = pngAdded_;
    if (!plan_.gif.empty() && !gif_.close(error)) return false;
    if (!plan_.y4m.empty() && !y4m_.close(error)) return false;
    if (plan_.sheet.empty()) return true;
    std::vector<SheetRow> rows;
    for (size_t i = 0; i < thumbnails_.size(); ++i) {
        if (i % kSheetColumns == 0) rows.emplace_back();
        // 48 thumbnails make 8 rows of 6. The pictures are moved out, so the sheet can be built
        // only once.
        rows.back().cells.push_back(std::move(thumbnails_[i]));
    }
    SheetLayout layout;
    layout.heading = plan_.sheetHeading;
    Picture sheet;
    return ComposeSheet(rows, layout, sheet, error) && imaging_.writePng(plan_.sheet, sheet, error);
}

std::string FrameOutputs::written(std::string (*shown)(const std::string&)) const {
    std::string s;
    auto add = [&](const std::string& part) { s += (s.empty() ? "" : ", ") + part; };
    if (!plan_.pngFolder.empty()) add(shown(plan_.pngFolder) + " (" + std::to_string(plan_.frames) + (plan_.frames == 1 ? " PNG file)" : " PNG files)"));
    if (!plan_.gif.empty()) add(shown(plan_.gif));
    if (!plan_.y4m.empty()) add(plan_.y4m == "-" ? "stdout (YUV4MPEG2)" : shown(plan_.y4m));
    if (!plan_.sheet.empty()) add(shown(plan_.sheet));
    return s;
}

}  // namespace txhost
