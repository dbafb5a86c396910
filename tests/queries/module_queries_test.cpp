// Queries that load the effect module: its current title (vxGetString,
// vxGetEffectTitle) and its handle kept in the host object (vxGetDLLHandle).
#include <gtest/gtest.h>
#include <string.h>
#include "query_helpers.h"

using namespace qtest;
using zfctest::ClearError;
using zfctest::CurrentError;

namespace {


HMODULE loadedModule(const char* file) { return GetModuleHandleA((EffectFolderPath() + file).c_str()); }

// Every kind of answer a module can give at query time.  Modules that fail
// the filling protocol are not in the table, but an instance can name them.
class ModuleTitles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(1, s_.start()); }
    StartedCatalog s_{{"FADE.TXE", "FADESOFT.TXE", "FADEOLD.TXE", "NOTITLE.TXE",
                 "NOINFO.TXE", "FAILINFO.TXE", "NEGINFO.TXE", "BADVER.TXE",
                 "UNTERM.TXE"}};
};

TEST_F(ModuleTitles, StringIsTheModulesTitleUpToItsDash) {
    const struct {
        const char *file, *stored, *expected;
    } cases[] = {
        {"FADESOFT.TXE", "Stored", "Fade"},
        {"FADE.TXE", "Old-Title", "Fade"},
        {"FADEOLD.TXE", "x", "Fade"},
        // No usable answer: the stored title, also cut at its dash.
        {"NOTITLE.TXE", "Iris-Shapes", "Iris"},
        {"NOINFO.TXE", "Iris-Shapes", "Iris"},
        {"FAILINFO.TXE", "Iris-Shapes", "Iris"},
        {"NEGINFO.TXE", "Iris-Shapes", "Iris"},
        {"BADVER.TXE", "Iris-Shapes", "Iris"},
        {"BADVER.TXE", "Iris", "Iris"},
        // The module cannot be loaded: the stored title as it is.
        {"GONE.TXE", "Fade-Soft", "Fade-Soft"},
    };
    for (const auto& c : cases) {
        ClearError();
        GETEFF eff = Instance(0, c.file, c.stored);
        Buffer text;
        EXPECT_EQ(1, s_.fx().vxGetString(&eff, text.bytes)) << c.file;
        EXPECT_STREQ(c.expected, text.bytes) << c.file << " / " << c.stored;
        EXPECT_TRUE(text.untouchedFrom(40)) << c.file;   // the cut may leave bytes behind its NUL
        EXPECT_FALSE(CurrentError().set) << c.file;   // a load failure is withdrawn
        EXPECT_EQ(nullptr, loadedModule(c.file)) << c.file << " stayed loaded";
    }
}

TEST_F(ModuleTitles, EffectTitleJoinsTitleAndGroup) {
    const struct {
        const char *file, *stored, *title, *group;   // group null: left as it was
    } cases[] = {
        {"FADE.TXE", "x", "Fade-Basic", "Basic"},
        {"FADEOLD.TXE", "x", "Fade-Basic", "Basic"},
        {"FADESOFT.TXE", "x", "Fade-Basic", "Basic"},
        // No usable answer: the stored title; the group is what follows its dash.
        {"NOTITLE.TXE", "Iris-Shapes", "Iris-Shapes", "Shapes"},
        {"NOTITLE.TXE", "Iris", "Iris", ""},
        {"NOINFO.TXE", "Iris-Shapes", "Iris-Shapes", "Shapes"},
        {"FAILINFO.TXE", "Iris", "Iris", ""},
        {"BADVER.TXE", "Wipe-", "Wipe-", ""},
        // The module cannot be loaded: stored title, group untouched.
        {"GONE.TXE", "Fade-Soft", "Fade-Soft", nullptr},
    };
    for (const auto& c : cases) {
        ClearError();
        GETEFF eff = Instance(0, c.file, c.stored);
        Buffer title, group;
        EXPECT_EQ(1, s_.fx().vxGetEffectTitle(&eff, title.bytes, group.bytes)) << c.file;
        EXPECT_STREQ(c.title, title.bytes) << c.file << " / " << c.stored;
        EXPECT_TRUE(title.untouchedFrom(strlen(title.bytes) + 1)) << c.file;
        if (c.group) {
            EXPECT_STREQ(c.group, group.bytes) << c.file << " / " << c.stored;
            EXPECT_TRUE(group.untouchedFrom(strlen(group.bytes) + 1)) << c.file;
        } else {
            EXPECT_TRUE(group.untouchedFrom(0)) << c.file;
        }
        EXPECT_FALSE(CurrentError().set) << c.file;
        EXPECT_EQ(nullptr, loadedModule(c.file)) << c.file << " stayed loaded";
    }
}

