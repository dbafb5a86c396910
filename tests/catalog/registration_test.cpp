// Registration of single module files: the filling protocol, duplicates,
// what a module may write, and the module file list it keeps.
#include <string.h>
#include "catalog_test.h"

using namespace zfctest;

namespace {

// The bytes open with the "MZ" signature, but no valid headers follow, so the system loader
// refuses the file. Two tests below put it in the effect folder as NOTLIB.TXE.
const char kNotLibrary[] = "MZ but nothing else of a library";

}  // namespace

// Each bad module shares the folder with GOODA.TXE because a folder of refused modules alone makes
// start-up answer 2. With one good module beside it the answer must be 1, and the table and the
// module file list must hold that module only.
TEST_F(CatalogTest, ModulesThatFailTheProtocolAreSkippedWithoutAnError) {
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"NOINFO.TXE", "no info entry"},        {"FAIL1.TXE", "call 1 answers 0"},
        {"FAIL2.TXE", "call 2 answers 0"},      {"FAIL3.TXE", "call 3 answers 0"},
        {"VER0.TXE", "version left at 0"},      {"VER39.TXE", "version 39"},
        {"VER41.TXE", "version 41"},            {"C2ZERO.TXE", "40 but call 2 answers 0"},
        {"NOTLIB.TXE", "not a library at all"},
    };
    for (const Case& c : cases) {
        effects_.clear();
        // Clearing removes the folder itself, so it has to be made again before a module can be
        // copied in.
        CreateDirectoryA(effects_.path().c_str(), nullptr);
        if (strcmp(c.file, "NOTLIB.TXE") == 0) {
            ASSERT_TRUE(effects_.addBytes(c.file, kNotLibrary));
        } else {
            ASSERT_TRUE(effects_.add(c.file));
        }
        ASSERT_TRUE(effects_.add("GOODA.TXE"));
        ASSERT_EQ(1, restart()) << c.why;
        EXPECT_FALSE(CurrentError().set) << c.why;
        std::vector<EFFDESC> table = EffectTable();
        ASSERT_EQ(1u, table.size()) << c.why;
        EXPECT_STREQ("GOODA.TXE", table[0].szFileName) << c.why;
        // -1 is the answer for a file with no entry in the module file list, so a refused module
        // leaves no trace there either.
        EXPECT_EQ(-1L, ModuleFileState(c.file)) << c.why;
        EXPECT_EQ(1, CatalogState().nModuleFiles) << c.why;
    }
}

// Only 0 refuses in call 3, as FAIL3.TXE shows above; a check for exactly 1 would lose this
// module.
TEST_F(CatalogTest, AnyNonZeroAnswerToCallThreeRegisters) {
    ASSERT_TRUE(effects_.add("C3NEG.TXE"));
    ASSERT_EQ(1, start());
    std::vector<EFFDESC> table = EffectTable();
    ASSERT_EQ(1u, table.size());
    EXPECT_STREQ("Negative", table[0].szTitle);
}

TEST_F(CatalogTest, ModuleThatWritesNothingGetsThePrefilledSlot) {
    ASSERT_TRUE(effects_.add("BLANK.TXE"));
    ASSERT_EQ(1, start());
    std::vector<EFFDESC> table = EffectTable();
    ASSERT_EQ(1u, table.size());
    EFFDESC expected;
    // The memcmp below covers all bytes of the descriptor, including those behind the string
    // terminators, so the expected one must start from zeros. The effect number is 0 too, as this
    // is the only entry.
    memset(&expected, 0, sizeof expected);
    strcpy(expected.szFileName, "BLANK.TXE");
    EXPECT_EQ(0, memcmp(&expected, &table[0], sizeof expected));
}

TEST_F(CatalogTest, FileNameIsStoredUpperCase) {
    // The second argument names the copy in the folder: the file on disk is lower case, while the
    // table and the module file list use upper case.
    ASSERT_TRUE(effects_.add("GOODA.TXE", "gooda.txe"));
    ASSERT_EQ(1, start());
    std::vector<EFFDESC> table = EffectTable();
    ASSERT_EQ(1u, table.size());
    EXPECT_STREQ("GOODA.TXE", table[0].szFileName);
    EXPECT_EQ(0L, ModuleFileState("GOODA.TXE"));
}

