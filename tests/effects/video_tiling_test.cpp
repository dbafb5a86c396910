// Tiling, thread and kernel invariance at the frame sizes of real video.
// The quality harness runs on a 97 x 61 frame with bands cut down to one
// row; a fault that needs a real frame size (bands of the real size, a
// middle row that falls on a band's edge, rounding that only shows on a
// long travel) slips through it.  Here every variant of the harness (its
// module's presets among them) is rendered at 720 x 576,
// 1280 x 720, 1920 x 1080 and an odd size, with the modules' own band size,
// and each configuration below must give the bytes of one whole-frame tile
// on one thread.  Outputs are compared by a hash (a frame of each kind for
// every case would not fit in memory); a failure names the case, the size
// and the configuration.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <memory>
#include "module_registry.h"
#include "test_support.h"

using namespace fxtest;

namespace {

struct Size {
    LONG width, height;
    float progress;
};
// Each size at a progress of its own: the middle (where a mirrored or
// centred weight falls on a band's edge) and points off it.
const Size kSizes[] = {{720, 576, 0.5f}, {1280, 720, 0.3f}, {1920, 1080, 0.7f}, {1001, 563, 0.55f}};

// One way of rendering: the thread count and kernel level the module is
// loaded with (null: unset, the module's own choice) and the tile grid.
struct Config {
    const char* threads;
    const char* kernels;
    int columns, rows;
    unsigned sizes;   // bit i: kSizes[i] rendered this way
};
const Config kReference = {"1", nullptr, 1, 1, 0xF};
// 1080p only where it is the size that matters (the all-core bands and the
// manager's tiles): the suite's time goes mostly to the biggest frames.
const Config kConfigs[] = {
    {"3", nullptr, 1, 1, 0xB},     {nullptr, nullptr, 1, 1, 0xF}, {"16", nullptr, 1, 1, 0x9},
    {nullptr, nullptr, 4, 3, 0xF}, {"16", nullptr, 7, 5, 0x8},    {"3", "scalar", 1, 1, 0x1},
    {"3", "sse2", 4, 3, 0x1},
};

std::string configName(const Config& c) {
    char text[96];
    snprintf(text, sizeof text, "%s threads, %s kernels, %dx%d tiles", c.threads ? c.threads : "unset",
             c.kernels ? c.kernels : "best", c.columns, c.rows);
    return text;
}

// The presets of the module's description (TxEffectParams), each applied to
// a new instance's parameters, as vxApplyPreset does.
std::vector<std::pair<std::string, Params>> presetsOf(const Module& m) {
    std::vector<std::pair<std::string, Params>> out;
    auto entry = reinterpret_cast<TXE_PARAMS_ENTRY>(
        reinterpret_cast<void*>(GetProcAddress(m.handle(), "TxEffectParams")));
    if (!entry) return out;
    const int size = entry(nullptr, 0);
    if (size < (int)sizeof(TXEPARAMS)) return out;
    std::vector<BYTE> block((size_t)size);
    if (entry(block.data(), size) != size) return out;
    TXEPARAMS h;
    memcpy(&h, block.data(), sizeof h);
    const Params defaults = InstanceDefaults(m);
    size_t at = h.cbHeader + (size_t)h.nParams * h.cbParam + (size_t)h.nChoices * h.cbChoice;
    for (WORD i = 0; i < h.nPresets && at + sizeof(TXEPRESET) <= block.size(); ++i, at += h.cbPreset) {
        TXEPRESET s;
        memcpy(&s, block.data() + at, sizeof s);
        Params p = defaults;
        TxePutPresetFields(p, s);
        out.emplace_back(std::string("preset ") + s.szName, p);
    }
    return out;
}

unsigned long long hashOf(const Image& im) {
    unsigned long long h = 1469598103934665603ull;
    const size_t row = (size_t)im.width() * 3;
    for (LONG y = 0; y < im.height(); ++y) {
        const BYTE* p = &im.bits[(size_t)y * im.stride()];
        for (size_t i = 0; i < row; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    return h;
}

struct Case {
    std::string name;
    Params params;
};

class VideoSizeTiling : public ::testing::TestWithParam<ModuleEntry> {};

TEST_P(VideoSizeTiling, EveryTilingThreadCountAndLevelGivesOneTilesBytes) {
    const ModuleEntry& e = GetParam();
    std::vector<Case> cases;
    {
        Module m(e.file);
        ASSERT_TRUE(m.loaded()) << e.file;
        // The harness's variants hold every preset already: a preset's case
        // is named after it, and rendered once.
        const std::vector<std::pair<std::string, Params>> presets = presetsOf(m);
        for (const Params& v : e.variants) {
            std::string name = Describe(v);
            for (const auto& p : presets)
                if (Describe(p.second) == name) {
                    name = p.first + " (" + name + ")";
                    break;
                }
            cases.push_back({name, v});
        }
    }
    // hashes[size][case] of the reference, then of each configuration.
    auto renderAll = [&](const Config& c, std::vector<std::vector<unsigned long long>>& out) {
        zfctest::ScopedEnv threads("ZFCTX_TXE_THREADS", c.threads);
        zfctest::ScopedEnv kernels("ZFCTX_TXE_KERNELS", c.kernels);
        zfctest::ScopedEnv bands("ZFCTX_TXE_BAND_PIXELS", nullptr);
        Module m(e.file);
        ASSERT_TRUE(m.loaded()) << e.file;
        out.assign(sizeof kSizes / sizeof kSizes[0], {});
        for (size_t s = 0; s < out.size(); ++s) {
            if (!(c.sizes & (1u << s))) continue;
            const Size& size = kSizes[s];
            Image a = PatternA(size.width, size.height), b = PatternB(size.width, size.height);
            Image t(size.width, size.height);
            const std::vector<BYTE> mask = MaskFor(e, size.width, size.height);
            for (const Case& k : cases) {
                EXPECT_EQ(1, RenderTiled(m, t, a, b, size.progress, k.params, c.columns, c.rows,
                                         mask.empty() ? nullptr : mask.data()));
                out[s].push_back(hashOf(t));
            }
        }
    };
    std::vector<std::vector<unsigned long long>> reference, other;
    renderAll(kReference, reference);
    for (const Config& c : kConfigs) {
        renderAll(c, other);
        for (size_t s = 0; s < other.size(); ++s)
            for (size_t k = 0; k < other[s].size(); ++k)
                EXPECT_EQ(reference[s][k], other[s][k])
                    << e.file << " " << cases[k].name << ", " << kSizes[s].width << "x" << kSizes[s].height
                    << " at " << kSizes[s].progress << ": " << configName(c)
                    << " differs from one tile on one thread";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, VideoSizeTiling, ::testing::ValuesIn(ShippedModules()),
                         [](const ::testing::TestParamInfo<ModuleEntry>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
