// txhost.exe run on a scratch installation laid out like build/dist (the
// program, the manager, its resource module, the service libraries and the
// shipped effects), with its output captured.
#pragma once
#include <windows.h>
#include <string>
#include "test_support.h"

namespace zfctest {

struct Output {
    int exitCode = -1;
    std::string out, err;
    std::string rawOut;   // stdout byte for byte (line ends as written)
};

// UTF-8 text (the tests' own literals) as UTF-16, for wide calls.
std::wstring Utf8ToWide(const std::string& s);

// The file's text with the console's CR LF line ends read as LF.
std::string ReadText(const std::string& path);

// An installation with an application data folder of its own.
class Installation {
public:
    Installation();
    std::string folder() const { return dir_.path(); }
    std::string effects() const { return dir_.path() + "EFFECTS\\"; }
    std::string appData() const { return appData_.path(); }

    // Runs txhost with `arguments` from the installation folder, or from
    // `folder` when one is given.
    Output run(const std::string& arguments, const std::string& folder = "") const;

private:
    ScratchFolder dir_, appData_;
    ScopedEnv env_;
};

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace zfctest
