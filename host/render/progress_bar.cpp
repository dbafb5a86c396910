/*
 * Draws a progress line on stderr and redraws it in place with a carriage return. The constructor
 * decides once whether to draw at all and starts the clock; update measures from that start, and
 * Line builds the text without touching any state. finish ends the line, and the destructor calls
 * it too.
 */
#include "progress_bar.h"
#include <stdio.h>
#include "common/notes.h"

namespace txhost {

bool ProgressBar::StderrIsTerminal() {
    return GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_CHAR;
}

std::string ProgressBar::Line(DWORD done, DWORD total, double seconds, int width) {
    if (width < 1) width = 1;
    // 60 marks, two brackets and the closing zero take 63 of the 64 bytes in bar.
    if (width > 60) width = 60;
    // The product is taken in 64 bits. 12 of 25 frames at width 30 fill 360 / 25 = 14 marks; a
    // total of 0 fills them all.
    int filled = total ? (int)((unsigned long long)(done < total ? done : total) * width / total) : width;
    char bar[64];
    bar[0] = '[';
    for (int i = 0; i < width; ++i) bar[1 + i] = i < filled ? '#' : '.';
    bar[1 + width] = ']';
    bar[2 + width] = 0;
    const double fps = seconds > 0 ? done / seconds : 0.0;
    char text[128];
    if (done && fps > 0) {
        const unsigned long left = (unsigned long)((total - done) / fps + 0.5);
        snprintf(text, sizeof text, "  %lu/%lu frames  %.1f fps  %lu:%02lu left", (unsigned long)done,
                 (unsigned long)total, fps, left / 60, left % 60);
    } else {
        snprintf(text, sizeof text, "  %lu/%lu frames", (unsigned long)done, (unsigned long)total);
    }
    return std::string(bar) + text;
}

ProgressBar::ProgressBar(const std::string& what, DWORD total)
    : what_(what), total_(total), active_(StderrIsTerminal() && !Quiet()) {
    QueryPerformanceFrequency(&frequency_);
    QueryPerformanceCounter(&start_);
}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(DWORD done) {
    if (!active_) return;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // At most ten redraws a second, and always the last frame.
    if (drawn_ && done < total_ && (now.QuadPart - lastDraw_.QuadPart) * 10 < frequency_.QuadPart) return;
    lastDraw_ = now;
    const double seconds = (double)(now.QuadPart - start_.QuadPart) / (double)frequency_.QuadPart;
    fprintf(stderr, "\r%s %s", what_.c_str(), Line(done, total_, seconds, 30).c_str());
    fflush(stderr);
    drawn_ = true;
}

void ProgressBar::finish() {
    if (drawn_) fputc('\n', stderr);
    // Cleared so that the destructor's call after an explicit finish adds no second newline.
    drawn_ = false;
}

}  // namespace txhost
