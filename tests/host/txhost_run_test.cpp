// txhost.exe run on scratch installations (the program, the manager, its
// resource module, the service libraries and the shipped effects), with its
// output captured: what a person or a script sees.
#include <gtest/gtest.h>
#include <string>
#include "test_support.h"

using namespace zfctest;

namespace {

struct Output {
    int exitCode = -1;
    std::string out, err;
};

// The file's text with the console's CR LF line ends read as LF.
std::string readText(const std::string& path) {
    std::string text;
    for (unsigned char c : ReadBytes(path))
        if (c != '\r') text += (char)c;
    return text;
}

// An installation laid out like build/dist, in a scratch folder, with an
// application data folder of its own.
class Installation {
public:
    Installation() : dir_("txhost"), appData_("txapp"), env_("ZFCTX_APPDATA_DIR", appData_.path().c_str()) {
        const std::string dist = ProgramFolder() + "..\\..\\dist\\";
        for (const char* file : {"txhost.exe", "zfctxeff.dll", "zfctxeffrc.dll", "svcCommon.dll",
                                 "svcFile.dll", "svcConvert.dll", "svcBase.dll", "svcImage.dll"})
            EXPECT_TRUE(CopyInto(dist + file, dir_.path())) << file;
        CreateDirectoryA(effects().c_str(), nullptr);
        for (const char* file : {"DISSOLVE.TXE", "WIPE.TXE"})
            EXPECT_TRUE(CopyInto(dist + "EFFECTS\\" + file, effects())) << file;
    }
    std::string folder() const { return dir_.path(); }
    std::string effects() const { return dir_.path() + "EFFECTS\\"; }

