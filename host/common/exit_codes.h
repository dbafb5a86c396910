// txhost's exit codes, one table for every command (help prints it from
// ExitCodeWords).  A fault that ends the process exits with the exception's
// code instead (the crash guard in txhost.cpp).
#pragma once
#include <string>

namespace txhost {

enum ExitCode {
    kExitDone = 0,          // done
    kExitFailed = 1,        // the manager, a file, an image or a check point failed; said on stderr
    kExitBadLine = 2,       // bad command line, an effect name that fits nothing or several
    kExitInterrupted = 130, // stopped by Ctrl-C (or the console closing); no partial output is left
};

// "0 done, 1 failed, 2 bad command line (an unknown or ambiguous name too), 130 interrupted".
inline std::string ExitCodeWords() {
    return "0 done, 1 failed, 2 bad command line (an unknown or ambiguous name too),\n"
           "130 interrupted; a fault that ends the process exits with its exception code";
}

}  // namespace txhost
