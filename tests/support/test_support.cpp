/*
 * Wraps the Win32 calls for files, processes and environment variables, and the error record
 * functions imported from a DLL, so that tests get plain values back. Failures come back as false,
 * an empty result or -1, without a gtest failure of their own; the caller has to check.
 * ScratchFolder and ScopedEnv undo their work in their destructors, the folder through RemoveTree.
 * HasRecordedError judges a snapshot taken by CurrentError, so a test calls ClearError before the
 * step it examines.
 */
#include "test_support.h"
#include <stdio.h>

extern "C" {
__declspec(dllimport) int __cdecl ResetModuleErrorInfo(void);
__declspec(dllimport) int __cdecl GetModuleErrorInfo(DWORD*, DWORD*, DWORD*, DWORD*, DWORD*);
}

namespace zfctest {

std::string ModuleFilePath(HMODULE module) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(module, path, sizeof path);
    return std::string(path, n);
}

std::string ProgramFolder() {
    std::string s = ModuleFilePath(nullptr);
    // Without a backslash, npos + 1 wraps to 0 and the result is empty.
    return s.substr(0, s.find_last_of('\\') + 1);
}

ScratchFolder::ScratchFolder(const char* tag) {
    static LONG counter = 0;
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    char name[MAX_PATH];
    // The process id keeps test programs running side by side apart, the counter the folders
    // within one process: tag "appdata" in process 1234 gives zfc_appdata_1234_1 first.
    snprintf(name, sizeof name, "%szfc_%s_%lu_%ld\\", temp, tag, GetCurrentProcessId(),
             InterlockedIncrement(&counter));
    path_ = name;
    // Process ids are reused, so a run that ended early may have left a folder of this name
    // behind.
    RemoveTree(path_);
    CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

void RemoveTree(const std::string& folder) {
    std::string base = folder;
    if (!base.empty() && base.back() != '\\') base += '\\';
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((base + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            if (name == "." || name == "..") continue;
            std::string full = base + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                // DeleteFileA refuses a read-only file, so the attributes are reset first.
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(h, &fd));
        // The search handle is closed before RemoveDirectoryA, since an open one keeps the folder
        // in use.
        FindClose(h);
    }
    RemoveDirectoryA(base.c_str());
}

bool CopyInto(const std::string& file, const std::string& folder) {
    // A bare file name has no separator: npos + 1 is 0 and the whole string is the name. The
    // folder is joined as it stands, so it must end in a backslash.
    std::string name = file.substr(file.find_last_of("\\/") + 1);
    return CopyFileA(file.c_str(), (folder + name).c_str(), FALSE) != 0;
}

bool WriteBytes(const std::string& path, const void* data, size_t n) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(h, data, (DWORD)n, &written, nullptr);
    CloseHandle(h);
    // A short write counts as failure too, though the file then stays behind with what was
    // written.
    return ok && written == n;
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    DWORD size = GetFileSize(h, nullptr), got = 0;
    bytes.resize(size);
    // A partial read is dropped whole. An empty vector can therefore mean a missing, unreadable or
    // empty file.
    if (size && (!ReadFile(h, bytes.data(), size, &got, nullptr) || got != size)) bytes.clear();
    CloseHandle(h);
    return bytes;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int RunProcess(const std::string& commandLine, const std::string& folder) {
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // CreateProcessA takes a writable command line, hence the copy.
    std::string cmd = commandLine;
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &si, &pi))
        return -1;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // An exit code above 0x7FFFFFFF comes out negative, and 0xFFFFFFFF looks the same as a process
    // that was not started.
    return (int)code;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    char buf[32768];
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    // When the value does not fit, n is the size needed and not a length, so only a smaller n
    // means that buf holds the text.
    had_ = n > 0 && n < sizeof buf;
    if (had_) old_.assign(buf, n);
    SetEnvironmentVariableA(name, value);
}

ScopedEnv::~ScopedEnv() {
    SetEnvironmentVariableA(name_.c_str(), had_ ? old_.c_str() : nullptr);
}

RecordedError CurrentError() {
    RecordedError e;
    e.set = GetModuleErrorInfo(&e.code, &e.flag, &e.module, &e.area, &e.site) != 0;
    return e;
}

void ClearError() { ResetModuleErrorInfo(); }

::testing::AssertionResult HasRecordedError(DWORD code, DWORD flag, DWORD area, DWORD site) {
    RecordedError e = CurrentError();
    // e.set is tested as well, so that expecting zeros does not succeed when nothing was recorded.
    if (e.set && e.code == code && e.flag == flag && e.module == 19151 && e.area == area &&
        e.site == site)
        return ::testing::AssertionSuccess();
    if (!e.set) return ::testing::AssertionFailure() << "no error recorded";
    return ::testing::AssertionFailure()
           << "recorded (code " << e.code << ", flag " << e.flag << ", module " << e.module
           << ", area " << e.area << ", site " << e.site << ")";
}

}  // namespace zfctest