TEST_F(CatalogTest, ReservedBytesTravelThroughTheCacheFile) {
    ASSERT_TRUE(effects_.add("RESERVED.TXE"));
    ASSERT_EQ(1, start());
    auto check = [](const EFFDESC& d) {
        // The values rise from byte to byte, so a copy shifted by even one byte fails, not just a
        // lost one.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(0xA0 + i, d.reserved208[i]);
        for (int i = 0; i < 28; ++i) EXPECT_EQ(0xB0 + i, d.reserved220[i]);
        for (int i = 0; i < 32; ++i) EXPECT_EQ(0xC0 + i, d.reserved268[i]);
    };
    std::vector<EFFDESC> table = EffectTable();
    ASSERT_EQ(1u, table.size());
    check(table[0]);
    std::vector<unsigned char> file = cacheBytes();
    ASSERT_EQ(16u + 308, file.size());
    EFFDESC stored;
    // A record is 308 bytes, 8 in front of the 300-byte descriptor. After the 16-byte header the
    // first descriptor therefore starts at offset 24.
    memcpy(&stored, file.data() + 16 + 8, sizeof stored);
    check(stored);
    ASSERT_EQ(1, restart());
    // No module was loaded, so the table checked next can only have come from the cache file.
    EXPECT_EQ(0, FixtureLoads());
    table = EffectTable();
    ASSERT_EQ(1u, table.size());
    check(table[0]);
}

TEST_F(CatalogTest, FirstModuleToClaimAFileNameKeepsIt) {
    // CLAIM.TXE registers first and writes "GOODA.TXE" into its slot; the
    // real GOODA.TXE is then dropped as a duplicate.
    ASSERT_TRUE(effects_.add("CLAIM.TXE"));
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_EQ(1, start());
    std::vector<EFFDESC> table = EffectTable();
    ASSERT_EQ(1u, table.size());
    EXPECT_STREQ("GOODA.TXE", table[0].szFileName);
    EXPECT_STREQ("Claimer", table[0].szTitle);
    // The list goes by the name written into the slot, not the name on disk: GOODA.TXE is listed
    // as new although CLAIM.TXE supplied the entry.
    EXPECT_EQ(0L, ModuleFileState("GOODA.TXE"));
    EXPECT_EQ(-1L, ModuleFileState("CLAIM.TXE"));
    EXPECT_EQ(1, CatalogState().nModuleFiles);
}

TEST_F(CatalogTest, ModuleMovedToAnotherGroupTakesItsRecordAsNew) {
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_TRUE(effects_.add("GOODB.TXE"));
    // Without the size and time comparison the replaced file would pass as unchanged and keep its
    // cached record.
    setCompare(1);
    ASSERT_EQ(1, start());
    // The same file name now describes itself under group "Other".
    ASSERT_TRUE(effects_.add("REGROUP.TXE", "GOODA.TXE"));
    ASSERT_TRUE(effects_.shiftTime("GOODA.TXE", 7200));
    ASSERT_EQ(1, restart());
    std::vector<zfc::EFFFILE> files = ModuleFiles();
    // Still two entries: the regrouped module takes over its old record instead of adding a third.
    // Its state is 0, new, while the untouched GOODB.TXE has 3, taken from the cache.
    ASSERT_EQ(2u, files.size());
    EXPECT_STREQ("GOODA.TXE", files[0].szFileName);
    EXPECT_STREQ("Other", files[0].szGroupName);
    EXPECT_EQ(0u, files[0].nState);
    EXPECT_EQ(3u, files[1].nState);
}