    // Runs txhost with `arguments` from the installation folder.
    Output run(const std::string& arguments) const {
        Output r;
        const std::string outPath = dir_.path() + "out.txt", errPath = dir_.path() + "err.txt";
        SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
        HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
        HANDLE err = CreateFileA(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = out;
        si.hStdError = err;
        PROCESS_INFORMATION pi = {};
        std::string cmd = "\"" + dir_.path() + "txhost.exe\" " + arguments;
        if (CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, dir_.path().c_str(), &si, &pi)) {
            WaitForSingleObject(pi.hProcess, INFINITE);
            DWORD code = 0;
            GetExitCodeProcess(pi.hProcess, &code);
            r.exitCode = (int)code;
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
        CloseHandle(out);
        CloseHandle(err);
        r.out = readText(outPath);
        r.err = readText(errPath);
        return r;
    }

private:
    ScratchFolder dir_, appData_;
    ScopedEnv env_;
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Txhost, CatalogPrintsTheGalleryTreeOfTheShippedEffects) {
    Installation inst;
    Output first = inst.run("catalog");
    ASSERT_EQ(0, first.exitCode) << first.err;
    EXPECT_TRUE(has(first.out, "Effect folder  " + inst.effects())) << first.out;
    EXPECT_TRUE(has(first.out, "none could be opened: every module was loaded")) << first.out;
    EXPECT_TRUE(has(first.out, "Catalog        2 effects in 2 folders")) << first.out;
    EXPECT_TRUE(has(first.out, "\nDissolves\n     0  Cross Dissolve            DISSOLVE.TXE  new\n"))
        << first.out;
    EXPECT_TRUE(has(first.out, "\nWipes\n     1  Wipe                      WIPE.TXE      new\n"))
        << first.out;
    EXPECT_EQ("", first.err);

    // The next start-up reads the cache file it left.
    Output second = inst.run("catalog");
    ASSERT_EQ(0, second.exitCode) << second.err;
    EXPECT_TRUE(has(second.out, "read: every module matched it")) << second.out;
    EXPECT_TRUE(has(second.out, "DISSOLVE.TXE  confirmed")) << second.out;

    // A module gone since then is shown in its place.
    ASSERT_TRUE(DeleteFileA((inst.effects() + "WIPE.TXE").c_str()));
    Output third = inst.run("catalog");
    ASSERT_EQ(0, third.exitCode) << third.err;
    EXPECT_TRUE(has(third.out, "read, out of date: 1 gone")) << third.out;
    EXPECT_TRUE(has(third.out, "\nWipes\n     -  (module gone)             WIPE.TXE      gone\n"))
        << third.out;
    EXPECT_TRUE(has(third.out, "Catalog        1 effect in 2 folders")) << third.out;
}

TEST(Txhost, CatalogAsJson) {
    Installation inst;
    Output r = inst.run("catalog --json");
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(has(r.out, "\"startResult\": 1")) << r.out;
    EXPECT_TRUE(has(r.out, "\"opened\": false")) << r.out;
    EXPECT_TRUE(has(r.out, "{\"effectNo\": 1, \"title\": \"Wipe\", \"fileName\": \"WIPE.TXE\", "
                           "\"state\": 0, \"stateName\": \"new\", \"placeholder\": false}"))
        << r.out;
    EXPECT_EQ('{', r.out.front());
}

TEST(Txhost, InfoByFileNamePrefix) {
    Installation inst;
    Output r = inst.run("info WI");
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(has(r.out, "WIPE.TXE  (effect 1, new)\n  Title        Wipe\n")) << r.out;
    EXPECT_TRUE(has(r.out, "  Group        Wipes\n  Type         2\n")) << r.out;
    EXPECT_TRUE(has(r.out, "  Flags        0x00000000 (none)\n  Option size  0 bytes\n")) << r.out;

    Output json = inst.run("info DISSOLVE --json");
    ASSERT_EQ(0, json.exitCode) << json.err;
    EXPECT_TRUE(has(json.out, "\"title\": \"Cross Dissolve\"")) << json.out;
    EXPECT_TRUE(has(json.out, "\"group\": \"Dissolves\"")) << json.out;
    EXPECT_TRUE(has(json.out, "\"optionSize\": 0")) << json.out;
}

// Flags, option data and a hardware effect, from the instance tests' modules.
TEST(Txhost, InfoShowsFlagsOptionSizeAndHardwareValue) {
    Installation inst;
    for (const char* file : {"OPTDATA.TXE", "HWFX.TXE", "PLAIN.TXE"})
        ASSERT_TRUE(CopyInto(ProgramFolder() + "..\\instance_fixtures\\" + file, inst.effects())) << file;
    Output options = inst.run("info OPT");
    ASSERT_EQ(0, options.exitCode) << options.err;
    EXPECT_TRUE(has(options.out, "  Flags        0x00000100 (option data)\n  Option size  64 bytes\n"))
        << options.out;
    Output hardware = inst.run("info HW");
    ASSERT_EQ(0, hardware.exitCode) << hardware.err;
    EXPECT_TRUE(has(hardware.out, "  Flags        0x00000800 (hardware)\n")) << hardware.out;
    EXPECT_TRUE(has(hardware.out, "  Hardware     0x00001234\n")) << hardware.out;
    // A hardware value without the hardware flag is not reported.
    Output plain = inst.run("info PLAIN --json");
    ASSERT_EQ(0, plain.exitCode) << plain.err;
    EXPECT_TRUE(has(plain.out, "\"hardwareValue\": 0\n")) << plain.out;
}

TEST(Txhost, NoSuchEffect) {
    Installation inst;
    Output lower = inst.run("info wipe");
    EXPECT_EQ(1, lower.exitCode);
    EXPECT_EQ("", lower.out);
    EXPECT_TRUE(has(lower.err, "no effect's module file name begins with \"wipe\"")) << lower.err;
    EXPECT_TRUE(has(lower.err, "try \"WIPE\"")) << lower.err;
    EXPECT_TRUE(has(lower.err, "Known: DISSOLVE.TXE,\n  WIPE.TXE.")) << lower.err;

    Output json = inst.run("info NOPE --json");
    EXPECT_EQ(1, json.exitCode);
    EXPECT_TRUE(has(json.out, "\"message\": \"no effect's module file name begins with \\\"NOPE\\\"\""))
        << json.out;
}

// A resource module without one of the default pictures: the start-up fails
// and the recorded error comes out in words.
TEST(Txhost, StartUpFailureShowsTheRecordedError) {
    Installation inst;
    ASSERT_TRUE(CopyFileA((ProgramFolder() + "..\\fixtures\\rc_no4021\\zfctxeffrc.dll").c_str(),
                          (inst.folder() + "zfctxeffrc.dll").c_str(), FALSE));
    Output r = inst.run("catalog");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(has(r.err, "txhost: the catalog could not be started (vxInit gave 0)\n")) << r.err;
    EXPECT_TRUE(has(r.err, "  error 3002 (a bitmap is missing)\n")) << r.err;
    EXPECT_TRUE(has(r.err, "  in catalog start-up (vxInit), site 7: default bitmap 4021 is missing\n"))
        << r.err;
    EXPECT_TRUE(has(r.err, "what to do: reinstall zfctxeffrc.dll")) << r.err;

    Output json = inst.run("catalog --json");
    EXPECT_EQ(1, json.exitCode);
    EXPECT_TRUE(has(json.out, "\"code\": 3002")) << json.out;
    EXPECT_TRUE(has(json.out, "\"site\": 7")) << json.out;
}

TEST(Txhost, ModuleFilesButNoEffect) {
    Installation inst;
    ASSERT_TRUE(DeleteFileA((inst.effects() + "WIPE.TXE").c_str()));
    ASSERT_TRUE(DeleteFileA((inst.effects() + "DISSOLVE.TXE").c_str()));
    ASSERT_TRUE(WriteBytes(inst.effects() + "JUNK.TXE", "not a library", 13));
    Output r = inst.run("catalog");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(has(r.out, "Catalog        0 effects in 0 folders")) << r.out;
    EXPECT_TRUE(has(r.err, "no effect module in the effect folder could be registered")) << r.err;
}

TEST(Txhost, BadCommandLine) {
    Installation inst;
    Output r = inst.run("info");
    EXPECT_EQ(2, r.exitCode);
    EXPECT_TRUE(has(r.err, "usage: txhost")) << r.err;
}

}  // namespace
