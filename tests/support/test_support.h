// Helpers shared by the test programs: scratch folders, files, processes and
// the recorded error of the calling thread.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zfctest {

// The file a loaded module was loaded from ("" when it is not loaded).
std::string ModuleFilePath(HMODULE module);

// The folder of the running test program, ending in a backslash.
std::string ProgramFolder();

// A fresh empty folder below the system's temporary folder, removed with
// everything in it when the object goes.  Path ends in a backslash.
class ScratchFolder {
public:
    explicit ScratchFolder(const char* tag = "t");
    ~ScratchFolder();
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }
private:
    std::string path_;
};

void RemoveTree(const std::string& folder);
bool CopyInto(const std::string& file, const std::string& folder);
bool WriteBytes(const std::string& path, const void* data, size_t n);
std::vector<unsigned char> ReadBytes(const std::string& path);
bool FileExists(const std::string& path);

// Runs a command line in a folder and gives its exit code (-1: not started).
int RunProcess(const std::string& commandLine, const std::string& folder);

// Sets (value non-null) or removes an environment variable for the test's
// lifetime and restores the old state afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
private:
    std::string name_, old_;
    bool had_;
};

// The calling thread's recorded error as svcCommon reports it.
struct RecordedError {
    bool set = false;
    DWORD code = 0, flag = 0, module = 0, area = 0, site = 0;
};
RecordedError CurrentError();
void ClearError();

// Success when the calling thread holds exactly this error of the manager
// (module 19151); the message names what was recorded instead.
::testing::AssertionResult HasRecordedError(DWORD code, DWORD flag, DWORD area, DWORD site);

}  // namespace zfctest
