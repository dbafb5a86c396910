// The qualities every variant of every shipped module must have, at the
// progress values 0, 0.25, 0.5, 0.75 and 1 on an odd frame size: exact
// first and last frames, clamped progress, tiles that add up to the whole
// frame, nothing written outside the tile or into a source, rendering in
// place, the same bytes at every kernel level, and bitmap 104 that is the
// module's own output.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>
#include <memory>
#include "module_registry.h"
#include "test_support.h"

using namespace fxtest;

namespace {

constexpr LONG kW = 97, kH = 61;
const float kProgress[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};

// An image in a buffer with guard bytes on both sides; guards and row
// padding hold a sentinel that no render may change.
class GuardedFrame {
public:
    static constexpr size_t kGuard = 256;
    static constexpr BYTE kSentinel = 0xEE;

    explicit GuardedFrame(const Image& content)
        : header(content.header), original_(content.bits),
          storage_(kGuard + content.bits.size() + kGuard, kSentinel) {
        memcpy(bits(), content.bits.data(), content.bits.size());
        for (LONG y = 0; y < height(); ++y)
            memset(bits() + (size_t)y * stride() + (size_t)width() * 3, kSentinel,
                   stride() - (size_t)width() * 3);
    }
    BITMAPINFOHEADER header;
    BYTE* bits() { return storage_.data() + kGuard; }
    LONG width() const { return header.biWidth; }
    LONG height() const { return header.biHeight; }
    size_t stride() const { return ((size_t)width() * 3 + 3) & ~(size_t)3; }

    // Guard bytes and row padding as they were.
    bool intact() const {
        const size_t n = original_.size();
        for (size_t i = 0; i < kGuard; ++i)
            if (storage_[i] != kSentinel || storage_[kGuard + n + i] != kSentinel) return false;
        for (LONG y = 0; y < height(); ++y)
            for (size_t i = (size_t)width() * 3; i < stride(); ++i)
                if (storage_[kGuard + (size_t)y * stride() + i] != kSentinel) return false;
        return true;
    }
    // Pixels as they were when the frame was made.
    bool unchanged() const {
        return memcmp(storage_.data() + kGuard, original_.data(), original_.size()) == 0;
    }
    Image pixels() const {
        Image im(width(), height());
        memcpy(im.bits.data(), storage_.data() + kGuard, im.bits.size());
        return im;
    }

private:
    std::vector<BYTE> original_;
    std::vector<BYTE> storage_;
};

int renderFrames(const Module& m, GuardedFrame& target, GuardedFrame& a, GuardedFrame& b,
                 float progress, const Params& params, int columns, int rows, const BYTE* mask) {
    for (const Tile& tile : TileGrid(target.width(), target.height(), columns, rows)) {
        VXAPPLYPARAM p{};
        zfc::PlaceImages(p, &target.header, target.bits(), &a.header, a.bits(), &b.header, b.bits());
        if (mask) {
            p.pMaskBits = const_cast<BYTE*>(mask);
            p.dwFlags = TXE_EF_MASK;
        }
        p.dwParam0 = params.dwParam0;
        p.dwParam1 = params.dwParam1;
        p.dwParam2 = params.dwParam2;
        p.fParam1 = params.fParam1;
        p.fParam2 = params.fParam2;
        p.fProgress = progress;
        p.nTileX = tile.x;
        p.nTileY = tile.y;
        p.nTileWidth = tile.width;
        p.nTileHeight = tile.height;
        int r = m.render(TXE_CMD_RENDER, &p);
        if (r < 0) return r;
    }
    return 1;
}

class ModuleQualityTest : public ::testing::TestWithParam<ModuleEntry> {
protected:
    void SetUp() override {
        module_ = std::make_unique<Module>(entry().file);
        ASSERT_TRUE(module_->loaded()) << entry().file;
        mask_ = MaskFor(entry(), kW, kH);
    }
    const ModuleEntry& entry() const { return GetParam(); }
    const Module& m() const { return *module_; }
    const BYTE* mask() const { return mask_.empty() ? nullptr : mask_.data(); }

    // The frame rendered into a separate guarded target; every guard and both
    // sources checked.
    Image render(float progress, const Params& params, int columns, int rows) {
        GuardedFrame t(Image(kW, kH, 24, 0x5A)), ga(a_), gb(b_);
        EXPECT_EQ(1, renderFrames(m(), t, ga, gb, progress, params, columns, rows, mask()));
        EXPECT_TRUE(t.intact()) << Describe(params) << " at " << progress << ": guard or padding written";
        EXPECT_TRUE(ga.unchanged() && ga.intact() && gb.unchanged() && gb.intact())
            << Describe(params) << " at " << progress << ": a source was written";
        return t.pixels();
    }

