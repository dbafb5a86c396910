/*
 * Keeps one process-wide quiet flag and prints printf-style notes to stderr while that flag is
 * off.
 */
#include "notes.h"
#include <stdarg.h>
#include <stdio.h>

namespace txhost {

namespace {
bool quietNotes = false;
}

void SetQuiet(bool quiet) { quietNotes = quiet; }

bool Quiet() { return quietNotes; }

void Note(const char* format, ...) {
    if (quietNotes) return;
    va_list args;
    va_start(args, format);
    vfprintf(stderr, format, args);
    va_end(args);
}

}  // namespace txhost
