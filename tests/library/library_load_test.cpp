// Attaching the manager needs its resource module on the search path.
#include <gtest/gtest.h>
#include "test_support.h"

using namespace zfctest;

namespace {

// Runs the load probe from a folder holding the manager and, optionally, its
// resource module: the probe's own folder is the first place searched.
int probeLoad(bool withResourceModule) {
    ScratchFolder dir("load");
    std::string bin = ProgramFolder();
    EXPECT_TRUE(CopyInto(bin + "..\\tools\\loadprobe.exe", dir.path()));
    EXPECT_TRUE(CopyInto(bin + "zfctxeff.dll", dir.path()));
    EXPECT_TRUE(CopyInto(bin + "svcCommon.dll", dir.path()));
    if (withResourceModule) {
        EXPECT_TRUE(CopyInto(bin + "zfctxeffrc.dll", dir.path()));
    }
    return RunProcess("\"" + dir.path() + "loadprobe.exe\" \"" + dir.path() + "zfctxeff.dll\"",
                      dir.path());
}

}  // namespace

TEST(LibraryLoad, FailsWithoutResourceModule) {
    EXPECT_EQ(1, probeLoad(false));
}

TEST(LibraryLoad, SucceedsWithResourceModule) {
    EXPECT_EQ(0, probeLoad(true));
}

TEST(LibraryLoad, SucceedsWhenTheLibraryChainEntryCannotBeAllocated) {
    // The probe fails every allocation of the framework layer during attach.
    ScopedEnv failing("LOADPROBE_FAIL_ALLOCATIONS", "1");
    EXPECT_EQ(0, probeLoad(true));
}

TEST(LibraryLoad, KeepsResourceModuleLoaded) {
    // This program is linked against the manager, so attach has run.
    EXPECT_NE(nullptr, GetModuleHandleA("zfctxeffrc.dll"));
}
