/*
 * Shares a flag and a count between the program's own threads and the console control handler,
 * which Windows runs on a separate thread; hence the interlocked calls.
 */
#include "interrupt.h"
#include <windows.h>
#include <stdio.h>
#include "exit_codes.h"
#include "whole_file.h"

namespace txhost {

namespace {

volatile LONG interrupted = 0;
// A count rather than a flag, so InterruptPoint objects may nest.
volatile LONG polling = 0;

BOOL WINAPI onControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    InterlockedExchange(&interrupted, 1);
    // TRUE marks Ctrl-C as handled, so the default handler does not end the process while the work
    // stops itself.
    if (InterlockedCompareExchange(&polling, 0, 0) > 0) return TRUE;
    // Nothing polls: end here, leaving no part file behind.
    DiscardAllParts();
    fflush(stdout);
    fputs("txhost: interrupted; nothing was claimed\n", stderr);
    fflush(stderr);
    ExitProcess(kExitInterrupted);
}

}  // namespace

void WatchForInterrupt() { SetConsoleCtrlHandler(onControl, TRUE); }

bool Interrupted() { return InterlockedCompareExchange(&interrupted, 0, 0) != 0; }

InterruptPoint::InterruptPoint() { InterlockedIncrement(&polling); }

InterruptPoint::~InterruptPoint() { InterlockedDecrement(&polling); }

int InterruptedExit(const char* what) {
    DiscardAllParts();
    fflush(stdout);
    fprintf(stderr, "txhost: interrupted: %s\n", what);
    return kExitInterrupted;
}

}  // namespace txhost
