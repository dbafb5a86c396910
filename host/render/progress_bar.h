// The progress line of a long render on stderr: frames done, frames per
// second and time left, redrawn in place.  Quiet when stderr is not a
// terminal (a log file or a pipe gets no carriage-return noise).
#pragma once
#include <windows.h>
#include <string>

namespace txhost {

class ProgressBar {
public:
    ProgressBar(const std::string& what, DWORD total);
    ~ProgressBar();
    void update(DWORD done);
    void finish();   // ends the line (if one was drawn)
    static bool StderrIsTerminal();
    // "[#####.....]  12/25 frames  9.8 fps  0:01 left", for a width of 10.
    static std::string Line(DWORD done, DWORD total, double seconds, int width);

private:
    std::string what_;
    DWORD total_;
    bool active_;
    bool drawn_ = false;
    LARGE_INTEGER start_{}, frequency_{}, lastDraw_{};
};

}  // namespace txhost