// A module whose texts fill their fields without a NUL: the string gets at
// most 39 characters, the joined title 67 (39 + "-" + 27), the group 27.
TEST_F(ModuleTitles, AnswersWithoutNulStayWithinTheCallersBuffers) {
    GETEFF eff = Instance(0, "UNTERM.TXE", "x");
    Buffer text;
    ASSERT_EQ(1, s_.fx().vxGetString(&eff, text.bytes));
    EXPECT_EQ(std::string(39, 'T'), text.bytes);
    EXPECT_TRUE(text.untouchedFrom(40));

    Buffer title, group;
    ASSERT_EQ(1, s_.fx().vxGetEffectTitle(&eff, title.bytes, group.bytes));
    EXPECT_EQ(std::string(39, 'T') + "-" + std::string(27, 'G'), title.bytes);
    EXPECT_TRUE(title.untouchedFrom(68));
    EXPECT_EQ(std::string(27, 'G'), group.bytes);
    EXPECT_TRUE(group.untouchedFrom(28));
}

// A stored title that fills its 20 bytes without a NUL is read as 20 bytes.
TEST_F(ModuleTitles, StoredTitleWithoutNul) {
    GETEFF eff = Instance(0, "GONE.TXE", "");
    memset(eff.szTitle, 'S', sizeof eff.szTitle);
    memset(eff.szFileName, 0, sizeof eff.szFileName);
    strcpy(eff.szFileName, "GONE.TXE");
    Buffer text, title, group;
    EXPECT_EQ(1, s_.fx().vxGetString(&eff, text.bytes));
    EXPECT_EQ(std::string(20, 'S'), text.bytes);
    EXPECT_EQ(1, s_.fx().vxGetEffectTitle(&eff, title.bytes, group.bytes));
    EXPECT_EQ(std::string(20, 'S'), title.bytes);
    EXPECT_TRUE(group.untouchedFrom(0));
}

// An instance whose file name has a folder part (a damaged or crafted
// project) loads nothing from outside the effect folder: the stored title
// comes back as for a module that cannot be loaded.
TEST_F(ModuleTitles, FileNameWithAFolderPartLoadsNothing) {
    const std::string outside = zfctest::ProgramFolder() + "OUT.TXE";
    ASSERT_TRUE(CopyFileA(FixturePath("FADESOFT.TXE").c_str(), outside.c_str(), FALSE));
    for (const char* name : {"..\\OUT.TXE", "../OUT.TXE"}) {
        ClearError();
        GETEFF eff = Instance(0, name, "Iris-Shapes");
        Buffer text, title, group;
        EXPECT_EQ(1, s_.fx().vxGetString(&eff, text.bytes)) << name;
        EXPECT_STREQ("Iris-Shapes", text.bytes) << name;
        EXPECT_EQ(1, s_.fx().vxGetEffectTitle(&eff, title.bytes, group.bytes)) << name;
        EXPECT_STREQ("Iris-Shapes", title.bytes) << name;
        EXPECT_TRUE(group.untouchedFrom(0)) << name;
        EXPECT_FALSE(CurrentError().set) << name;
    }
    EXPECT_EQ(nullptr, GetModuleHandleA(outside.c_str()));
    EXPECT_TRUE(DeleteFileA(outside.c_str()));
}

class ModuleHandles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(1, s_.start()); }
    StartedCatalog s_{{"FADE.TXE", "IRIS.TXE", "BARWIPE.TXE"}};
};

