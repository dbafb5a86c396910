// txhost: a command-line stand-in for the editor.
//   txhost [about]              what the manager reports about itself
//   txhost catalog [--json]     start the manager and print the gallery tree
//   txhost catalog --retry NAME [--json]   clear NAME's set-aside entry first
//   txhost info NAME [--json]   one effect's descriptor, parameters and presets
//   txhost presets [--json]     every preset of the catalog and its module
//   txhost render EFFECT ...    frames of a transition (PNG, sheet, GIF, Y4M); a preset name too
//   txhost gallery --sheet F    every transition at 0.25, 0.5, 0.75 on one sheet
//   txhost gallery --html DIR   the same as a page to browse
//   txhost masks                the installed mask pack
//   txhost check MODULE.TXE     drive a module's entries against the contract
//   txhost inspect FILE         a catalog cache file or packed instance stream
//   txhost help [COMMAND]       the commands, or one command's options
// Exit code 0 on success, 1 when the manager reports a failure, 2 for a bad
// command line; a fault that ends the process exits with its exception code.
// The installation is the folder of txhost.exe; relative paths are taken
// from the folder it was started in.  The commands are in commands/, run
// from the command table (commands/command_line.h); this file only sets up
// the process around them.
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
