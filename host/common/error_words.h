// Words for the manager's error records: what the code means, which
// operation the area names, what failed at the site and what a person can
// do about it.
#pragma once
#include <windows.h>
#include <string>

namespace txhost {

struct ErrorWords {
    std::string code;    // "an effect module cannot be loaded"
    std::string area;    // "effect module loading and registration"
    std::string site;    // "loading the module file failed"
    std::string hint;    // "check ..."; may be empty
};

// A record of the manager (module 19151), or of svcImage.dll's image
// reading (its own module number), whose flag field carries a detail.
ErrorWords DescribeError(DWORD code, DWORD area, DWORD site, DWORD module = 19151, DWORD flag = 0);

// Why the module file at `path` did not load, `error` being the system's
// reason: "it is not a library (no program header)" for a file that does not
// start like one, else "the library does not load: <the system's words>".
std::string ModuleLoadFailure(const std::string& path, DWORD error);

}  // namespace txhost
