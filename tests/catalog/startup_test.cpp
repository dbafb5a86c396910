// vxInit and vxEnd end to end: the first start-up, the cached start-ups and
// what makes the cache file stale, the sort, and the failing start-ups.
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include "catalog_test.h"

using namespace zfctest;

namespace {

std::vector<std::string> FileNames(const std::vector<EFFDESC>& table) {
    std::vector<std::string> names;
    for (const EFFDESC& d : table) names.push_back(d.szFileName);
    return names;
}

void ExpectNumberedByPosition(const std::vector<EFFDESC>& table) {
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(static_cast<LONG>(i), table[i].nEffectNo) << i;
        EXPECT_EQ(static_cast<LONG>(i), table[i].nEffectNoCopy) << i;
    }
}

using Names = std::vector<std::string>;

}  // namespace

TEST_F(CatalogTest, FirstStartRegistersWritesTheCacheAndSorts) {
    // Registered SORT1 (group B) then SORT2 (group A); sorted the other way.
    ASSERT_TRUE(effects_.add("SORT1.TXE"));
    ASSERT_TRUE(effects_.add("SORT2.TXE"));
    ASSERT_EQ(1, start());
    EXPECT_FALSE(CurrentError().set);
    EXPECT_EQ(2, FixtureLoads());

    ZFCCATALOGSTATE s = CatalogState();
    ASSERT_EQ(sizeof s, s.cbSize);
    EXPECT_EQ(1u, s.dwNoCache);
    EXPECT_EQ(1u, s.dwListActive);
    EXPECT_EQ(-1, s.nRenderCacheEffect);
    EXPECT_EQ(nullptr, s.hRenderCacheModule);
    EXPECT_EQ(0L, ModuleFileState("SORT1.TXE"));
    EXPECT_EQ(0L, ModuleFileState("SORT2.TXE"));
    EXPECT_EQ(2, s.nModuleFiles);

    std::vector<EFFDESC> table = EffectTable();
    ASSERT_EQ(Names({"SORT2.TXE", "SORT1.TXE"}), FileNames(table));
    ExpectNumberedByPosition(table);

    // The file holds the table as registration left it: before the sort.
    std::vector<EFFDESC> registered = {
        FixtureDescriptor("SORT1.TXE", "Group B", "Title A", "A test effect module", 0),
        FixtureDescriptor("SORT2.TXE", "Group A", "Title Z", "A test effect module", 1)};
    EXPECT_EQ(ExpectedCacheFile(registered, effects_.path()), cacheBytes());
    EFFDESC first = FixtureDescriptor("SORT2.TXE", "Group A", "Title Z", "A test effect module", 0);
    EXPECT_EQ(0, memcmp(&first, &table[0], sizeof first));
}

TEST_F(CatalogTest, StartUpBuildsPathsDefaultDIBsAndThePool) {
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_EQ(1, start());
    ZFCCATALOGSTATE s = CatalogState();
    EXPECT_EQ(effects_.path(), s.szEffectFolder);
    EXPECT_EQ(effects_.path().substr(0, effects_.path().size() - 1), s.szEffectFolderBare);
    EXPECT_EQ(effects_.path() + "*.TXE", s.szSearchPattern);
    EXPECT_EQ(cachePath(), s.szCachePath);
    EXPECT_STREQ("C:\\Editor", s.szHostFolder);
    EXPECT_EQ(7, s.nHostOption);
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(nullptr, s.pDefaultDIB[i]) << i;
        EXPECT_EQ(24, s.pDefaultDIB[i]->biBitCount) << i;
    }
    ASSERT_NE(nullptr, s.pDefaultMask);
    EXPECT_EQ(8, s.pDefaultMask->biBitCount);
    EXPECT_EQ(256u, s.pDefaultMask->biClrUsed);
    EXPECT_NE(nullptr, s.pLuminance);
    EXPECT_EQ(1, s.nPools);
    EXPECT_EQ(0, s.nApplyPoolCapacity);
}

