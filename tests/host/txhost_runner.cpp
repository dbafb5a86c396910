/*
 * Builds a scratch installation and runs the program in it, handing back its exit code and output.
 * The constructor copies the files in and points the application data variable at a second scratch
 * folder, which child processes inherit. Each run sends stdout and stderr to files, waits for the
 * end, then reads them back.
 */
#include "txhost_runner.h"

namespace zfctest {

std::string ReadText(const std::string& path) {
std::string text;
for (unsigned char c : ReadBytes(path))
    if (c != '\r') text += (char)c;
return text;
}

std::wstring Utf8ToWide(const std::string& s) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0);
    // With length -1 the count includes the closing null, so "abc" gives 4 and is cut to 3 below;
    // a failed conversion gives 0 and ends as an empty string.
    std::wstring w(n > 0 ? n : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, &w[0], n);
    w.resize(n > 0 ? n - 1 : 0);
    return w;
}

Installation::Installation()
    : dir_("txhost"), appData_("txapp"), env_("ZFCTX_APPDATA_DIR", appData_.path().c_str()) {
    const std::string dist = ProgramFolder() + "..\\..\\dist\\";
    for (const char* file : {"txhost.exe", "zfctxeff.dll", "zfctxeffrc.dll", "svcCommon.dll",
                             "svcFile.dll", "svcConvert.dll", "svcBase.dll", "svcImage.dll"})
        EXPECT_TRUE(CopyInto(dist + file, dir_.path())) << file;
    CreateDirectoryA(effects().c_str(), nullptr);
    for (const char* file : {"DISSOLVE.TXE", "WIPE.TXE"})
        EXPECT_TRUE(CopyInto(dist + "EFFECTS\\" + file, effects())) << file;
}

Output Installation::run(const std::string& arguments, const std::string& folder) const {
    Output r;
    const std::string outPath = dir_.path() + "out.txt", errPath = dir_.path() + "err.txt";
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    // CREATE_ALWAYS empties the file, so a later run never shows an earlier one's output.
    HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    HANDLE err = CreateFileA(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi = {};
    // The arguments are UTF-8 (paths in any script) and go by the wide
    // command line, as a shell would pass them.
    std::wstring cmd = Utf8ToWide("\"" + dir_.path() + "txhost.exe\" " + arguments);
    const std::wstring where = Utf8ToWide(folder.empty() ? dir_.path() : folder);
    // CreateProcessW may write to the command line, hence the mutable buffer. If the start fails,
    // exitCode stays -1.
    if (CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, where.c_str(), &si, &pi)) {
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        // An exception code such as 0xC0000005 turns negative here, so tests cast theirs to int
        // too.
        r.exitCode = (int)code;
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(out);
    CloseHandle(err);
    r.out = ReadText(outPath);
    const std::vector<unsigned char> raw = ReadBytes(outPath);
    r.rawOut.assign(raw.begin(), raw.end());
    r.err = ReadText(errPath);
    return r;
}

}  // namespace zfctest
