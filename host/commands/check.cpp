// txhost check MODULE.TXE [--json]: drive a module's entries against the
// module contract, each point printed as soon as it is decided.
#include <stdio.h>
#include "common/wide_files.h"
#include <string>
#include "check/module_check.h"
#include "command_line.h"
#include "commands.h"
#include "common/effect_names.h"
#include "common/exit_codes.h"
#include "common/paths.h"
#include "common/presets.h"
#include "common/report.h"
#include "session/catalog.h"
#include "session/folder_manager.h"

namespace txhost {

namespace {

// A module named without a folder that is not a file here is looked for in
// the installation's effect folder (".TXE" added when it has no extension).
// A file (any word with a folder part, or a file that is there) is checked
// as it is; any other word names an installed effect as every command
// takes names (a file name, title, number or preset), and its module file
// is checked.  0, or the exit code of a name that fits none or several.
int modulePath(const std::string& name, std::string& path) {
    path = name;
    if (FileAttributes(name) != INVALID_FILE_ATTRIBUTES || name.find_first_of("\\/:") != std::string::npos)
        return kExitDone;
    FolderManager manager;
    if (!manager.started()) return kExitDone;   // nothing installed to name: the check says the file is missing
    std::string preset;
    const NameMatch match = MatchEffectOrPreset(manager.fx, name, preset);
    if (match.kind != NameMatch::Found) {
        int code = kExitBadLine;
        const ErrorView e = NameError(InstalledEffects(manager.fx), name, match, code);
        fputs(ErrorText(e).c_str(), stderr);
        return code;
    }
    path = EffectFolderPath() + match.fileName;
    return kExitDone;
}

std::string pointJson(const CheckPoint& p) {
    return "{\"point\": " + JsonString(p.name) + ", \"pass\": " + (p.pass ? "true" : "false") +
           ", \"warn\": " + (p.warn ? "true" : "false") + ", \"detail\": " + JsonString(p.detail) + "}";
}

}  // namespace

int CheckCommand(const CommandHelp&, const ParsedLine& line) {
    const bool json = line.has("--json");
    std::string path;
    if (int code = modulePath(line.arguments[0], path)) return code;
    if (json) printf("{\n  \"module\": %s,\n  \"points\": [", JsonString(ShownPath(path)).c_str());
    else printf("Checking %s against the module contract\n", ShownPath(path).c_str());
    fflush(stdout);
    // Each point goes out as soon as it is decided: a fault that ends the
    // process leaves the points before it on stdout.
    bool first = true;
    std::string firstFailure;
    CheckSummary s = CheckModule(path, [&](const CheckPoint& p) {
        if (!p.pass && firstFailure.empty()) firstFailure = CheckLine(p);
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
    fflush(stdout);
    // The reason of a failure goes to stderr too, for a log or a script
    // that keeps only stderr.
    if (s.failed)
        fprintf(stderr, "txhost check: %s fails %d of %d points%s%s\n", ShownPath(path).c_str(), s.failed,
                s.passed + s.failed, firstFailure.empty() ? "" : "; the first: ", firstFailure.c_str());
    return s.failed ? kExitFailed : kExitDone;
}

}  // namespace txhost