TEST_F(CatalogTest, UnchangedFolderIsTakenFromTheCacheWithoutLoading) {
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_TRUE(effects_.add("GOODB.TXE"));
    ASSERT_TRUE(effects_.add("SORT1.TXE"));
    ASSERT_EQ(1, start());
    std::vector<EFFDESC> first = EffectTable();
    std::vector<unsigned char> file = cacheBytes();

    for (int compare : {0, 1}) {
        setCompare(compare);
        ASSERT_EQ(1, restart()) << compare;
        EXPECT_EQ(0, FixtureLoads()) << compare;
        EXPECT_EQ(0u, CatalogState().dwNoCache);
        for (const char* name : {"GOODA.TXE", "GOODB.TXE", "SORT1.TXE"})
            EXPECT_EQ(3L, ModuleFileState(name)) << name;
        std::vector<EFFDESC> again = EffectTable();
        ASSERT_EQ(first.size(), again.size());
        EXPECT_EQ(0, memcmp(first.data(), again.data(), first.size() * sizeof(EFFDESC)));
        EXPECT_EQ(file, cacheBytes());
    }
}

TEST_F(CatalogTest, ReplacedModuleIsNoticedOnlyWithCompareSizeTime) {
    struct Case {
        int compare;
        long state;
        int loads;
        const char* title;
    };
    const Case cases[] = {{1, 2, 2, "Alpha v2"}, {0, 3, 0, "Alpha"}};
    for (const Case& c : cases) {
        effects_.clear();
        CreateDirectoryA(effects_.path().c_str(), nullptr);
        DeleteFileA(cachePath().c_str());
        ASSERT_TRUE(effects_.add("GOODA.TXE"));
        ASSERT_TRUE(effects_.add("GOODB.TXE"));
        setCompare(c.compare);
        ASSERT_EQ(1, restart());
        // A different build of the same name, written an hour later.
        ASSERT_TRUE(effects_.add("GOODA2.TXE", "GOODA.TXE"));
        ASSERT_TRUE(effects_.shiftTime("GOODA.TXE", 3600));
        ASSERT_EQ(1, restart()) << c.compare;
        EXPECT_EQ(c.loads, FixtureLoads()) << c.compare;
        EXPECT_EQ(c.state, ModuleFileState("GOODA.TXE")) << c.compare;
        EXPECT_EQ(3L, ModuleFileState("GOODB.TXE")) << c.compare;
        std::vector<EFFDESC> table = EffectTable();
        ASSERT_EQ(2u, table.size());
        EXPECT_STREQ(c.title, table[0].szTitle) << c.compare;
    }
}

TEST_F(CatalogTest, AddedModuleKeepsCachedRecordsAndIsNew) {
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_TRUE(effects_.add("GOODB.TXE"));
    ASSERT_EQ(1, start());
    ASSERT_TRUE(effects_.add("GOODC.TXE"));   // sorts after the cached files
    ASSERT_EQ(1, restart());
    // Valid with more files: the cached records stay, every file registers again.
    EXPECT_EQ(3, FixtureLoads());
    EXPECT_EQ(3L, ModuleFileState("GOODA.TXE"));
    EXPECT_EQ(3L, ModuleFileState("GOODB.TXE"));
    EXPECT_EQ(0L, ModuleFileState("GOODC.TXE"));
    EXPECT_EQ(Names({"GOODA.TXE", "GOODB.TXE", "GOODC.TXE"}), FileNames(EffectTable()));
    std::vector<EFFDESC> records = {
        FixtureDescriptor("GOODA.TXE", "Basic", "Alpha", "First basic fixture", 0),
        FixtureDescriptor("GOODB.TXE", "Basic", "Beta", "A test effect module", 1),
        FixtureDescriptor("GOODC.TXE", "Basic", "Gamma", "A test effect module", 2)};
    EXPECT_EQ(ExpectedCacheFile(records, effects_.path()), cacheBytes());
}

TEST_F(CatalogTest, RemovedModuleStaysListed) {
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_TRUE(effects_.add("GOODB.TXE"));
    ASSERT_TRUE(effects_.add("GOODC.TXE"));
    ASSERT_EQ(1, start());
    ASSERT_TRUE(effects_.remove("GOODB.TXE"));
    ASSERT_EQ(1, restart());
    EXPECT_EQ(2, FixtureLoads());   // invalid: rebuilt by registration
    EXPECT_EQ(3L, ModuleFileState("GOODA.TXE"));
    EXPECT_EQ(1L, ModuleFileState("GOODB.TXE"));
    EXPECT_EQ(3L, ModuleFileState("GOODC.TXE"));
    EXPECT_EQ(Names({"GOODA.TXE", "GOODC.TXE"}), FileNames(EffectTable()));
    std::vector<unsigned char> file = cacheBytes();
    ASSERT_GE(file.size(), 16u);
    EXPECT_EQ(2u, file[12]);
}

