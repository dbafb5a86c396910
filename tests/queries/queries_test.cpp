// Queries that read the effect table: titles, descriptions and types by
// effect number, and look-ups by group and title or by file name prefix.
#include <gtest/gtest.h>
#include <string.h>
#include "query_helpers.h"
#include "catalog_state.h"

using namespace qtest;

namespace {


// Basic/Fade, Basic/Wipe, Shapes/Iris: after the sort, numbers 0, 1, 2.
class ThreeEffects : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(1, s_.start()); }
    StartedCatalog s_{{"FADE.TXE", "IRIS.TXE", "BARWIPE.TXE"}};
};

TEST_F(ThreeEffects, PreviewTitleAndDescriptionByNumber) {
    const struct {
        int n;
        const char *title, *description;
    } effects[] = {{0, "Fade", "Fades through black."}, {1, "Wipe", "Wipes across."},
                   {2, "Iris", "Opens a circle."}};
    for (const auto& e : effects) {
        Buffer title, description;
        EXPECT_EQ(1, s_.fx().vxGetPreviewTitle(e.n, title.bytes));
        EXPECT_STREQ(e.title, title.bytes);
        EXPECT_TRUE(title.untouchedFrom(strlen(e.title) + 1));
        GETEFF eff = Instance(e.n, "", "");
        EXPECT_EQ(1, s_.fx().vxGetEffDescription(&eff, description.bytes));
        EXPECT_STREQ(e.description, description.bytes);
        EXPECT_TRUE(description.untouchedFrom(strlen(e.description) + 1));
    }
}

TEST_F(ThreeEffects, TransitionType) {
    const int types[] = {1, 2, 3};
    for (int n = 0; n < 3; ++n) {
        GETEFF eff = Instance(n, "", "");
        int type = 12345;
        EXPECT_EQ(1, s_.fx().vxGetTEType(&eff, &type));
        EXPECT_EQ(types[n], type);
    }
}

// Numbers equal to the count or negative: nothing written, type -1.
TEST_F(ThreeEffects, OutOfRangeNumbersWriteNothing) {
    for (int n : {3, -1, 65535, -2147483647 - 1}) {
        Buffer title, description;
        EXPECT_EQ(0, s_.fx().vxGetPreviewTitle(n, title.bytes)) << n;
        EXPECT_TRUE(title.untouchedFrom(0)) << n;
        GETEFF eff = Instance(n, "FADE.TXE", "Fade");
        EXPECT_EQ(0, s_.fx().vxGetEffDescription(&eff, description.bytes)) << n;
        EXPECT_TRUE(description.untouchedFrom(0)) << n;
        int type = 12345;
        EXPECT_EQ(0, s_.fx().vxGetTEType(&eff, &type)) << n;
        EXPECT_EQ(-1, type) << n;
        EXPECT_EQ(nullptr, s_.fx().vxGetDLLHandle(n)) << n;
    }
}

TEST_F(ThreeEffects, EffectNumberByGroupAndTitle) {
    const struct {
        const char *group, *title;
        int expected;   // 99: no match, the caller's value stays
    } cases[] = {
        {"Basic", "Fade", 0},
        {"Basic", "Wipe", 1},
        {"Shapes", "Iris", 2},     // the last of the table
        {"Basic", "Iris", 99},     // group matches, title does not
        {"Shapes", "Fade", 99},
        {"basic", "Fade", 99},     // case-sensitive
        {"", "", 99},
    };
    for (const auto& c : cases) {
        int n = 99;
        EXPECT_EQ(1, s_.fx().vxGetEffectNo(&n, const_cast<char*>(c.group), const_cast<char*>(c.title)))
            << c.group << "/" << c.title;
        EXPECT_EQ(c.expected, n) << c.group << "/" << c.title;
    }
}

// The table is locked only while a query reads it: found, not found or out
// of range, its lock count is back to 0 when the query returns.
TEST_F(ThreeEffects, TableUnlockedOnEveryPath) {
    ASSERT_NE(nullptr, zfctest::CatalogState().hEffectTable);
    TestEffect& fx = s_.fx();
    char group[] = "Shapes", title[] = "Iris", none[] = "None", name[] = "IRIS", lower[] = "iris";
    for (int n : {0, 2, 3, -1}) {
        Buffer out;
        GETEFF eff = Instance(n, "", "");
        int value = 0;
        fx.vxGetPreviewTitle(n, out.bytes);
        EXPECT_EQ(0u, zfctest::EffectTableLocks()) << "vxGetPreviewTitle " << n;
        fx.vxGetEffDescription(&eff, out.bytes);
        EXPECT_EQ(0u, zfctest::EffectTableLocks()) << "vxGetEffDescription " << n;
        fx.vxGetTEType(&eff, &value);
        EXPECT_EQ(0u, zfctest::EffectTableLocks()) << "vxGetTEType " << n;
    }
    int value = 0;
    for (char* t : {title, none}) {
        fx.vxGetEffectNo(&value, group, t);
        EXPECT_EQ(0u, zfctest::EffectTableLocks()) << "vxGetEffectNo " << t;
    }
    for (char* file : {name, lower}) {
        fx.vxGetEffectIDByName(&value, file);
        EXPECT_EQ(0u, zfctest::EffectTableLocks()) << "vxGetEffectIDByName " << file;
    }
}

