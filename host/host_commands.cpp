#include "host_commands.h"
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "check/module_check.h"
#include "fileview/file_report.h"

namespace txhost {

namespace {

std::string cacheFileName() {
    char name[32] = "";
    LoadStringA(GetModuleHandleA("zfctxeffrc.dll"), 40010, name, sizeof name);
    return name;
}

bool readFile(const char* path, std::vector<BYTE>& bytes, std::string& why) {
    HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        why = GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND ? "no such file"
                                                                                                : "it cannot be opened";
        return false;
    }
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(f, &size) && size.QuadPart < (64ll << 20);
    if (!ok) why = "it is not a file of at most 64 MB";
    if (ok) {
        bytes.resize((size_t)size.QuadPart);
        DWORD got = 0;
        ok = bytes.empty() || (ReadFile(f, bytes.data(), (DWORD)bytes.size(), &got, nullptr) && got == bytes.size());
        if (!ok) why = "it cannot be read";
    }
    CloseHandle(f);
    return ok;
}

}  // namespace

int InspectCommand(int argc, char** argv) {
    ReportKind kind = ReportKind::Guess;
    const char* path = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (strcmp(argv[i], "--cache") == 0) kind = ReportKind::CacheFile;
        else if (strcmp(argv[i], "--stream") == 0) kind = ReportKind::Stream;
        else if (!path && argv[i][0] != '-') path = argv[i];
        else {
            fprintf(stderr, "usage: txhost inspect FILE [--cache | --stream]\n");
            return 2;
        }
    }
    if (!path) {
        fprintf(stderr, "usage: txhost inspect FILE [--cache | --stream]\n");
        return 2;
    }
    std::vector<BYTE> bytes;
    std::string why;
    if (!readFile(path, bytes, why)) {
        fprintf(stderr, "txhost: cannot read %s: %s\n", path, why.c_str());
        return 1;
    }
    const std::string cacheName = cacheFileName();
    FileReport in = ReadFileReport(bytes, cacheName, kind);
    fputs(in.text.c_str(), stdout);
    if (!in.damaged) return 0;
    fflush(stdout);
    fprintf(stderr, "txhost: %s is damaged at byte %u: %s\n", path, (unsigned)in.damageOffset, in.damage.c_str());
    if (kind == ReportKind::Guess && in.kind != "catalog cache file")
        fprintf(stderr, "  (read as a packed instance stream: a catalog cache file starts with \"%s\"; "
                        "--cache reads it as one)\n",
                cacheName.c_str());
    return 1;
}

int CheckCommand(int argc, char** argv) {
    if (argc != 1 || argv[0][0] == '-') {
        fprintf(stderr, "usage: txhost check MODULE.TXE\n");
        return 2;
    }
    printf("Checking %s against the module contract\n", argv[0]);
    fflush(stdout);
    CheckSummary s = CheckModule(argv[0], [](const CheckPoint& p) {
        puts(CheckLine(p).c_str());
        fflush(stdout);
    });
    printf("%d of %d points pass%s\n", s.passed, s.passed + s.failed,
           s.failed ? "" : ": the module keeps the contract");
    return s.failed ? 1 : 0;
}

}  // namespace txhost
