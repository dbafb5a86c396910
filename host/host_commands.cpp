/*
 * Carries out the inspect and check commands. Both parse their own arguments, allow one file or
 * module, and hand a bad command line to BadCommandLine. InspectCommand loads the whole file into
 * memory, settles which kind it is and prints the report; CheckCommand resolves the module's path
 * and prints each point as CheckModule delivers it. Otherwise the result is 0 for an undamaged
 * file or a module with no failed point, and 1 if not.
 */
#include "host_commands.h"
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "check/module_check.h"
#include "command_line.h"
#include "host_paths.h"
#include "host_report.h"
#include "fileview/file_report.h"
#include "zfcwire.h"

namespace txhost {

namespace {

// The name comes from the string table of zfctxeffrc.dll. GetModuleHandleA finds only a DLL
// already loaded in the process and does not load it, so that must have happened before.
std::string cacheFileName() {
    char name[32] = "";
    LoadStringA(GetModuleHandleA("zfctxeffrc.dll"), TXE_STRING_CACHE_FILE_NAME, name, sizeof name);
    return name;
}

bool readFile(const char* path, std::vector<BYTE>& bytes, std::string& why) {
    // Sharing for write as well lets a file be read while another program holds it open for
    // writing.
    HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        why = GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND ? "no such file"
                                                                                                : "it cannot be opened";
        return false;
    }
    LARGE_INTEGER size{};
    // The limit bounds the memory taken and keeps the size well within the DWORD that ReadFile
    // takes.
    bool ok = GetFileSizeEx(f, &size) && size.QuadPart < (64ll << 20);
    if (!ok) why = "it is not a file of at most 64 MB";
    if (ok) {
        bytes.resize((size_t)size.QuadPart);
        DWORD got = 0;
        // An empty file counts as read, with no bytes; otherwise a short read is a failure.
        ok = bytes.empty() || (ReadFile(f, bytes.data(), (DWORD)bytes.size(), &got, nullptr) && got == bytes.size());
        if (!ok) why = "it cannot be read";
    }
    CloseHandle(f);
    return ok;
}

}  // namespace

int InspectCommand(int argc, char** argv) {
    const CommandHelp& command = *FindCommand("inspect");
    ReportKind kind = ReportKind::Guess;
    bool json = false;
    const char* path = nullptr;
    // The arguments start at 0, without the command word. If both --cache and --stream are given,
    // the later one wins. A lone "-" is taken as a file name, since options need more than one
    // character.
    for (int i = 0; i < argc; ++i) {
        const std::string w = argv[i];
        if (w == "--cache") kind = ReportKind::CacheFile;
        else if (w == "--stream") kind = ReportKind::Stream;
        else if (w == "--json") json = true;
        else if (w.size() > 1 && w[0] == '-') return BadCommandLine(command, UnknownOption(command, w));
        else if (!path) path = argv[i];
        else return BadCommandLine(command, "inspect takes one file");
    }
    if (!path) return BadCommandLine(command, "inspect needs a file");
    std::vector<BYTE> bytes;
    std::string why;
    if (!readFile(path, bytes, why)) {
        fprintf(stderr, "txhost: cannot read %s: %s\n", path, why.c_str());
        return 1;
    }
    // The comparison takes in the name's terminating null, so a file that starts with a longer
    // word beginning the same way does not match: for a name "AB" the file must start with A, B,
    // 0.
    const std::string cacheName = cacheFileName();
    // Nothing is printed for a file that is plainly neither kind.
    const bool isCache = bytes.size() >= cacheName.size() + 1 &&
                         memcmp(bytes.data(), cacheName.c_str(), cacheName.size() + 1) == 0;
    // This test applies only when the kind is guessed; --cache or --stream goes straight to the
    // report. LooksLikeStream is given `why` for the reason printed here.
    if (kind == ReportKind::Guess && !isCache && !LooksLikeStream(bytes, why)) {
        fprintf(stderr, "txhost: %s is neither a catalog cache file (it would start with \"%s\") nor a packed "
                        "instance stream: %s (--stream reads it as one anyway)\n",
                path, cacheName.c_str(), why.c_str());
        return 1;
    }
    FileReport in = ReadFileReport(bytes, cacheName, kind);
    fputs((json ? FileReportJson(in) : in.text).c_str(), stdout);
    if (!in.damaged) return 0;
    // The report is flushed first so that it comes before the damage message when both streams go
    // to the same place.
    fflush(stdout);
    fprintf(stderr, "txhost: %s is damaged at byte %u: %s\n", path, (unsigned)in.damageOffset, in.damage.c_str());
    // The hint appears only when the kind was guessed and the file was not read as a cache file,
    // as --cache could then give a different reading.
    if (kind == ReportKind::Guess && in.kind != "catalog cache file")
        fprintf(stderr, "  (read as a packed instance stream: a catalog cache file starts with \"%s\"; "
                        "--cache reads it as one)\n",
                cacheName.c_str());
    return 1;
}

namespace {

// A module named without a folder that is not a file here is looked for in
// the installation's effect folder (".TXE" added when it has no extension).
std::string modulePath(const std::string& name) {
    // A file that exists as named wins over an installed one. A name with a slash, backslash or
    // colon is an explicit path and is never looked up elsewhere.
    if (GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES ||
        name.find_first_of("\\/:") != std::string::npos)
        return name;
    // "FADE" becomes "FADE.TXE", while a name with a dot is kept as it is.
    std::string file = name.find('.') == std::string::npos ? name + ".TXE" : name;
    const std::string installed = InstallFolder() + "EFFECTS\\" + file;
    // When neither place has the file, the name goes back as typed, so later output shows what the
    // user entered.
    return GetFileAttributesA(installed.c_str()) != INVALID_FILE_ATTRIBUTES ? installed : name;
}

// JsonString supplies the quotes around its text, so none are written here.
std::string pointJson(const CheckPoint& p) {
    return "{\"point\": " + JsonString(p.name) + ", \"pass\": " + (p.pass ? "true" : "false") +
           ", \"detail\": " + JsonString(p.detail) + "}";
}

}  // namespace

int CheckCommand(int argc, char** argv) {
    const CommandHelp& command = *FindCommand("check");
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
    // The JSON object and its "points" array are opened here and closed only after CheckModule
    // returns, so a run that ends early leaves them unclosed.
    if (json) printf("{\n  \"module\": %s,\n  \"points\": [", JsonString(ShownPath(path)).c_str());
    else printf("Checking %s against the module contract\n", ShownPath(path).c_str());
    fflush(stdout);
    // Each point goes out as soon as it is decided: a fault that ends the
    // process leaves the points before it on stdout.
    bool first = true;
    // The comma is written before each point except the first, because it is not known whether
    // another will follow. `first` is captured by reference to last across the calls.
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
