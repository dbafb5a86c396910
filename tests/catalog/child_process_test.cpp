// Start-ups that need a process of their own: the resource module is loaded
// once per process, from the program's folder, so a different resource
// module or a different module path means another program folder.
#include <stdio.h>
#include <string.h>
#include <gtest/gtest.h>
#include "test_support.h"

using namespace zfctest;

namespace {

struct ProbeResult {
    int result = -1, errorSet = -1;
    unsigned long code = 0, flag = 0, area = 0, site = 0;
    char dibs[8] = "";
    unsigned effects = 0;
    int loads = -1, pools = -1, applyPoolCapacity = -2;
};

// Copies the probe and the product DLLs (with `resourceModule` as the
// resource module) into `folder`, and the fixture GOODA.TXE as `moduleName`
// into its EFFECTS folder unless the name is empty, and runs one start-up
// there.
ProbeResult RunProbe(const std::string& folder, const std::string& resourceModule,
                     const std::string& moduleName = std::string()) {
    std::string bin = ProgramFolder();
    ProbeResult r;
    CreateDirectoryA(folder.c_str(), nullptr);
    EXPECT_TRUE(CopyInto(bin + "..\\tools\\initprobe.exe", folder));
    EXPECT_TRUE(CopyInto(bin + "zfctxeff.dll", folder));
    EXPECT_TRUE(CopyInto(bin + "svcCommon.dll", folder));
    EXPECT_TRUE(CopyInto(resourceModule, folder));
    if (!moduleName.empty()) {
        std::string effects = folder + "EFFECTS\\";
        CreateDirectoryA(effects.c_str(), nullptr);
        EXPECT_TRUE(CopyFileA((bin + "..\\fixtures\\GOODA.TXE").c_str(),
                              (effects + moduleName).c_str(), FALSE));
    }
    ScratchFolder appData("probeapp");
    ScopedEnv env("ZFCTX_APPDATA_DIR", appData.path().c_str());
    std::string out = appData / "probe.txt";
    int rc = RunProcess("\"" + folder + "initprobe.exe\" \"" + out + "\"", folder);
    EXPECT_EQ(0, rc);
    FILE* f = fopen(out.c_str(), "r");
    if (!f) return r;
    if (fscanf(f, "%d %d %lu %lu %lu %lu %7s %u %d %d %d", &r.result, &r.errorSet, &r.code, &r.flag,
               &r.area, &r.site, r.dibs, &r.effects, &r.loads, &r.pools, &r.applyPoolCapacity) != 11)
        r.result = -2;
    fclose(f);
    return r;
}

// A folder below `base` whose path (with its final backslash) has `length`
// characters.
std::string FolderOfLength(const std::string& base, size_t length) {
    std::string path = base;
    size_t left = length > path.size() ? length - path.size() : 0;
    while (left >= 2) {
        size_t take = left < 51 ? left : 51;   // one part: name and backslash
        if (left - take == 1) take -= 1;       // never leave a part of one backslash
        path += std::string(take - 1, 'p') + "\\";
        CreateDirectoryA(path.c_str(), nullptr);
        left -= take;
    }
    return path;
}

}  // namespace

TEST(ChildProcess, MissingBitmapFailsAtItsSiteAndKeepsTheEarlierDIBs) {
    ScratchFolder dir("no4021");
    ProbeResult r = RunProbe(dir.path(), ProgramFolder() + "..\\fixtures\\rc_no4021\\zfctxeffrc.dll");
    EXPECT_EQ(0, r.result);
    EXPECT_EQ(1, r.errorSet);
    EXPECT_EQ(3002u, r.code);
    EXPECT_EQ(0u, r.flag);
    EXPECT_EQ(2u, r.area);
    EXPECT_EQ(7u, r.site);
    EXPECT_STREQ("1100111", r.dibs);   // previews 0, 1, 4, 5 and the mask remain
    EXPECT_EQ(0u, r.effects);
    // The apply pool comes after the pictures: none was made.
    EXPECT_EQ(0, r.pools);
    EXPECT_EQ(-1, r.applyPoolCapacity);
}

TEST(ChildProcess, ModulePathsBeyond143CharactersAreLoaded) {
    // The longest resource module path that is accepted (143 characters)
    // gives an effect folder of 137: with a 12-character name the module's
    // full path has 149.  It is loaded, stamped and kept like any other.
    const std::string rc = ProgramFolder() + "zfctxeffrc.dll";
    ScratchFolder base("longmod");
    std::string folder = FolderOfLength(base.path(), 143 - strlen("zfctxeffrc.dll"));
    ASSERT_EQ(149u, folder.size() + strlen("EFFECTS\\") + strlen("LONGNAME.TXE"));
    ProbeResult r = RunProbe(folder, rc, "LONGNAME.TXE");
    EXPECT_EQ(1, r.result);
    EXPECT_EQ(0, r.errorSet);
    EXPECT_EQ(1u, r.effects);
    EXPECT_EQ(1, r.pools);   // the apply pool, as every good start-up makes it
}

TEST(ChildProcess, ResourceModulePathBeyond143CharactersIsABadModulePath) {
    const std::string rc = ProgramFolder() + "zfctxeffrc.dll";
    const size_t nameLength = strlen("zfctxeffrc.dll");
    struct Case {
        size_t pathLength;   // of the resource module's full file name
        int result;
        unsigned long code, site;
    };
    const Case cases[] = {{143, 1, 0, 0}, {144, 0, 5000, 10}, {170, 0, 5000, 10}};
    for (const Case& c : cases) {
        ScratchFolder base("longpath");
        std::string folder = FolderOfLength(base.path(), c.pathLength - nameLength);
        ASSERT_EQ(c.pathLength, folder.size() + nameLength);
        ProbeResult r = RunProbe(folder, rc);
        EXPECT_EQ(c.result, r.result) << c.pathLength;
        if (c.result == 0) {
            EXPECT_EQ(c.code, r.code) << c.pathLength;
            EXPECT_EQ(2u, r.area) << c.pathLength;
            EXPECT_EQ(c.site, r.site) << c.pathLength;
        }
    }
}
