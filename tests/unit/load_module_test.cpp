// LoadEffectModule and GetEffectEntry: a bare name is taken from the effect
// folder and nowhere else, the current directory comes back, entries are
// resolved by string resource.
#include <gtest/gtest.h>
#include <string>
#include "catalog/effect_modules.h"
#include "library/resource_module.h"
#include "catalog_state.h"
#include "test_support.h"
#include "zfctxmodule.h"

using namespace zfc;
using namespace zfctest;

namespace {

class LoadModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GetEffectEntry resolves entries through string resources, so the resource module must be
        // there first. Asking for a loaded copy before loading one keeps later tests from raising
        // its load count.
        g_library.hResourceModule = GetModuleHandleA(kResourceModuleName);
        if (!g_library.hResourceModule)
            g_library.hResourceModule = LoadLibraryA(kResourceModuleName);
        ASSERT_NE(nullptr, g_library.hResourceModule);
        // Comes last, so that a test expecting no error does not see one left by an earlier test.
        ClearError();
    }
    // The scratch path ends in a backslash, while LoadEffectModule is given the folder without it.
    std::string folderBare() const { return folder_.path().substr(0, folder_.path().size() - 1); }
    bool place(const char* fixture, const std::string& in) const {
        return CopyInto(FixturePath(fixture), in);
    }
    ScratchFolder folder_{"effects"};
};

std::string CurrentDirectory() {
    char dir[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof dir, dir);
    return dir;
}

}  // namespace

TEST_F(LoadModuleTest, BareNameIsLoadedFromTheEffectFolderOnly) {
    // A file of the same name in the program's own folder, which the system
    // would search first, must not be loaded in its place.
    const std::string decoy = ProgramFolder() + "GOODA.TXE";
    // The decoy is another valid module under the wanted name, so loading it would succeed. Only
    // the path check below tells the two apart.
    ASSERT_TRUE(CopyFileA(FixturePath("GOODB.TXE").c_str(), decoy.c_str(), FALSE));
    ASSERT_TRUE(place("GOODA.TXE", folder_.path()));
    HMODULE m = LoadEffectModule(folderBare().c_str(), "GOODA.TXE");
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(folder_.path() + "GOODA.TXE", ModuleFilePath(m));
    FreeLibrary(m);
    // Absent from the effect folder: not found elsewhere either.
    ASSERT_TRUE(place("GOODB.TXE", ProgramFolder()));
    ClearError();
    EXPECT_EQ(nullptr, LoadEffectModule(folderBare().c_str(), "GOODB.TXE"));
    EXPECT_TRUE(zfctest::HasRecordedError(4029u, 0u, 3u, 3u));
    // Both copies lie outside the scratch folder and are removed here, so that later loads cannot
    // find them.
    DeleteFileA(decoy.c_str());
    DeleteFileA((ProgramFolder() + "GOODB.TXE").c_str());
}

TEST_F(LoadModuleTest, FullPathAndDependenciesInTheFolder) {
    ASSERT_TRUE(place("DEPEND.TXE", folder_.path()));
    // DEPEND.TXE can load only if the search for its own imports reaches the effect folder too.
    ASSERT_TRUE(place("FXDEP.dll", folder_.path()));
    for (const std::string& name : {std::string("DEPEND.TXE"), folder_.path() + "DEPEND.TXE"}) {
        HMODULE m = LoadEffectModule(folderBare().c_str(), name.c_str());
        ASSERT_NE(nullptr, m) << name;
        EXPECT_EQ(folder_.path() + "DEPEND.TXE", ModuleFilePath(m));
        // Unloading on each pass makes the second form of the name go through a load of its own.
        FreeLibrary(m);
    }
    EXPECT_FALSE(CurrentError().set);
}

TEST_F(LoadModuleTest, NamesThatLeadOutOfTheFolderLoadNothing) {
    // Real modules beside the effect folder and in another folder: no form
    // of name reaches them.
    const std::string parent = folder_.path().substr(0, folderBare().find_last_of('\\') + 1);
    ScratchFolder other("fxother");
    ASSERT_TRUE(place("GOODA.TXE", parent));
    ASSERT_TRUE(place("GOODA.TXE", other.path()));
    // The fifth name begins with the effect folder and then climbs out of it, so comparing
    // prefixes alone would let it through. Where a name points at a copy placed above, null means
    // refusal and not a missing file.
    const std::string names[] = {"..\\GOODA.TXE", "../GOODA.TXE", "Z:GOODA.TXE",
                                 other.path() + "GOODA.TXE", folderBare() + "\\..\\GOODA.TXE", ""};
    for (const std::string& name : names) {
        ClearError();
        EXPECT_EQ(nullptr, LoadEffectModule(folderBare().c_str(), name.c_str())) << name;
        EXPECT_TRUE(zfctest::HasRecordedError(4029u, 0u, 3u, 3u)) << name;
    }
    DeleteFileA((parent + "GOODA.TXE").c_str());
}

TEST_F(LoadModuleTest, CurrentDirectoryIsRestoredAfterEveryLoad) {
    ASSERT_TRUE(place("GOODA.TXE", folder_.path()));
    ASSERT_TRUE(WriteBytes(folder_ / "NOTLIB.TXE", "text", 4));
    const std::string before = CurrentDirectory();
    // One module that loads, one file that is present but is no module, and one that is absent:
    // the directory must come back on all three ways out.
    for (const char* name : {"GOODA.TXE", "NOTLIB.TXE", "MISSING.TXE"}) {
        HMODULE m = LoadEffectModule(folderBare().c_str(), name);
        EXPECT_EQ(before, CurrentDirectory()) << name;
        if (m) FreeLibrary(m);
    }
    // Here the folder itself cannot be entered, and the current directory must still be the old
    // one.
    EXPECT_EQ(nullptr, LoadEffectModule("Z:\\no\\such\\folder", "GOODA.TXE"));
    EXPECT_EQ(before, CurrentDirectory());
}

TEST_F(LoadModuleTest, EntriesAreResolvedByStringResource) {
    ASSERT_TRUE(place("GOODA.TXE", folder_.path()));
    ASSERT_TRUE(place("NOINFO.TXE", folder_.path()));
    HMODULE good = LoadEffectModule(folderBare().c_str(), "GOODA.TXE");
    HMODULE noinfo = LoadEffectModule(folderBare().c_str(), "NOINFO.TXE");
    ASSERT_NE(nullptr, good);
    ASSERT_NE(nullptr, noinfo);
    EXPECT_EQ(GetProcAddress(good, "TxEffectInfo"), GetEffectEntry(good, TXE_ENTRY_INFO));
    // Needed beside the comparison above, which would also hold if both lookups returned null.
    EXPECT_NE(nullptr, GetEffectEntry(good, TXE_ENTRY_INFO));
    EXPECT_EQ(nullptr, GetEffectEntry(good, TXE_ENTRY_RENDER));   // not exported
    EXPECT_EQ(nullptr, GetEffectEntry(noinfo, TXE_ENTRY_INFO));
    EXPECT_EQ(nullptr, GetEffectEntry(good, 40099));              // no such string
    // An entry that cannot be found is answered with null alone; no error is recorded for it.
    EXPECT_FALSE(CurrentError().set);
    FreeLibrary(good);
    FreeLibrary(noinfo);
}
