// The gallery folder tree: folders per group name in table order, items per
// effect, placeholders for module files the cache listed but this start-up
// did not confirm, and what a failed allocation leaves behind.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include "query_helpers.h"
#include "catalog_state.h"

using namespace qtest;
using zfctest::ClearError;
using zfctest::CurrentError;

// Fails the framework allocation numbered g_failAt (1 = the next one) while
// g_failAt is non-zero, and counts allocations meanwhile.
namespace {
int g_failAt = 0;
int g_allocations = 0;
}  // namespace

extern "C" __declspec(dllexport) int __cdecl ZfcfwAllocHook(size_t) {
    if (!g_failAt) return 0;
    return ++g_allocations == g_failAt;
}

namespace {

constexpr WORD kPlaceholder = 0xFFFF;

// Owns a tree for the test's scope.
struct Tree {
    explicit Tree(CzTxEffect& fx) : fx_(fx) {}
    ~Tree() { if (tree) fx_.vxDeleteFolderInfo(tree); }
    int create() { return fx_.vxCreateFolderInfo(&tree); }
    const FOLDERINFO& folder(int i) const { return tree->pFolders[i]; }
    const FOLDERITEM& item(int f, int i) const { return tree->pFolders[f].pItems[i]; }
    DSEFFFOLDER* tree = nullptr;
    CzTxEffect& fx_;
};

std::string title(CzTxEffect& fx, int n) {
    char text[40] = "";
    fx.vxGetPreviewTitle(n, text);
    return text;
}

void expectInstalled(CzTxEffect& fx, const FOLDERITEM& item, int effectNo, const char* fileName,
                     DWORD state) {
    EXPECT_EQ(effectNo, item.wEffectNo) << fileName;
    EXPECT_STREQ(fileName, item.szFileName);
    EXPECT_EQ(title(fx, effectNo), item.szTitle) << fileName;
    EXPECT_EQ(strlen(item.szTitle), item.wTitleLen) << fileName;
    EXPECT_EQ(state, item.nState) << fileName;
}

void expectPlaceholder(const FOLDERITEM& item, const char* fileName) {
    EXPECT_EQ(kPlaceholder, item.wEffectNo) << fileName;
    EXPECT_STREQ(fileName, item.szFileName);
    EXPECT_STREQ("", item.szTitle) << fileName;
    EXPECT_EQ(0, item.wTitleLen) << fileName;
    EXPECT_EQ(1u, item.nState) << fileName;
    EXPECT_EQ(-1, item.nHostValue) << fileName;
}

// Basic (Fade, Wipe) and Shapes (Iris): two folders in table order; new at
// the first start-up, confirmed at the next one, which read the cache file.
TEST(FolderTree, OneFolderPerGroupInTableOrder) {
    StartedCatalog s({"FADE.TXE", "IRIS.TXE", "BARWIPE.TXE"});
    for (DWORD pass = 0; pass < 2; ++pass) {
        if (pass) s.close();   // the editor closed; it starts again
        ASSERT_EQ(1, s.start());
        Tree t(s.fx());
        ASSERT_EQ(1, t.create());
        EXPECT_EQ(pass == 0 ? 1u : 0u, t.tree->dwNoCache) << "pass " << pass;
        const DWORD state = pass == 0 ? 0 : 3;
        ASSERT_EQ(2, t.tree->wFolders);
        EXPECT_EQ(0, t.folder(0).wIndex);
        EXPECT_STREQ("Basic", t.folder(0).szName);
        ASSERT_EQ(2, t.folder(0).wItems);
        expectInstalled(s.fx(), t.item(0, 0), 0, "FADE.TXE", state);
        expectInstalled(s.fx(), t.item(0, 1), 1, "BARWIPE.TXE", state);
        EXPECT_STREQ("Fade", t.item(0, 0).szTitle);
        EXPECT_STREQ("Wipe", t.item(0, 1).szTitle);
        EXPECT_EQ(1, t.folder(1).wIndex);
        EXPECT_STREQ("Shapes", t.folder(1).szName);
        ASSERT_EQ(1, t.folder(1).wItems);
        expectInstalled(s.fx(), t.item(1, 0), 2, "IRIS.TXE", state);
    }
}

// A run is every effect of one group, in the table's order.
TEST(FolderTree, LongerRunsKeepTheTablesOrder) {
    StartedCatalog s({"FADE.TXE", "FADEOLD.TXE", "FADESOFT.TXE", "BARWIPE.TXE",
                "NOTITLE.TXE", "IRIS.TXE", "ABC.TXE"});
    ASSERT_EQ(1, s.start());
    Tree t(s.fx());
    ASSERT_EQ(1, t.create());
    // Groups B (ABC), Basic (four), Shapes (two), as the table sorts them.
    ASSERT_EQ(3, t.tree->wFolders);
    const struct {
        const char* name;
        int items;
    } folders[] = {{"B", 1}, {"Basic", 4}, {"Shapes", 2}};
    int n = 0;
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(f, t.folder(f).wIndex);
        EXPECT_STREQ(folders[f].name, t.folder(f).szName);
        ASSERT_EQ(folders[f].items, t.folder(f).wItems);
        for (int i = 0; i < folders[f].items; ++i, ++n) {
            EXPECT_EQ(n, t.item(f, i).wEffectNo);
            EXPECT_EQ(title(s.fx(), n), t.item(f, i).szTitle);
        }
    }
    EXPECT_STREQ("", t.item(2, 0).szTitle);   // NOTITLE sorts first in Shapes
    EXPECT_EQ(0, t.item(2, 0).wTitleLen);
}