    std::unique_ptr<Module> module_;
    std::vector<BYTE> mask_;
    Image a_ = PatternA(kW, kH), b_ = PatternB(kW, kH);
};

TEST_P(ModuleQualityTest, EndsAreTheSourcesAndProgressIsClamped) {
    const float inf = INFINITY;
    const struct {
        float progress;
        bool second;
    } cases[] = {{0.0f, false}, {1.0f, true},  {-0.25f, false}, {-inf, false},
                 {NAN, false},  {1.75f, true}, {inf, true},     {1e30f, true}};
    for (const Params& params : entry().variants)
        for (const auto& c : cases) {
            Image t = render(c.progress, params, 1, 1);
            std::string where;
            EXPECT_TRUE(SamePixels(c.second ? b_ : a_, t, &where))
                << Describe(params) << ", progress " << c.progress << ": " << where;
        }
}

TEST_P(ModuleQualityTest, AnyTilingGivesTheWholeFrame) {
    for (const Params& params : entry().variants)
        for (float progress : kProgress) {
            Image whole = render(progress, params, 1, 1);
            for (const auto& grid : {std::pair<int, int>{4, 3}, {7, 5}}) {
                Image tiled = render(progress, params, grid.first, grid.second);
                std::string where;
                EXPECT_TRUE(SamePixels(whole, tiled, &where))
                    << Describe(params) << ", progress " << progress << ", " << grid.first << "x"
                    << grid.second << " tiles: " << where;
            }
        }
}

// The target may be either source, as editors often pass it.  A module that
// reads neighbouring pixels is exact in place as one tile; one that does not
// is exact in place in any tiling.
TEST_P(ModuleQualityTest, RendersInPlaceOverEitherSource) {
    std::vector<std::pair<int, int>> grids = {{1, 1}};
    if (!(entry().traits & kReadsNeighbours)) grids.push_back({4, 3});
    for (const Params& params : entry().variants)
        for (float progress : kProgress) {
            Image expected = render(progress, params, 1, 1);
            for (const auto& grid : grids)
                for (int over : {1, 2}) {
                    GuardedFrame shared(over == 1 ? a_ : b_), other(over == 1 ? b_ : a_);
                    GuardedFrame& src1 = over == 1 ? shared : other;
                    GuardedFrame& src2 = over == 1 ? other : shared;
                    ASSERT_EQ(1, renderFrames(m(), shared, src1, src2, progress, params, grid.first,
                                              grid.second, mask()));
                    std::string where;
                    EXPECT_TRUE(shared.intact());
                    EXPECT_TRUE(SamePixels(expected, shared.pixels(), &where))
                        << Describe(params) << ", progress " << progress << ", over source " << over
                        << ", " << grid.first << "x" << grid.second << " tiles: " << where;
                }
        }
}

// The scalar reference, SSE2 and AVX2 kernels give the same bytes.  Each
// level is a fresh load of the module under ZFCTX_TXE_KERNELS; a level the
// processor lacks runs as the best it has.
TEST_P(ModuleQualityTest, EveryKernelLevelGivesTheSameBytes) {
    module_.reset();   // the level is chosen when the module is loaded
    const char* levels[] = {"scalar", "sse2", "avx2"};
    const LONG sizes[][2] = {{kW, kH}, {1, 3}, {35, 2}};
    std::vector<std::vector<Image>> frames(3);
    for (int level = 0; level < 3; ++level) {
        zfctest::ScopedEnv env("ZFCTX_TXE_KERNELS", levels[level]);
        Module fresh(entry().file);
        ASSERT_TRUE(fresh.loaded());
        for (const auto& size : sizes) {
            Image a = PatternA(size[0], size[1]), b = PatternB(size[0], size[1]);
            std::vector<BYTE> mask = MaskFor(entry(), size[0], size[1]);
            for (const Params& params : entry().variants)
                for (float progress : {0.25f, 0.5f, 0.75f, 0.9f}) {
                    Image t(size[0], size[1]);
                    EXPECT_EQ(1, RenderTiled(fresh, t, a, b, progress, params, 1, 1,
                                             mask.empty() ? nullptr : mask.data()));
                    frames[level].push_back(std::move(t));
                }
        }
    }
    if (!__builtin_cpu_supports("avx2")) printf("note: no AVX2 here, its level ran as SSE2\n");
    for (int level = 1; level < 3; ++level)
        for (size_t i = 0; i < frames[0].size(); ++i) {
            std::string where;
            ASSERT_TRUE(SamePixels(frames[0][i], frames[level][i], &where))
                << levels[level] << " against scalar, render " << i << ": " << where;
        }
}

// 1, 2, 3 and many threads give the same bytes: whole, in 4 x 3 tiles and in
// place over either source.  Each count is a fresh load under
// ZFCTX_TXE_THREADS with bands as small as one row allows, so even this
// small frame is cut.
TEST_P(ModuleQualityTest, EveryThreadCountGivesTheSameBytes) {
    module_.reset();   // the thread count is read when the module is loaded
    zfctest::ScopedEnv bands("ZFCTX_TXE_BAND_PIXELS", "1");
    const char* counts[] = {"1", "2", "3", "16"};
    std::vector<std::vector<Image>> frames(4);
    for (int c = 0; c < 4; ++c) {
        zfctest::ScopedEnv env("ZFCTX_TXE_THREADS", counts[c]);
        Module fresh(entry().file);
        ASSERT_TRUE(fresh.loaded());
        for (const Params& params : entry().variants)
            for (float progress : {0.25f, 0.5f, 0.9f}) {
                for (const auto& grid : {std::pair<int, int>{1, 1}, {4, 3}}) {
                    GuardedFrame t(Image(kW, kH, 24, 0x5A)), ga(a_), gb(b_);
                    EXPECT_EQ(1, renderFrames(fresh, t, ga, gb, progress, params, grid.first, grid.second,
                                              mask()));
                    EXPECT_TRUE(t.intact() && ga.unchanged() && gb.unchanged());
                    frames[c].push_back(t.pixels());
                }
                for (int over : {1, 2}) {
                    GuardedFrame shared(over == 1 ? a_ : b_), other(over == 1 ? b_ : a_);
                    EXPECT_EQ(1, renderFrames(fresh, shared, over == 1 ? shared : other,
                                              over == 1 ? other : shared, progress, params, 1, 1, mask()));
                    EXPECT_TRUE(shared.intact() && other.unchanged());
                    frames[c].push_back(shared.pixels());
                }
            }
    }
    for (int c = 1; c < 4; ++c)
        for (size_t i = 0; i < frames[0].size(); ++i) {
            std::string where;
            ASSERT_TRUE(SamePixels(frames[0][i], frames[c][i], &where))
                << counts[c] << " threads against 1, render " << i << " (variant " << i / 12
                << ", whole, 4x3, in place over 1, over 2): " << where;
        }
}

// Bitmap 104 is the module's own rendering of the preview scenes (see
// effects/make_previews.py), so the gallery shows what the module does.
TEST_P(ModuleQualityTest, Bitmap104IsItsOwnRendering) {
    Image sceneA(1, 1), sceneB(1, 1);
    ASSERT_TRUE(ReadBmp24(zfctest::ProgramFolder() + "previews\\scene_a.bmp", sceneA));
    ASSERT_TRUE(ReadBmp24(zfctest::ProgramFolder() + "previews\\scene_b.bmp", sceneB));
    Image expected(1, 1);
    ASSERT_TRUE(RenderPreview(entry(), m(), sceneA, sceneB, expected));

    HRSRC found = FindResourceA(m().handle(), MAKEINTRESOURCEA(TXE_BITMAP_HWPREVIEW), RT_BITMAP);
    ASSERT_NE(nullptr, found);
    const BYTE* res = static_cast<const BYTE*>(LockResource(LoadResource(m().handle(), found)));
    ASSERT_NE(nullptr, res);
    BITMAPINFOHEADER h;
    memcpy(&h, res, sizeof h);
    ASSERT_EQ(24, h.biBitCount);
    ASSERT_EQ(expected.width(), h.biWidth);
    ASSERT_EQ(expected.height(), h.biHeight);
    ASSERT_GE(SizeofResource(m().handle(), found), h.biSize + expected.bits.size());
    Image shown(h.biWidth, h.biHeight);
    memcpy(shown.bits.data(), res + h.biSize, shown.bits.size());
    std::string where;
    EXPECT_TRUE(SamePixels(expected, shown, &where))
        << "bitmap 104 is not the module's rendering; run effects/make_previews.py: " << where;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ModuleQualityTest, ::testing::ValuesIn(ShippedModules()),
                         [](const ::testing::TestParamInfo<ModuleEntry>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
