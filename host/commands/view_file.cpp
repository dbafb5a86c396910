// txhost inspect FILE [--cache | --stream] [--json] (the file viewer): a catalog cache file or
// a packed instance stream, field by field; 1 when it is damaged.
#include <stdio.h>
#include "common/wide_files.h"
#include <string.h>
#include <string>
#include <vector>
#include "command_line.h"
#include "commands.h"
#include "session/catalog.h"
#include "common/paths.h"
#include "common/report.h"
#include "fileview/file_report.h"
#include "zfcwire.h"

namespace txhost {

namespace {

// Reads the whole file into `bytes`, or returns false with the reason in `why`. An empty file
// counts as read and leaves `bytes` empty.
bool readFile(const char* path, std::vector<BYTE>& bytes, std::string& why) {
    // Sharing for writing as well lets a file be opened while another process holds it open to
    // write.
    HANDLE f = OpenFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    if (f == INVALID_HANDLE_VALUE) {
        why = GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND ? "no such file"
                                                                                                : "it cannot be opened";
        return false;
    }
    LARGE_INTEGER size{};
    // The size is bounded before the buffer is allocated, which also keeps it within the DWORD
    // that ReadFile takes.
    bool ok = GetFileSizeEx(f, &size) && size.QuadPart < (64ll << 20);
    if (!ok) why = "it is not a file of at most 64 MB";
    if (ok) {
        bytes.resize((size_t)size.QuadPart);
        DWORD got = 0;
        // An empty file skips the read. Getting fewer bytes than the size asked for, as when the
        // file shrinks in between, is a failure, so a partial buffer is never reported on.
        ok = bytes.empty() || (ReadFile(f, bytes.data(), (DWORD)bytes.size(), &got, nullptr) && got == bytes.size());
        if (!ok) why = "it cannot be read";
    }
    CloseHandle(f);
    return ok;
}

}  // namespace

// The exit code is 1 for a file that cannot be read, is not recognised or is damaged, and 2 when
// both kinds are given.
int InspectCommand(const CommandHelp& command, const ParsedLine& line) {
    if (line.has("--cache") && line.has("--stream"))
        return BadCommandLine(command, "--cache and --stream each say what the file is: give one of them");
    const ReportKind kind = line.has("--cache") ? ReportKind::CacheFile
                            : line.has("--stream") ? ReportKind::Stream : ReportKind::Guess;
    const bool json = line.has("--json");
    const char* path = line.arguments[0].c_str();
    std::vector<BYTE> bytes;
    std::string why;
    if (!readFile(path, bytes, why)) {
        fprintf(stderr, "txhost: cannot read %s: %s\n", ShownPath(path).c_str(), why.c_str());
        return 1;
    }
    // A cache file is known by this name at its start together with the terminating zero, so a
    // name of 8 characters needs 9 matching bytes. The size is compared first to keep memcmp
    // inside the buffer.
    const std::string cacheName = ResourceString(TXE_STRING_CACHE_FILE_NAME);
    // Nothing is printed for a file that is plainly neither kind.
    const bool isCache = bytes.size() >= cacheName.size() + 1 &&
                         memcmp(bytes.data(), cacheName.c_str(), cacheName.size() + 1) == 0;
    // Only a guessed kind can be turned away here; --cache or --stream sends the bytes to the
    // report whatever they look like. LooksLikeStream runs only when the cache name did not match,
    // and its reason goes into the message.
    if (kind == ReportKind::Guess && !isCache && !LooksLikeStream(bytes, why)) {
        fprintf(stderr, "txhost: %s is neither a catalog cache file (it would start with \"%s\") nor a packed "
                        "instance stream: %s (--stream reads it as one anyway)\n",
                ShownPath(path).c_str(), cacheName.c_str(), why.c_str());
        return 1;
    }
    FileReport in = ReadFileReport(bytes, cacheName, kind);
    fputs((json ? FileReportJson(in) : in.text).c_str(), stdout);
    // A damaged file has had its report printed by now; the damage adds a message and changes the
    // exit code.
    if (!in.damaged) return 0;
    // Flushing stdout first keeps the report ahead of the damage message when both streams go to
    // the same place.
    fflush(stdout);
    fprintf(stderr, "txhost: %s is damaged at byte %u: %s\n", ShownPath(path).c_str(), (unsigned)in.damageOffset,
            in.damage.c_str());
    // The hint is for a guess that fell to the stream reading, since a cache file with a damaged
    // start would also end up there.
    if (kind == ReportKind::Guess && in.kind != "catalog cache file")
        fprintf(stderr, "  (read as a packed instance stream: a catalog cache file starts with \"%s\"; "
                        "--cache reads it as one)\n",
                cacheName.c_str());
    return 1;
}

}  // namespace txhost