TEST_F(CatalogTest, CacheFileThatDoesNotOpenForWritingCountsAsAbsent) {
    // Two ways a cache file refuses to open for reading and writing: the
    // read-only attribute, and another handle that shares reading only.  A
    // process running as root under Wine may write read-only files: that
    // case is then left out.
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_EQ(1, start());
    const std::vector<unsigned char> file = cacheBytes();
    for (int way = 0; way < 2; ++way) {
        HANDLE holder = INVALID_HANDLE_VALUE;
        if (way == 0) {
            ASSERT_TRUE(SetFileAttributesA(cachePath().c_str(), FILE_ATTRIBUTE_READONLY));
            HANDLE probe = CreateFileA(cachePath().c_str(), GENERIC_WRITE, 0, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
            if (probe != INVALID_HANDLE_VALUE) {
                CloseHandle(probe);
                SetFileAttributesA(cachePath().c_str(), FILE_ATTRIBUTE_NORMAL);
                std::printf("read-only files are writable here: read-only case left out\n");
                continue;
            }
        } else {
            holder = CreateFileA(cachePath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, holder);
        }
        ASSERT_EQ(1, restart()) << way;
        EXPECT_EQ(1u, CatalogState().dwNoCache) << way;
        EXPECT_EQ(1, FixtureLoads()) << way;
        EXPECT_EQ(0L, ModuleFileState("GOODA.TXE")) << way;
        EXPECT_EQ(1u, EffectTable().size()) << way;
        if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
        SetFileAttributesA(cachePath().c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(file, cacheBytes()) << way;   // not replaced
    }
}

TEST_F(CatalogTest, CacheFileThatCannotServeIsRebuilt) {
    // Each file opens and reads as far as its fault; the folder holds GOODA
    // and GOODB, so the rebuilt table has both.
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        DWORD noCache;
    };
    std::vector<unsigned char> countOnly = CacheHeader(0);
    std::vector<unsigned char> wrongName = CacheHeader(0);
    wrongName[0] = 'X';
    std::vector<unsigned char> shortRecord = CacheHeader(2);
    shortRecord.resize(16 + 308 + 100);
    std::vector<unsigned char> shortCount = CacheHeader(1);
    shortCount.resize(14);
    const Case cases[] = {{"count 0", countOnly, 0},
                          {"wrong header", wrongName, 0},
                          {"short record", shortRecord, 0},
                          {"short count", shortCount, 0},
                          {"empty file", {}, 0}};
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_TRUE(effects_.add("GOODB.TXE"));
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteBytes(cachePath(), c.bytes.data(), c.bytes.size())) << c.what;
        ASSERT_EQ(1, restart()) << c.what;
        EXPECT_EQ(c.noCache, CatalogState().dwNoCache) << c.what;
        EXPECT_EQ(2, FixtureLoads()) << c.what;
        EXPECT_EQ(2u, EffectTable().size()) << c.what;
        std::vector<unsigned char> file = cacheBytes();
        ASSERT_EQ(16u + 2 * 308, file.size()) << c.what;
    }
}

TEST_F(CatalogTest, CountIsReadFromItsLow16Bits) {
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_TRUE(effects_.add("GOODB.TXE"));
    ASSERT_EQ(1, start());
    std::vector<unsigned char> file = cacheBytes();
    ASSERT_EQ(16u + 2 * 308, file.size());
    file[14] = 0x01;   // count 0x00010002
    file[15] = 0x80;
    ASSERT_TRUE(WriteBytes(cachePath(), file.data(), file.size()));
    ASSERT_EQ(1, restart());
    EXPECT_EQ(0, FixtureLoads());
    EXPECT_EQ(2u, EffectTable().size());
}