// Two module files gone since the cache file was written: FADESOFT's group
// has a folder, so its placeholder goes at that folder's end; IRIS's group
// has none left, so it gets a new last folder.
class GoneModules : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(1, s_.start());
        s_.close();
        ASSERT_TRUE(DeleteFileA((EffectFolderPath() + "FADESOFT.TXE").c_str()));
        ASSERT_TRUE(DeleteFileA((EffectFolderPath() + "IRIS.TXE").c_str()));
        ASSERT_EQ(1, s_.start());
    }
    StartedCatalog s_{{"FADE.TXE", "FADESOFT.TXE", "IRIS.TXE", "BARWIPE.TXE"}};
};

TEST_F(GoneModules, PlaceholdersJoinTheirFolderOrANewLastOne) {
    Tree t(s_.fx());
    ASSERT_EQ(1, t.create());
    EXPECT_EQ(0u, t.tree->dwNoCache);
    ASSERT_EQ(2, t.tree->wFolders);
    EXPECT_STREQ("Basic", t.folder(0).szName);
    ASSERT_EQ(3, t.folder(0).wItems);
    expectInstalled(s_.fx(), t.item(0, 0), 0, "FADE.TXE", 3);
    expectInstalled(s_.fx(), t.item(0, 1), 1, "BARWIPE.TXE", 3);
    expectPlaceholder(t.item(0, 2), "FADESOFT.TXE");
    EXPECT_EQ(1, t.folder(1).wIndex);
    EXPECT_STREQ("Shapes", t.folder(1).szName);
    ASSERT_EQ(1, t.folder(1).wItems);
    expectPlaceholder(t.item(1, 0), "IRIS.TXE");
}