TEST(EffectNumberByGroupAndTitle, SingleEffectTable) {
    StartedCatalog s({"IRIS.TXE"});
    ASSERT_EQ(1, s.start());
    int n = 99;
    char group[] = "Shapes", title[] = "Iris";
    EXPECT_EQ(1, s.fx().vxGetEffectNo(&n, group, title));
    EXPECT_EQ(0, n);
}

// 'ABCD.TXE' (group A) sorts before 'ABC.TXE' (group B).
class PrefixNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(1, s_.start());
        char title[40];
        ASSERT_EQ(1, s_.fx().vxGetPreviewTitle(0, title));
        ASSERT_STREQ("x", title);   // ABCD.TXE is number 0
    }
    StartedCatalog s_{{"ABC.TXE", "ABCD.TXE", "LONGNAME.TXE"}};
};

TEST_F(PrefixNames, FirstFileNameBeginningWithTheName) {
    // Table order: A/x ABCD.TXE (0), B/y ABC.TXE (1), Basic/Long LONGNAME.TXE (2).
    const struct {
        const char* name;
        int result, number;
    } cases[] = {
        {"ABC", 1, 0},            // the first file name with that prefix: ABCD.TXE
        {"ABC.", 1, 1},
        {"ABCD.TXE", 1, 0},
        {"ABC.TXE", 1, 1},
        {"A", 1, 0},
        {"", 1, 0},               // an empty name matches the first effect
        {"L", 1, 2},
        {"LONGNAME.ZZZ", 1, 2},   // only the first nine characters count
        {"LONGNAMEX", 0, -1},
        {"abc", 0, -1},           // file names are stored upper-case
        {"ABCE", 0, -1},
        {"ABC.TXEX", 0, -1},      // the tenth byte of ABC.TXE is its NUL
    };
    for (const auto& c : cases) {
        int n = 99;
        EXPECT_EQ(c.result, s_.fx().vxGetEffectIDByName(&n, const_cast<char*>(c.name))) << c.name;
        EXPECT_EQ(c.number, n) << c.name;
    }
}

TEST(EffectNumberByName, EmptyTable) {
    StartedCatalog s;
    ASSERT_EQ(1, s.start());
    int n = 99;
    char empty[] = "", name[] = "FADE";
    EXPECT_EQ(0, s.fx().vxGetEffectIDByName(&n, empty));
    EXPECT_EQ(-1, n);
    n = 99;
    EXPECT_EQ(0, s.fx().vxGetEffectIDByName(&n, name));
    EXPECT_EQ(-1, n);
    int group = 7;
    EXPECT_EQ(1, s.fx().vxGetEffectNo(&group, empty, empty));
    EXPECT_EQ(7, group);
}

// Outside vxInit .. vxEnd the table is empty and every number invalid.
TEST(TableQueries, NothingAfterTheCatalogEnded) {
    StartedCatalog s({"FADE.TXE"});
    ASSERT_EQ(1, s.start());
    ASSERT_EQ(1, s.fx().vxEnd());
    Buffer title;
    EXPECT_EQ(0, s.fx().vxGetPreviewTitle(0, title.bytes));
    EXPECT_TRUE(title.untouchedFrom(0));
    int n = 5;
    char name[] = "FADE";
    EXPECT_EQ(0, s.fx().vxGetEffectIDByName(&n, name));
    EXPECT_EQ(-1, n);
    EXPECT_EQ(nullptr, s.fx().vxGetDLLHandle(0));
}

// A module that filled every text field to its width without a NUL: the
// queries write at most 40 bytes of title and 111 of description, terminated.
TEST(TableQueries, TextsWithoutTheirNulStayWithinTheCallersBuffer) {
    StartedCatalog s({"UNTERM.TXE"});
    ASSERT_EQ(1, s.start());
    Buffer title, description;
    ASSERT_EQ(1, s.fx().vxGetPreviewTitle(0, title.bytes));
    EXPECT_LE(strlen(title.bytes), 39u);
    EXPECT_TRUE(title.untouchedFrom(40));
    EXPECT_EQ('T', title.bytes[0]);
    GETEFF eff = Instance(0, "UNTERM.TXE", "T");
    ASSERT_EQ(1, s.fx().vxGetEffDescription(&eff, description.bytes));
    EXPECT_LE(strlen(description.bytes), 110u);
    EXPECT_TRUE(description.untouchedFrom(111));
    EXPECT_EQ('D', description.bytes[0]);
}

}  // namespace
