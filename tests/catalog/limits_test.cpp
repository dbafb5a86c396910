// The cases whose handling is this implementation's choice: names longer
// than 8.3, more than 300 module files, texts without their NUL, paths that
// do not fit.  None may overrun a buffer or corrupt the table.
#include <stdio.h>
#include <string.h>
#include "catalog_test.h"

using namespace zfctest;

TEST_F(CatalogTest, FileNamesLongerThanTwelveCharactersArePassedOver) {
    ASSERT_TRUE(effects_.add("GOODA.TXE", "ALONGMODULENAME.TXE"));
    ASSERT_TRUE(effects_.add("GOODB.TXE"));
    ASSERT_EQ(1, start());
    EXPECT_EQ(1, FixtureLoads());
    std::vector<EFFDESC> table = EffectTable();
    ASSERT_EQ(1u, table.size());
    EXPECT_STREQ("GOODB.TXE", table[0].szFileName);
    // The cache stays valid next to it.
    ASSERT_EQ(1, restart());
    EXPECT_EQ(0, FixtureLoads());
    EXPECT_EQ(1u, EffectTable().size());
    // Alone, it is an effect folder without module files.
    ASSERT_TRUE(effects_.remove("GOODB.TXE"));
    ASSERT_EQ(1, restart());
    EXPECT_EQ(CacheHeader(0), cacheBytes());
}

TEST_F(CatalogTest, TextsWithoutTheirNulAreCutAtTheirWidth) {
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_TRUE(effects_.add("NONUL.TXE"));
    // The module also renames itself to "FFFFFFFFFFFF", a file that does not
    // exist: its stamp for the cache file cannot be taken, so the start-up
    // fails after registration and leaves the table unsorted.
    ASSERT_EQ(0, start());
    EXPECT_TRUE(zfctest::HasRecordedError(4003u, 2u, 26u, 8u));
    std::vector<EFFDESC> table = EffectTable();
    ASSERT_EQ(2u, table.size());
    const EFFDESC& d = table[1];
    EXPECT_EQ(std::string(27, 'G'), d.szGroupName);
    EXPECT_EQ(std::string(12, 'F'), d.szFileName);
    EXPECT_EQ(std::string(39, 'T'), d.szTitle);
    EXPECT_EQ(std::string(110, 'D'), d.szDescription);
    EXPECT_EQ(1, d.nEffectNo);
    EXPECT_EQ(0L, ModuleFileState(std::string(12, 'F')));
    EXPECT_EQ(std::string(27, 'G'), ModuleFiles()[1].szGroupName);
}

TEST_F(CatalogTest, CacheRecordTextsWithoutTheirNulAreCut) {
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_EQ(1, start());
    std::vector<unsigned char> file = cacheBytes();
    ASSERT_EQ(16u + 308, file.size());
    unsigned char* desc = file.data() + 16 + 8;
    memset(desc + 0, 'g', 28);     // szGroupName
    memset(desc + 45, 't', 40);    // szTitle
    memset(desc + 85, 'd', 111);   // szDescription
    ASSERT_TRUE(WriteBytes(cachePath(), file.data(), file.size()));
    ASSERT_EQ(1, restart());
    EXPECT_EQ(0, FixtureLoads());
    std::vector<EFFDESC> table = EffectTable();
    ASSERT_EQ(1u, table.size());
    EXPECT_EQ(std::string(27, 'g'), table[0].szGroupName);
    EXPECT_EQ(std::string(39, 't'), table[0].szTitle);
    EXPECT_EQ(std::string(110, 'd'), table[0].szDescription);
    // The list holds the same cut texts, so that the record is found by the
    // descriptor's group and file name.
    std::vector<zfc::EFFFILE> files = ModuleFiles();
    ASSERT_EQ(1u, files.size());
    EXPECT_EQ(std::string(27, 'g'), files[0].szGroupName);
    EXPECT_EQ(3u, files[0].nState);
}

TEST_F(CatalogTest, MoreThan300ModuleFilesFillTheTableAndCapTheList) {
    for (int i = 0; i <= 300; ++i) {
        char name[16];
        snprintf(name, sizeof name, "FX%03d.TXE", i);
        ASSERT_TRUE(effects_.add("BENCH.TXE", name));
    }
    ASSERT_EQ(1, start());
    EXPECT_EQ(301, FixtureLoads());
    EXPECT_EQ(301u, CatalogState().nEffects);
    EXPECT_EQ(300, CatalogState().nModuleFiles);
    EXPECT_EQ(16u + 301 * 308, cacheBytes().size());
    // The 301st file has no list record to pair with: rebuilt, never overrun.
    ASSERT_EQ(1, restart());
    EXPECT_EQ(301, FixtureLoads());
    EXPECT_EQ(301u, CatalogState().nEffects);
    EXPECT_EQ(300, CatalogState().nModuleFiles);
    std::vector<EFFDESC> table = EffectTable();
    for (size_t i = 0; i < table.size(); ++i) ASSERT_EQ(static_cast<LONG>(i), table[i].nEffectNo);
}

TEST_F(CatalogTest, CachePathBeyond259CharactersMeansNoCacheFile) {
    // An application data folder of 250 characters: the ini path (+9) fits,
    // the cache path (+11) does not.
    std::string deep = appData_.path();
    while (deep.size() < 250) deep += std::string(std::min<size_t>(60, 249 - deep.size()), 'd') + "\\";
    ASSERT_EQ(250u, deep.size());
    ScopedEnv env("ZFCTX_APPDATA_DIR", deep.c_str());
    ASSERT_TRUE(effects_.add("GOODA.TXE"));
    ASSERT_EQ(1, start());
    EXPECT_STREQ("", CatalogState().szCachePath);
    EXPECT_EQ(1u, CatalogState().dwNoCache);
    EXPECT_EQ(1u, CatalogState().nEffects);
    ASSERT_EQ(1, restart());
    EXPECT_EQ(1, FixtureLoads());
    EXPECT_EQ(1u, CatalogState().nEffects);
}