// Every allocation of the tree, failed in turn: 0, the slot still null,
// (1001, flag 2, area 11, site) recorded, and nothing left allocated.
TEST_F(GoneModules, EachFailedAllocationIsReportedAtItsSite) {
    const struct {
        int failAt;
        DWORD site;
    } cases[] = {
        {1, 1},   // the header
        {2, 2},   // the items of the Basic run
        {3, 4},   // Basic grown by the FADESOFT placeholder
        {4, 3},   // the new Shapes folder's item
        {5, 5},   // the folder array
    };
    for (const auto& c : cases) {
        DSEFFFOLDER* slot = nullptr;
        ClearError();
        g_allocations = 0;
        g_failAt = c.failAt;
        int result = s_.fx().vxCreateFolderInfo(&slot);
        g_failAt = 0;
        EXPECT_EQ(0, result) << "allocation " << c.failAt;
        EXPECT_EQ(nullptr, slot) << "allocation " << c.failAt;
        zfctest::RecordedError e = CurrentError();
        ASSERT_TRUE(e.set) << "allocation " << c.failAt;
        EXPECT_EQ(1001u, e.code);
        EXPECT_EQ(2u, e.flag);
        EXPECT_EQ(19151u, e.module);
        EXPECT_EQ(11u, e.area);
        EXPECT_EQ(c.site, e.site) << "allocation " << c.failAt;
        EXPECT_EQ(0u, zfctest::EffectTableLocks()) << "allocation " << c.failAt;
    }
    // Five allocations in all: with none failing, the tree is built.
    Tree t(s_.fx());
    g_allocations = 0;
    g_failAt = 6;
    EXPECT_EQ(1, t.create());
    g_failAt = 0;
    EXPECT_EQ(5, g_allocations);
}

// A module file whose size changed (with "CompareFileSizeTime" on): its item
// is in state 2 and carries -1 for the host.
TEST(FolderTree, ChangedModuleFile) {
    StartedCatalog s({"FADE.TXE", "IRIS.TXE"});
    s.setCompare(1);
    ASSERT_EQ(1, s.start());
    s.close();
    ASSERT_TRUE(s.effects_.add("FADEBIG.TXE", "FADE.TXE"));   // another build, bigger
    ASSERT_EQ(1, s.start());
    Tree t(s.fx());
    ASSERT_EQ(1, t.create());
    ASSERT_EQ(2, t.tree->wFolders);
    ASSERT_EQ(1, t.folder(0).wItems);
    EXPECT_STREQ("FADE.TXE", t.item(0, 0).szFileName);
    EXPECT_EQ(2u, t.item(0, 0).nState);
    EXPECT_EQ(-1, t.item(0, 0).nHostValue);
    EXPECT_STREQ("IRIS.TXE", t.item(1, 0).szFileName);
    EXPECT_NE(2u, t.item(1, 0).nState);
}

TEST(FolderTree, EmptyCatalogGivesNoFolders) {
    StartedCatalog s;
    ASSERT_EQ(1, s.start());
    Tree t(s.fx());
    ASSERT_EQ(1, t.create());
    EXPECT_EQ(0, t.tree->wFolders);
}

// A slot that already holds a tree: 0, no error, the tree untouched.
TEST(FolderTree, SlotThatAlreadyHoldsATree) {
    StartedCatalog s({"FADE.TXE", "IRIS.TXE"});
    ASSERT_EQ(1, s.start());
    Tree t(s.fx());
    ASSERT_EQ(1, t.create());
    DSEFFFOLDER* held = t.tree;
    DSEFFFOLDER copy = *held;
    FOLDERINFO firstFolder = held->pFolders[0];
    ClearError();
    EXPECT_EQ(0, s.fx().vxCreateFolderInfo(&t.tree));
    EXPECT_EQ(held, t.tree);
    EXPECT_EQ(0, memcmp(&copy, held, sizeof copy));
    EXPECT_EQ(0, memcmp(&firstFolder, &held->pFolders[0], sizeof firstFolder));
    EXPECT_FALSE(CurrentError().set);
}

TEST(FolderTree, DeleteOfNull) {
    StartedCatalog s;
    ASSERT_EQ(1, s.start());
    EXPECT_EQ(0, s.fx().vxDeleteFolderInfo(nullptr));
}