TEST_F(CatalogTest, SortKeepsEqualKeysInOrderAndNumbersByPosition) {
    for (const char* f : {"EQ1.TXE", "EQ2.TXE", "NUMBERS.TXE", "SORT1.TXE", "SORT2.TXE"})
        ASSERT_TRUE(effects_.add(f));
    const Names expected = {"NUMBERS.TXE", "SORT2.TXE", "SORT1.TXE", "EQ1.TXE", "EQ2.TXE"};
    ASSERT_EQ(1, start());
    for (int pass = 0; pass < 2; ++pass) {   // registered, then from the cache file
        std::vector<EFFDESC> table = EffectTable();
        EXPECT_EQ(expected, FileNames(table)) << pass;
        ExpectNumberedByPosition(table);
        ASSERT_EQ(5u, table.size());
        EXPECT_STREQ("first", table[3].szDescription);
        EXPECT_STREQ("second", table[4].szDescription);
        ASSERT_EQ(1, restart());
        EXPECT_EQ(0, FixtureLoads());
    }
}

TEST_F(CatalogTest, SecondInitWithoutEndFailsAndChangesNothing) {
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_EQ(1, start());
    ZFCCATALOGSTATE before = CatalogState();
    ASSERT_EQ(0, start());
    EXPECT_TRUE(zfctest::HasRecordedError(3000u, 0u, 2u, 1u));
    ZFCCATALOGSTATE after = CatalogState();
    EXPECT_EQ(before.hEffectTable, after.hEffectTable);
    EXPECT_EQ(before.nEffects, after.nEffects);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(before.pDefaultDIB[i], after.pDefaultDIB[i]);
    EXPECT_EQ(before.pDefaultMask, after.pDefaultMask);
    EXPECT_EQ(1, after.nPools);
    EXPECT_EQ(0, FixtureLoads());
}

// The refusal above keys on the effect table: after a start-up that left it
// empty, vxInit runs again without vxEnd (a rescan after modules were
// installed).  It must neither lose nor free the DIBs it finds (the editor
// may still show them) nor register another apply pool each time: the
// registry holds 16 pools.
TEST_F(CatalogTest, InitAgainAfterAnEmptyTableKeepsTheDIBsAndThePool) {
    ASSERT_EQ(1, start());   // no module file
    ZFCCATALOGSTATE first = CatalogState();
    ASSERT_EQ(0u, first.nEffects);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(1, start()) << i;
    ZFCCATALOGSTATE s = CatalogState();
    EXPECT_EQ(1, s.nPools);
    EXPECT_EQ(0, s.nApplyPoolCapacity);
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(nullptr, s.pDefaultDIB[i]) << i;
        EXPECT_EQ(first.pDefaultDIB[i], s.pDefaultDIB[i]) << i;
        EXPECT_NE(nullptr, GlobalHandle(s.pDefaultDIB[i])) << i;
    }
    ASSERT_NE(nullptr, s.pDefaultMask);
    EXPECT_EQ(first.pDefaultMask, s.pDefaultMask);
    // Modules installed meanwhile are found by the next one.
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_EQ(1, start());
    EXPECT_EQ(1u, CatalogState().nEffects);
    EXPECT_EQ(1, CatalogState().nPools);
}

TEST_F(CatalogTest, InitAgainAfterARefusedSlotFreesItsBlock) {
    // A module that refuses call 3 leaves the table at count 0 with its
    // grown block; the next start-up, taking its table from the cache file,
    // frees that block instead of losing it.
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_EQ(1, start());
    ASSERT_TRUE(effects_.remove("GOODA.TXE"));
    ASSERT_TRUE(effects_.add("FAIL3.TXE"));
    ASSERT_EQ(2, restart());
    HGLOBAL left = CatalogState().hEffectTable;
    ASSERT_NE(nullptr, left);
    ASSERT_EQ(0u, CatalogState().nEffects);
    ASSERT_TRUE(effects_.remove("FAIL3.TXE"));
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_EQ(1, start());   // without vxEnd
    EXPECT_EQ(0, FixtureLoads());
    HGLOBAL now = CatalogState().hEffectTable;
    ASSERT_EQ(1u, CatalogState().nEffects);
    EXPECT_TRUE(now == left || GlobalSize(left) == 0);
}

