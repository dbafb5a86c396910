// The real manager, loaded in a process of its own, binds svcCommon on first
// use from the manager's folder, not from a file of the same name planted in
// the program's folder or the current directory.
#include <gtest/gtest.h>
#include "test_support.h"

using namespace zfctest;

TEST(ManagerBinding, BindsOnFirstUseFromTheManagersFolder) {
    ScratchFolder program("probe"), manager("manager"), current("current"), appData("data");
    const std::string bin = ProgramFolder();
    ASSERT_TRUE(CopyInto(bin + "..\\tools\\manager_probe.exe", program.path()));
    ASSERT_TRUE(CopyInto(bin + "zfctxeffrc.dll", program.path()));   // found beside the program
    for (const char* dll : {"zfctxeff.dll", "svcCommon.dll", "svcFile.dll", "svcConvert.dll",
                            "svcBase.dll", "svcImage.dll"})
        ASSERT_TRUE(CopyInto(bin + dll, manager.path())) << dll;
    // Plants: a library of the right name without the functions.
    for (const ScratchFolder* dir : {&program, &current})
        ASSERT_TRUE(CopyFileA((bin + "bindtest_a.dll").c_str(),
                              (dir->path() + "svcCommon.dll").c_str(), FALSE));

    // Folders without their final backslash, which would escape the quote.
    auto bare = [](const std::string& s) { return s.substr(0, s.size() - 1); };
    int code = RunProcess("\"" + program.path() + "manager_probe.exe\" \"" +
                              bare(manager.path()) + "\" \"" + bare(appData.path()) + "\"",
                          current.path());
    if (code == 77) GTEST_SKIP() << "no manager operation calls a service library yet";
    EXPECT_EQ(0, code);
}
