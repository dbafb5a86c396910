// txhost: a command-line stand-in for the editor.  Its commands and their
// options are rows of one table (commands/command_line.cpp), from which
// `txhost help` is generated; exit codes are common/exit_codes.h.  The
// installation is the folder of txhost.exe; relative paths are taken from
// the folder it was started in.  This file only sets up the process around
// the commands: the crash guard, the interrupt, the wide command line.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>
#include <shellapi.h>
#include "commands/command_line.h"
#include "common/interrupt.h"
#include "common/wide_files.h"
#include "session/set_aside.h"

namespace {

// As an editor's own crash handling would: say what happened and end the
// process at once (no debugger, no crash dialog).  A module that did this
// during the catalog scan is set aside by the next start-up.
LONG WINAPI reportCrash(EXCEPTION_POINTERS* e) {
    fflush(stdout);
    const std::string module = txhost::ModuleInHand();
    fprintf(stderr, "txhost: ended by exception 0x%08lX at %p; %s\n",
            (unsigned long)e->ExceptionRecord->ExceptionCode, e->ExceptionRecord->ExceptionAddress,
            module.empty() ? "an effect module that caused it while the catalog scanned it is set aside at the "
                             "next start-up"
                           : module.c_str());
    fflush(stderr);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

int main(int, char**) {
    SetUnhandledExceptionFilter(reportCrash);
    txhost::WatchForInterrupt();
    // Line ends as a pipe on the host system wants them: LF, not CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Results in UTF-8 on a console too, as they are on a pipe.
    SetConsoleOutputCP(CP_UTF8);
    try {
        // The wide command line, so that an argument in any script arrives
        // whole (the ANSI one loses what the code page lacks), as UTF-8.
        int count = 0;
        LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
        std::vector<std::string> words;
        for (int i = 0; wide && i < count; ++i) words.push_back(txhost::Utf8Text(wide[i]));
        if (wide) LocalFree(wide);
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(&w[0]);
        argv.push_back(nullptr);
        return txhost::RunCommandLine((int)words.size(), argv.data());
    } catch (const std::bad_alloc&) {
        fflush(stdout);
        fputs("txhost: out of memory: the work needs more than this 32-bit process can have; ask for a smaller "
              "--size or fewer outputs at once\n",
              stderr);
    } catch (const std::exception& e) {
        fflush(stdout);
        fprintf(stderr, "txhost: stopped by an internal error: %s\n", e.what());
    }
    return 1;
}
