// txhost check MODULE.TXE [--json]: drive a module's entries against the
// module contract, each point printed as soon as it is decided.
#include <stdio.h>
#include <string>
#include "check/module_check.h"
#include "command_line.h"
#include "commands.h"
#include "common/catalog.h"
#include "common/paths.h"
#include "common/report.h"

namespace txhost {

namespace {

// A module named without a folder that is not a file here is looked for in
// the effect folder (the installation's, or --effects FOLDER; ".TXE" added
// when it has no extension).
std::string modulePath(const std::string& name) {
    if (GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES ||
        name.find_first_of("\\/:") != std::string::npos)
        return name;
    std::string file = name.find('.') == std::string::npos ? name + ".TXE" : name;
    const std::string installed = EffectFolderPath() + file;
    return GetFileAttributesA(installed.c_str()) != INVALID_FILE_ATTRIBUTES ? installed : name;
}

std::string pointJson(const CheckPoint& p) {
    return "{\"point\": " + JsonString(p.name) + ", \"pass\": " + (p.pass ? "true" : "false") +
           ", \"warn\": " + (p.warn ? "true" : "false") + ", \"detail\": " + JsonString(p.detail) + "}";
}

}  // namespace

int CheckCommand(const CommandHelp& command, int argc, char** argv) {
    bool json = false;
    const char* name = nullptr;
    for (int i = 0; i < argc; ++i) {
        const std::string w = argv[i];
        if (w == "--json") json = true;
        else if (w.size() > 1 && w[0] == '-') return BadCommandLine(command, UnknownOption(command, w));
        else if (!name) name = argv[i];
        else return BadCommandLine(command, "check takes one module");
    }
    if (!name) return BadCommandLine(command, "check needs a module file (or the name of an installed one)");
    const std::string path = modulePath(name);
    if (json) printf("{\n  \"module\": %s,\n  \"points\": [", JsonString(ShownPath(path)).c_str());
    else printf("Checking %s against the module contract\n", ShownPath(path).c_str());
    fflush(stdout);
    // Each point goes out as soon as it is decided: a fault that ends the
    // process leaves the points before it on stdout.
    bool first = true;
    CheckSummary s = CheckModule(path, [&](const CheckPoint& p) {
        if (json) printf("%s\n    %s", first ? "" : ",", pointJson(p).c_str());
        else puts(CheckLine(p).c_str());
        first = false;
        fflush(stdout);
    });
    if (json)
        printf("\n  ],\n  \"passed\": %d, \"failed\": %d, \"keepsContract\": %s\n}\n", s.passed, s.failed,
               s.failed ? "false" : "true");
    else
        printf("%d of %d points pass%s\n", s.passed, s.passed + s.failed,
               s.failed ? "" : ": the module keeps the contract");
    return s.failed ? 1 : 0;
}

}  // namespace txhost