// Titles over 24 characters are cut to fit the item and stay terminated;
// texts that filled their descriptor fields without a NUL stay in bounds.
TEST(FolderTree, LongTextsAreCutToTheirFields) {
    StartedCatalog s({"LONGTTL.TXE", "UNTERM.TXE"});
    ASSERT_EQ(1, s.start());
    Tree t(s.fx());
    ASSERT_EQ(1, t.create());
    ASSERT_EQ(2, t.tree->wFolders);
    const FOLDERITEM& cut = t.item(0, 0);   // Basic: "A title well over the limit"
    EXPECT_STREQ("A title well over the li", cut.szTitle);
    EXPECT_EQ(24, cut.wTitleLen);
    const FOLDERINFO& g = t.folder(1);      // the unterminated group 'GGG...'
    ASSERT_NE(nullptr, memchr(g.szName, 0, sizeof g.szName));
    EXPECT_EQ('G', g.szName[0]);
    EXPECT_LE(strlen(g.szName), 28u);
    const FOLDERITEM& u = t.item(1, 0);
    EXPECT_EQ(std::string(24, 'T'), u.szTitle);
    EXPECT_EQ(24, u.wTitleLen);
    EXPECT_STREQ("UNTERM.TXE", u.szFileName);
}

// The catalog cache file, built by hand: its header, a count and one record
// per effect (size, DOS time, DOS date, the 300-byte descriptor).  With the
// effect folder's files matching its records by name and order, start-up
// takes the table from it and loads no module, so the files need not be
// modules at all.
void writeCacheFile(const std::string& path, int count) {
    std::vector<unsigned char> bytes(16 + (size_t)count * 308, 0);
    memcpy(&bytes[0], "TXCACHE.DAT", 11);            // header, NUL-padded to 12
    memcpy(&bytes[12], &count, 4);                    // count
    for (int i = 0; i < count; ++i) {
        unsigned char* record = &bytes[16 + (size_t)i * 308];
        DWORD size = 1;                               // dwFileSize; wDosTime, wDosDate 0
        memcpy(record, &size, 4);
        EFFDESC d{};
        snprintf(d.szGroupName, sizeof d.szGroupName, "G%03d", i);
        d.nEffectNo = d.nEffectNoCopy = i;
        snprintf(d.szFileName, sizeof d.szFileName, "M%03d.TXE", i);
        snprintf(d.szTitle, sizeof d.szTitle, "T%03d", i);
        d.nInterfaceVersion = 40;
        memcpy(record + 8, &d, sizeof d);
    }
    ASSERT_TRUE(zfctest::WriteBytes(path, bytes.data(), bytes.size()));
}

// More folders than the 100 a tree is first built with.
TEST(FolderTree, MoreThanAHundredFolders) {
    const int kGroups = 150;
    StartedCatalog s;
    for (int i = 0; i < kGroups; ++i) {
        char name[16];
        snprintf(name, sizeof name, "M%03d.TXE", i);
        ASSERT_TRUE(zfctest::WriteBytes(EffectFolderPath() + name, "x", 1));
    }
    writeCacheFile(s.appData() + "TXCACHE.DAT", kGroups);
    ASSERT_EQ(1, s.start());
    Tree t(s.fx());
    ASSERT_EQ(1, t.create());
    ASSERT_EQ(kGroups, t.tree->wFolders);
    for (int i = 0; i < kGroups; ++i) {
        char group[8], file[16];
        snprintf(group, sizeof group, "G%03d", i);
        snprintf(file, sizeof file, "M%03d.TXE", i);
        EXPECT_EQ(i, t.folder(i).wIndex);
        EXPECT_STREQ(group, t.folder(i).szName);
        ASSERT_EQ(1, t.folder(i).wItems);
        EXPECT_EQ(i, t.item(i, 0).wEffectNo);
        EXPECT_STREQ(file, t.item(i, 0).szFileName);
        EXPECT_EQ(3u, t.item(i, 0).nState);
    }
}

}  // namespace