TEST_F(CatalogTest, EmptyEffectFolderWritesAnEmptyCacheFile) {
    // Also replaces a cache file of an earlier scan.
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_EQ(1, start());
    ASSERT_TRUE(effects_.remove("GOODA.TXE"));
    ASSERT_EQ(1, restart());
    EXPECT_EQ(0u, CatalogState().nEffects);
    EXPECT_EQ(nullptr, CatalogState().hEffectTable);
    EXPECT_EQ(CacheHeader(0), cacheBytes());
    // No EFFECTS folder at all reads the same.
    effects_.clear();
    ASSERT_EQ(1, restart());
    EXPECT_EQ(CacheHeader(0), cacheBytes());
}

TEST_F(CatalogTest, OnlyUnloadableModulesGiveTwoAndKeepTheCacheFile) {
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_EQ(1, start());
    std::vector<unsigned char> file = cacheBytes();
    effects_.clear();
    CreateDirectoryA(effects_.path().c_str(), nullptr);
    ASSERT_TRUE(effects_.addBytes("NOTLIB.TXE", "this is not a library"));
    ASSERT_TRUE(effects_.add("NOINFO.TXE"));
    ASSERT_TRUE(effects_.add("FAIL3.TXE"));
    ASSERT_EQ(2, restart());
    EXPECT_FALSE(CurrentError().set);
    EXPECT_EQ(0u, CatalogState().nEffects);
    EXPECT_EQ(file, cacheBytes());
    ZFCCATALOGSTATE s = CatalogState();
    EXPECT_NE(nullptr, s.pDefaultMask);
    EXPECT_EQ(1, s.nPools);
}

TEST_F(CatalogTest, EndReleasesEverythingAndCanBeCalledTwice) {
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_EQ(1, start());
    EXPECT_EQ(1, fx_->vxEnd());
    ZFCCATALOGSTATE s = CatalogState();
    EXPECT_EQ(0u, s.nEffects);
    EXPECT_EQ(nullptr, s.hEffectTable);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(nullptr, s.pDefaultDIB[i]);
    EXPECT_EQ(nullptr, s.pDefaultMask);
    EXPECT_EQ(0, s.nPools);
    EXPECT_EQ(-1, s.nRenderCacheEffect);
    EXPECT_NE(nullptr, s.pLuminance);   // the destructor's to free
    EXPECT_EQ(1, s.nModuleFiles);       // vxEnd leaves the module file list
    EXPECT_EQ(1, fx_->vxEnd());
    // A later start-up builds it all again.
    ASSERT_EQ(1, start());
    s = CatalogState();
    EXPECT_NE(nullptr, s.pDefaultDIB[0]);
    EXPECT_EQ(1, s.nPools);
    EXPECT_EQ(1u, s.nEffects);
}

TEST_F(CatalogTest, DestructorReleasesWhatEndDidNot) {
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_EQ(1, start());
    fx_.reset();
    ZFCCATALOGSTATE s = CatalogState();
    EXPECT_EQ(0u, s.nEffects);
    EXPECT_EQ(nullptr, s.hEffectTable);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(nullptr, s.pDefaultDIB[i]);
    EXPECT_EQ(nullptr, s.pDefaultMask);
    EXPECT_EQ(nullptr, s.pLuminance);
    EXPECT_EQ(1, s.nPools);   // pools are vxEnd's alone
    fx_ = std::make_unique<TestEffect>();   // the fixture's vxEnd destroys the pool
}

TEST_F(CatalogTest, DestructorAfterEndFindsOnlyTheLuminanceTablesLeft) {
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_EQ(1, start());
    ASSERT_EQ(1, fx_->vxEnd());
    ASSERT_NE(nullptr, CatalogState().pLuminance);
    fx_.reset();   // must not free the table or a DIB a second time
    ZFCCATALOGSTATE s = CatalogState();
    EXPECT_EQ(nullptr, s.pLuminance);
    EXPECT_EQ(nullptr, s.hEffectTable);
    EXPECT_EQ(nullptr, s.pDefaultMask);
    fx_ = std::make_unique<TestEffect>();
    ASSERT_EQ(1, start());   // the next object converts its mask afresh
    EXPECT_NE(nullptr, CatalogState().pLuminance);
}