TEST_F(CatalogTest, ModuleDependenciesInTheEffectFolderAreFound) {
    ASSERT_TRUE(effects_.add("DEPEND.TXE"));
    // The search pattern is *.TXE, so this library is never registered itself and the table has
    // one entry.
    ASSERT_TRUE(effects_.add("FXDEP.dll"));
    ASSERT_EQ(1, start());
    std::vector<EFFDESC> table = EffectTable();
    ASSERT_EQ(1u, table.size());
    EXPECT_EQ(4242, table[0].nTEType);
    EXPECT_EQ(nullptr, GetModuleHandleA("DEPEND.TXE"));   // freed again
}

TEST_F(CatalogTest, StartUpLeavesTheCurrentDirectoryAndNoModuleLoaded) {
    // The four files leave registration at different points: registered, refused in call 3, no
    // info entry, and not loadable. Each way out must free what it loaded and restore the current
    // directory, which loading a module moves.
    for (const char* f : {"GOODA.TXE", "FAIL3.TXE", "NOINFO.TXE"}) ASSERT_TRUE(effects_.add(f));
    ASSERT_TRUE(effects_.addBytes("NOTLIB.TXE", kNotLibrary));
    char before[MAX_PATH], after[MAX_PATH];
    GetCurrentDirectoryA(sizeof before, before);
    ASSERT_EQ(1, start());
    GetCurrentDirectoryA(sizeof after, after);
    EXPECT_STREQ(before, after);
    for (const char* f : {"GOODA.TXE", "FAIL3.TXE", "NOINFO.TXE"})
        EXPECT_EQ(nullptr, GetModuleHandleA((effects_.path() + f).c_str())) << f;
}

TEST_F(CatalogTest, RefusedCallThreeAfterARegisteredModuleLeavesTheTableAsItWas) {
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_TRUE(effects_.add("FAIL3.TXE", "ZFAIL3.TXE"));   // searched after GOODA
    ASSERT_EQ(1, start());
    // Both modules were loaded, so the second one was really asked and its slot taken back, not
    // skipped beforehand.
    EXPECT_EQ(2, FixtureLoads());
    std::vector<EFFDESC> table = EffectTable();
    ASSERT_EQ(1u, table.size());
    EFFDESC gooda = FixtureDescriptor("GOODA.TXE", "Basic", "Alpha", "First basic fixture", 0);
    EXPECT_EQ(0, memcmp(&gooda, &table[0], sizeof gooda));
    EXPECT_EQ(ExpectedCacheFile({gooda}, effects_.path()), cacheBytes());
    EXPECT_EQ(-1L, ModuleFileState("ZFAIL3.TXE"));
}

// A module whose info entry writes past the 300-byte descriptor (1, 64 or
// 4096 bytes, in calls 2 and 3) is refused at the fence and reported
// (4031, area 3, site 5); the table, the heap and the other modules'
// descriptors stay whole.
TEST_F(CatalogTest, InfoEntryWritingPastItsDescriptorIsRefused) {
    for (int n : {1, 64, 4096}) {
        SCOPED_TRACE(n);
        const std::string file = "OVR" + std::to_string(n) + ".TXE";
        ASSERT_TRUE(effects_.add("GOODA.TXE"));
        ASSERT_TRUE(effects_.add(file));
        ASSERT_TRUE(effects_.add("GOODB.TXE"));
        ASSERT_EQ(1, start());
        EXPECT_TRUE(HasRecordedError(4031, 0, 3, 5));
        std::vector<EFFDESC> table = EffectTable();
        ASSERT_EQ(2u, table.size());
        EXPECT_STREQ("Alpha", table[0].szTitle);
        EXPECT_STREQ("Beta", table[1].szTitle);
        // A null block pointer checks the whole process heap, not one allocation.
        EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
        // The title query asks the module too: it gives no answer there.
        GETEFF eff = {};
        // The caller's own title is the fallback: "Stored" must come back when the module's answer
        // is refused.
        strcpy(eff.szFileName, file.c_str());
        strcpy(eff.szTitle, "Stored");
        char title[40] = {};
        EXPECT_EQ(1, fx_->vxGetString(&eff, title));
        EXPECT_STREQ("Stored", title);
        // Start-up fails while the table still has entries, so the next round needs this stop.
        // Removing the file keeps each round to one overrunning module.
        stop();
        effects_.remove(file);
    }
}