// The second call gives the cached handle without loading again: one
// reference is held, and the host object's destruction drops it.
TEST_F(ModuleHandles, CachedUntilTheHostObjectGoes) {
    HMODULE first = s_.fx().vxGetDLLHandle(1);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, loadedModule("BARWIPE.TXE"));
    EXPECT_EQ(first, s_.fx().vxGetDLLHandle(1));
    EXPECT_EQ(1, s_.fx().m_nModules);
    EXPECT_EQ(1, s_.fx().m_nModuleEffectNo[0]);
    EXPECT_EQ(first, s_.fx().m_hModules[0]);

    HMODULE other = s_.fx().vxGetDLLHandle(0);
    ASSERT_NE(nullptr, other);
    EXPECT_NE(first, other);
    EXPECT_EQ(2, s_.fx().m_nModules);

    s_.fx().vxEnd();   // the cache outlives the catalog
    EXPECT_EQ(first, loadedModule("BARWIPE.TXE"));
    s_.close();
    EXPECT_EQ(nullptr, loadedModule("BARWIPE.TXE"));
    EXPECT_EQ(nullptr, loadedModule("FADE.TXE"));
}

// After vxEnd and a new vxInit on the same object, a number still gives the
// handle cached for it before.
TEST_F(ModuleHandles, SurvivesARestartOfTheCatalog) {
    HMODULE h = s_.fx().vxGetDLLHandle(2);
    ASSERT_NE(nullptr, h);
    ASSERT_EQ(1, s_.fx().vxEnd());
    char folder[] = "C:\\Editor";
    ASSERT_EQ(1, s_.fx().vxInit(folder, 0));
    EXPECT_EQ(h, s_.fx().vxGetDLLHandle(2));
    EXPECT_EQ(1, s_.fx().m_nModules);
}

// Only the first entry for a number is looked at; when it holds no handle
// the module is loaded and recorded in a new entry, on every such call.
TEST_F(ModuleHandles, EntryWithoutAHandleIsPassedOver) {
    TestEffect& fx = s_.fx();
    fx.m_hModules[0] = nullptr;
    fx.m_nModuleEffectNo[0] = 1;
    fx.m_nModules = 1;
    HMODULE h = fx.vxGetDLLHandle(1);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(h, loadedModule("BARWIPE.TXE"));
    ASSERT_EQ(2, fx.m_nModules);
    EXPECT_EQ(nullptr, fx.m_hModules[0]);
    EXPECT_EQ(h, fx.m_hModules[1]);
    EXPECT_EQ(1, fx.m_nModuleEffectNo[1]);
    EXPECT_EQ(h, fx.vxGetDLLHandle(1));
    EXPECT_EQ(3, fx.m_nModules);
    EXPECT_EQ(1, fx.m_nModuleEffectNo[2]);
}

TEST_F(ModuleHandles, ModuleThatCannotBeLoaded) {
    ASSERT_TRUE(DeleteFileA((EffectFolderPath() + "IRIS.TXE").c_str()));
    ClearError();
    EXPECT_EQ(nullptr, s_.fx().vxGetDLLHandle(2));
    EXPECT_TRUE(zfctest::HasRecordedError(4029u, 0u, 3u, 3u));
    EXPECT_EQ(0, s_.fx().m_nModules);
}

// With 300 entries in use a further handle is handed out but not recorded;
// the cached ones are still freed by the destructor.
TEST_F(ModuleHandles, FullCacheHandsOutWithoutRecording) {
    TestEffect& fx = s_.fx();
    for (int i = 0; i < 300; ++i) {
        fx.m_hModules[i] = LoadLibraryA("svcCommon.dll");
        fx.m_nModuleEffectNo[i] = -7;
    }
    fx.m_nModules = 300;
    HMODULE h = fx.vxGetDLLHandle(0);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(300, fx.m_nModules);
    EXPECT_EQ(h, fx.vxGetDLLHandle(0));   // not cached: loaded once more
    EXPECT_EQ(300, fx.m_nModules);
    s_.close();
    // Nothing frees what was not recorded: two references remain, ours to drop.
    EXPECT_EQ(h, loadedModule("FADE.TXE"));
    FreeLibrary(h);
    FreeLibrary(h);
    EXPECT_EQ(nullptr, loadedModule("FADE.TXE"));
    EXPECT_NE(nullptr, GetModuleHandleA("svcCommon.dll"));   // our own link remains
}

}  // namespace