TEST_F(CatalogTest, ConstructorForgetsTheTableAndClearsTheHostFolder) {
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_EQ(1, start());
    HGLOBAL table = CatalogState().hEffectTable;
    CzTxEffect* second = new CzTxEffect;
    ZFCCATALOGSTATE s = CatalogState();
    EXPECT_EQ(0u, s.nEffects);
    EXPECT_EQ(nullptr, s.hEffectTable);
    EXPECT_STREQ("", s.szHostFolder);
    EXPECT_EQ(nullptr, s.pLuminance);       // forgotten like the table
    EXPECT_NE(nullptr, s.pDefaultDIB[0]);   // not the constructor's to reset
    EXPECT_NE(0u, GlobalSize(table));   // forgotten, not freed
    GlobalFree(table);
    second->vxEnd();
    delete second;
}

TEST_F(CatalogTest, CacheFileThatCannotBeCreatedFailsOnlyAnEmptyFolder) {
    // A folder in the cache file's place neither opens nor can be created.
    ASSERT_TRUE(CreateDirectoryA(cachePath().c_str(), nullptr));
    ASSERT_EQ(0, start());   // no module file: nothing to go on with
    EXPECT_FALSE(CurrentError().set);
    EXPECT_EQ(1u, CatalogState().dwNoCache);
    EXPECT_EQ(0u, CatalogState().nEffects);
    // With module files the start-up goes on unsaved, sorted and numbered.
    ASSERT_TRUE(effects_.add("SORT1.TXE"));
    ASSERT_TRUE(effects_.add("SORT2.TXE"));
    ASSERT_EQ(1, restart());
    EXPECT_FALSE(CurrentError().set);
    EXPECT_EQ(2, FixtureLoads());
    std::vector<EFFDESC> table = EffectTable();
    EXPECT_EQ(Names({"SORT2.TXE", "SORT1.TXE"}), FileNames(table));
    ExpectNumberedByPosition(table);
    ASSERT_EQ(1, restart());   // nothing was cached
    EXPECT_EQ(2, FixtureLoads());
}

TEST_F(CatalogTest, UnreadableCacheFileAndAnEmptyFolderLeaveTheFileAlone) {
    // A cache file that reads bad skips the empty-folder branch: the
    // registration pass finds nothing, answers 1 and writes nothing.
    const std::vector<unsigned char> bad = CacheHeader(1);   // its record is missing
    ASSERT_TRUE(WriteBytes(cachePath(), bad.data(), bad.size()));
    ASSERT_EQ(1, start());
    EXPECT_EQ(0u, CatalogState().dwNoCache);
    EXPECT_EQ(0u, CatalogState().nEffects);
    EXPECT_EQ(bad, cacheBytes());
}

TEST_F(CatalogTest, EffectsDirVariableNamesTheFolderTried) {
    // The installed folder holds GOODA; the chosen one, given with forward
    // slashes and no closing one, holds TRIAL: only TRIAL is registered,
    // loaded from there.
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ScratchFolder chosen("chosen");
    ASSERT_TRUE(CopyFileA(FixturePath("GOODA.TXE").c_str(), (chosen / "TRIAL.TXE").c_str(), FALSE));
    std::string given = chosen.path().substr(0, chosen.path().size() - 1);
    std::replace(given.begin(), given.end(), '\\', '/');
    ScopedEnv env("ZFCTX_EFFECTS_DIR", given.c_str());
    ASSERT_EQ(1, start());
    ZFCCATALOGSTATE s = CatalogState();
    EXPECT_EQ(chosen.path(), s.szEffectFolder);
    EXPECT_EQ(chosen.path() + "*.TXE", s.szSearchPattern);
    EXPECT_EQ(Names({"TRIAL.TXE"}), FileNames(EffectTable()));
    GETEFF instance = Add("TRIAL");
    EXPECT_TRUE(fx().vxClipDelete(&instance));
}

TEST_F(CatalogTest, EffectsDirVariableThatIsRelativeOrTooLongIsABadModulePath) {
    // A relative folder would follow the current directory, which loading a
    // module moves; a long one would not leave room for the search pattern.
    ScratchFolder base("chosenlong");
    const std::string cases[] = {"effects", "\\no\\drive", "C:effects",
                                 base.path() + std::string(140, 'p')};
    for (const std::string& value : cases) {
        ScopedEnv env("ZFCTX_EFFECTS_DIR", value.c_str());
        EXPECT_EQ(0, start()) << value;
        EXPECT_TRUE(HasRecordedError(5000, 0, 2, 10)) << value;
        stop();
    }
}
