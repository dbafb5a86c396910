// What every shipped transition module must do, run over each of them: the
// info entry's filling protocol, bitmap 104, the render entry's checks, the
// exact first and last frames, and tiles that add up to the whole frame.
#include <gtest/gtest.h>
#include <string.h>
#include "module_registry.h"
#include "tile_cases.h"

using namespace fxtest;

namespace {

// The harness lays tiles out as the manager does, edge for edge.
TEST(EffectHarness, TilesAreLaidOutAsTheManagerLaysThemOut) {
    for (const zfctest::TileCase& c : zfctest::TileCases())
        EXPECT_EQ("", zfctest::TileLayoutDifference(c, TileGrid(c.width, c.height, c.tilesX, c.tilesY)));
}

class ShippedModuleTest : public ::testing::TestWithParam<ModuleEntry> {
protected:
    void SetUp() override {
        module_ = std::make_unique<Module>(GetParam().file);
        ASSERT_TRUE(module_->loaded()) << GetParam().file;
    }
    const Module& m() const { return *module_; }
    std::unique_ptr<Module> module_;
};

bool terminatedWithin(const char* field, size_t width) { return memchr(field, 0, width) != nullptr; }

TEST_P(ShippedModuleTest, AnswersTheFillingProtocol) {
    // Call 1: null.
    EXPECT_GE(m().info(nullptr), 1);

    // Call 2: a scratch record of unspecified bytes, version 0.
    EFFDESC scratch;
    memset(&scratch, 0xA5, sizeof scratch);
    scratch.nInterfaceVersion = 0;
    EXPECT_GE(m().info(&scratch), 1);
    EXPECT_EQ(40u, scratch.nInterfaceVersion);

    // Call 3: the table slot, zero but for the pre-filled fields; reserved
    // bytes carry a pattern that must survive.
    EFFDESC slot{};
    slot.nEffectNo = slot.nEffectNoCopy = 7;
    strcpy(slot.szFileName, GetParam().file);
    memset(slot.reserved208, 0x11, sizeof slot.reserved208);
    memset(slot.reserved220, 0x22, sizeof slot.reserved220);
    memset(slot.reserved268, 0x33, sizeof slot.reserved268);
    EFFDESC before = slot;
    EXPECT_NE(0, m().info(&slot));
    EXPECT_EQ(7, slot.nEffectNo);
    EXPECT_EQ(7, slot.nEffectNoCopy);
    EXPECT_STREQ(GetParam().file, slot.szFileName);
    EXPECT_EQ(0, memcmp(before.reserved208, slot.reserved208, sizeof slot.reserved208));
    EXPECT_EQ(0, memcmp(before.reserved220, slot.reserved220, sizeof slot.reserved220));
    EXPECT_EQ(0, memcmp(before.reserved268, slot.reserved268, sizeof slot.reserved268));
    EXPECT_EQ(40u, slot.nInterfaceVersion);

    ASSERT_TRUE(terminatedWithin(slot.szGroupName, sizeof slot.szGroupName));
    ASSERT_TRUE(terminatedWithin(slot.szTitle, sizeof slot.szTitle));
    ASSERT_TRUE(terminatedWithin(slot.szDescription, sizeof slot.szDescription));
    EXPECT_STREQ(GetParam().group, slot.szGroupName);
    EXPECT_STREQ(GetParam().title, slot.szTitle);
    EXPECT_GT(strlen(slot.szDescription), 0u);
    EXPECT_EQ(GetParam().type, slot.nTEType);
    // No shipped module has option data or a hardware effect; the mask flag
    // is the module's own.
    EXPECT_EQ(GetParam().effectFlags, slot.dwEffectFlags);
    EXPECT_EQ(0u, slot.cbOptionData);
    EXPECT_EQ(0u, slot.dwHWEffect);
    // The title survives whole into an instance (19 characters) and a gallery
    // item (24), and has no "-", which the title queries cut at.
    EXPECT_LE(strlen(slot.szTitle), 19u);
    EXPECT_EQ(nullptr, strchr(slot.szTitle, '-'));

    // The scratch record got the same answer as the slot.
    EXPECT_STREQ(slot.szTitle, scratch.szTitle);
    EXPECT_STREQ(slot.szGroupName, scratch.szGroupName);
}

TEST_P(ShippedModuleTest, CarriesBitmap104) {
    HBITMAP bitmap = LoadBitmapA(m().handle(), MAKEINTRESOURCEA(TXE_BITMAP_HWPREVIEW));
    ASSERT_NE(nullptr, bitmap);
    BITMAP info{};
    EXPECT_NE(0, GetObjectA(bitmap, sizeof info, &info));
    EXPECT_GT(info.bmWidth, 0);
    EXPECT_GT(info.bmHeight, 0);
    DeleteObject(bitmap);
}

TEST_P(ShippedModuleTest, CommandsOtherThanRender) {
    BYTE options[64] = {};
    EXPECT_EQ(0, m().render(TXE_CMD_OPTIONS, options));   // no options page
    Image t(8, 6), a = PatternA(8, 6), b = PatternB(8, 6);
    VXAPPLYPARAM p = MakeBlock(t, a, b, 0.5f, {}, {0, 0, 8, 6});
    Image untouched = t;
    EXPECT_EQ(-1, m().render(2, &p));
    EXPECT_EQ(-1, m().render(-1, &p));
    EXPECT_EQ(untouched.bits, t.bits);
}

// Blocks the module cannot render fail the frame and write nothing.
TEST_P(ShippedModuleTest, RejectsBlocksItCannotRender) {
    EXPECT_EQ(-1, m().render(TXE_CMD_RENDER, nullptr));

    struct Case {
        const char* what;
        LONG aw, ah, bw, bh;
        WORD aBits, bBits, tBits;
        bool nullSrc2Bits;
    } cases[] = {
        {"source 1 of 32 bits", 8, 6, 8, 6, 32, 24, 24, false},
        {"source 2 of 8 bits", 8, 6, 8, 6, 24, 8, 24, false},
        {"target of 32 bits", 8, 6, 8, 6, 24, 24, 32, false},
        {"source 1 one row short", 8, 5, 8, 6, 24, 24, 24, false},
        {"source 2 one column wider", 8, 6, 9, 6, 24, 24, 24, false},
        {"source 2 without pixels", 8, 6, 8, 6, 24, 24, 24, true},
    };
    for (const Case& c : cases) {
        Image t(8, 6, c.tBits), a(c.aw, c.ah, c.aBits, 10), b(c.bw, c.bh, c.bBits, 20);
        VXAPPLYPARAM p = MakeBlock(t, a, b, 0.5f, {}, {0, 0, 8, 6});
        if (c.nullSrc2Bits) p.pSrc2Bits = nullptr;
        Image untouched = t;
        EXPECT_EQ(-1, m().render(TXE_CMD_RENDER, &p)) << c.what;
        EXPECT_EQ(untouched.bits, t.bits) << c.what;
    }

    // A top-down target (negative height) is not a packed DIB of this system.
    Image t(8, 6), a = PatternA(8, 6), b = PatternB(8, 6);
    t.header.biHeight = a.header.biHeight = b.header.biHeight = -6;
    VXAPPLYPARAM p = MakeBlock(t, a, b, 0.5f, {}, {0, 0, 8, 6});
    EXPECT_EQ(-1, m().render(TXE_CMD_RENDER, &p));
}

// Progress 0 gives exactly source 1 and progress 1 exactly source 2, with
// every setting the module is shipped for; values beyond the ends clamp.
TEST_P(ShippedModuleTest, FirstAndLastFramesAreTheSourcesExactly) {
    Image a = PatternA(37, 23), b = PatternB(37, 23);
    const struct {
        float progress;
        const Image* expected;
    } ends[] = {{0.0f, &a}, {1.0f, &b}, {-0.5f, &a}, {1.5f, &b}};
    for (const Params& params : GetParam().variants)
        for (const auto& end : ends) {
            Image t(37, 23);
            VXAPPLYPARAM p = MakeBlock(t, a, b, end.progress, params, {0, 0, 37, 23});
            ASSERT_EQ(1, m().render(TXE_CMD_RENDER, &p));
            std::string where;
            EXPECT_TRUE(SamePixels(*end.expected, t, &where))
                << Describe(params) << ", progress " << end.progress << ": " << where;
        }
}

// A frame rendered in tiles equals the frame rendered as one tile, for tile
// grids that split rows and columns unevenly.
TEST_P(ShippedModuleTest, TilesTogetherGiveTheWholeFrame) {
    const LONG W = 101, H = 47;
    Image a = PatternA(W, H), b = PatternB(W, H);
    const int grids[][2] = {{3, 2}, {4, 3}, {10, 4}};
    for (const Params& params : GetParam().variants)
        for (float progress : {0.13f, 0.5f, 0.77f}) {
            Image whole(W, H);
            ASSERT_EQ(1, RenderTiled(m(), whole, a, b, progress, params, 1, 1));
            for (const auto& grid : grids) {
                Image tiled(W, H);
                ASSERT_EQ(1, RenderTiled(m(), tiled, a, b, progress, params, grid[0], grid[1]));
                std::string where;
                EXPECT_TRUE(SamePixels(whole, tiled, &where))
                    << Describe(params) << ", progress " << progress << ", " << grid[0] << "x"
                    << grid[1] << " tiles: " << where;
                // The padding at the end of each row is the module's to leave alone.
                EXPECT_EQ(0xEE, tiled.bits[tiled.stride() - 1]);
            }
        }
}

// A render call writes its tile and nothing else, and a tile reaching
// outside the frame is clipped to it.
TEST_P(ShippedModuleTest, WritesOnlyInsideItsTile) {
    const LONG W = 20, H = 10;
    Image a = PatternA(W, H), b = PatternB(W, H);
    const struct {
        Tile tile;
        LONG x0, y0, x1, y1;   // the part inside the frame
    } cases[] = {
        {{5, 2, 6, 4}, 5, 2, 11, 6},
        {{-3, -2, 8, 5}, 0, 0, 5, 3},
        {{15, 7, 30, 30}, 15, 7, 20, 10},
        {{25, 0, 5, 5}, 0, 0, 0, 0},     // wholly outside: nothing written
        {{0, 0, 0, 10}, 0, 0, 0, 0},     // empty
        {{0, 0, -4, 10}, 0, 0, 0, 0},    // negative width
    };
    for (const Params& params : GetParam().variants)
        for (const auto& c : cases) {
            Image whole(W, H), t(W, H);
            RenderTiled(m(), whole, a, b, 0.4f, params, 1, 1);
            VXAPPLYPARAM p = MakeBlock(t, a, b, 0.4f, params, c.tile);
            EXPECT_EQ(1, m().render(TXE_CMD_RENDER, &p));
            for (LONG y = 0; y < H; ++y)
                for (LONG x = 0; x < W; ++x) {
                    bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                    const BYTE* got = t.at(x, y);
                    const BYTE* want = inside ? whole.at(x, y) : nullptr;
                    for (int ch = 0; ch < 3; ++ch)
                        ASSERT_EQ(want ? want[ch] : 0xEE, got[ch])
                            << Describe(params) << ", tile (" << c.tile.x << ", " << c.tile.y
                            << ", " << c.tile.width << ", " << c.tile.height << ") pixel (" << x
                            << ", " << y << ")";
                }
        }
}

// The target may be one of the sources (rendering in place).
TEST_P(ShippedModuleTest, RendersInPlaceOverASource) {
    const LONG W = 30, H = 9;
    Image a = PatternA(W, H), b = PatternB(W, H);
    for (const Params& params : GetParam().variants) {
        Image expected(W, H);
        RenderTiled(m(), expected, a, b, 0.6f, params, 1, 1);
        Image inPlace = a;
        VXAPPLYPARAM p = MakeBlock(inPlace, inPlace, b, 0.6f, params, {0, 0, W, H});
        ASSERT_EQ(1, m().render(TXE_CMD_RENDER, &p));
        std::string where;
        EXPECT_TRUE(SamePixels(expected, inPlace, &where)) << Describe(params) << ": " << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedModuleTest, ::testing::ValuesIn(ShippedModules()),
                         [](const ::testing::TestParamInfo<ModuleEntry>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
