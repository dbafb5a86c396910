// Ctrl-C (SIGINT under Wine, which reaches the process as a console control
// event), Ctrl-Break and the console closing: work that polls Interrupted()
// stops at the next frame, removes what it had not finished and exits 130;
// anywhere else the process says so, removes the part files in flight and
// exits 130 at once.
#pragma once

namespace txhost {

// Installs the console control handler; once, at start.
void WatchForInterrupt();
// True once an interrupt came.
bool Interrupted();

// While one of these lives, an interrupt only raises the flag: the work
// that made it polls Interrupted() and ends itself.
class InterruptPoint {
public:
    InterruptPoint();
    ~InterruptPoint();
    InterruptPoint(const InterruptPoint&) = delete;
    InterruptPoint& operator=(const InterruptPoint&) = delete;
};

// "txhost: interrupted: ..." on stderr, and the exit code 130.
int InterruptedExit(const char* what);

}  // namespace txhost
