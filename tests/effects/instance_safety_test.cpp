// Instance safety of the shipped modules and of a module built with the
// SDK's C library: two render calls at once, on two instances of one module
// or on two modules, give the bytes of the same calls one after the other.
// Each module is loaded afresh from a copy per thread count (the count is
// read at load), so bands run on the calling thread alone and on workers.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "module_registry.h"
#include "test_support.h"

using namespace fxtest;

namespace {

// A module loaded from a path of its own (a copy), with its two entries.
class LoadedModule {
public:
    explicit LoadedModule(const std::string& path) : module_(LoadLibraryA(path.c_str())) {
        if (module_)
            render_ = reinterpret_cast<TXE_RENDER_ENTRY>(
                reinterpret_cast<void*>(GetProcAddress(module_, "TxEffectRender")));
    }
    ~LoadedModule() {
        if (module_) FreeLibrary(module_);
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
    bool ok() const { return render_ != nullptr; }
    TXE_RENDER_ENTRY render() const { return render_; }

private:
    HMODULE module_;
    TXE_RENDER_ENTRY render_ = nullptr;
};

// One render call's inputs, and its bytes when rendered alone.
struct Job {
    TXE_RENDER_ENTRY render = nullptr;
    Params params;
    float progress = 0.5f;
    std::vector<BYTE> mask;
    Image a, b, target, expected;
    int columns = 1, rows = 1;
    Job(LONG w, LONG h) : a(PatternA(w, h)), b(PatternB(w, h)), target(w, h), expected(w, h) {}

    void renderOnce() {
        for (const Tile& tile : TileGrid(target.width(), target.height(), columns, rows)) {
            VXAPPLYPARAM block = MakeBlock(target, a, b, progress, params, tile,
                                           mask.empty() ? nullptr : mask.data());
            render(TXE_CMD_RENDER, &block, 0);
        }
    }
};

constexpr int kRepetitions = 6;

struct Race {
    Job* job;
    HANDLE start;
    int wrong = 0;
};

DWORD WINAPI RunRace(void* p) {
    Race& r = *static_cast<Race*>(p);
    WaitForSingleObject(r.start, INFINITE);
    for (int i = 0; i < kRepetitions; ++i) {
        r.job->renderOnce();
        if (!SamePixels(r.job->target, r.job->expected)) ++r.wrong;
    }
    return 0;
}

// Renders both jobs alone for their expected bytes, then at once on two
// threads; the number of renders that differed.
int RaceTwo(Job& x, Job& y) {
    x.renderOnce();
    x.expected = x.target;
    y.renderOnce();
    y.expected = y.target;
    HANDLE start = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    Race rx{&x, start}, ry{&y, start};
    HANDLE tx = CreateThread(nullptr, 0, RunRace, &rx, 0, nullptr);
    HANDLE ty = CreateThread(nullptr, 0, RunRace, &ry, 0, nullptr);
    SetEvent(start);
    WaitForSingleObject(tx, INFINITE);
    WaitForSingleObject(ty, INFINITE);
    CloseHandle(tx);
    CloseHandle(ty);
    CloseHandle(start);
    return rx.wrong + ry.wrong;
}

// Two calls unlike in size, tiling, progress and variant, so that shared
// state of any kind shows.
void Configure(Job& x, Job& y, const ModuleEntry& mx, const ModuleEntry& my, TXE_RENDER_ENTRY rx,
               TXE_RENDER_ENTRY ry) {
    x.render = rx;
    x.params = mx.variants.front();
    x.progress = 0.37f;
    x.mask = MaskFor(mx, x.target.width(), x.target.height());
    y.render = ry;
    y.params = my.variants.back();
    y.progress = 0.61f;
    y.columns = 2;
    y.mask = MaskFor(my, y.target.width(), y.target.height());
}

class InstanceSafety : public ::testing::TestWithParam<int> {
protected:
    // Copies of every shipped module, loaded with the thread count of the
    // test's parameter.
    void SetUp() override {
        zfctest::ScopedEnv threads("ZFCTX_TXE_THREADS", std::to_string(GetParam()).c_str());
        for (const ModuleEntry& e : ShippedModules()) {
            const std::string copy = folder_ / e.file;
            ASSERT_TRUE(CopyFileA((zfctest::ProgramFolder() + "EFFECTS\\" + e.file).c_str(), copy.c_str(), FALSE));
            modules_.emplace_back(new LoadedModule(copy));
            ASSERT_TRUE(modules_.back()->ok()) << e.file;
        }
        const std::string sdk = folder_ / "SDKRACE.TXE";
        ASSERT_TRUE(CopyFileA((zfctest::ProgramFolder() + "sdk\\SDKRACE.TXE").c_str(), sdk.c_str(), FALSE));
        sdk_.reset(new LoadedModule(sdk));
        ASSERT_TRUE(sdk_->ok());
    }
    void TearDown() override {
        modules_.clear();
        sdk_.reset();
    }

    zfctest::ScratchFolder folder_{"race"};
    std::vector<std::unique_ptr<LoadedModule>> modules_;
    std::unique_ptr<LoadedModule> sdk_;
};

TEST_P(InstanceSafety, TwoInstancesOfOneModuleAtOnce) {
    const std::vector<ModuleEntry>& all = ShippedModules();
    for (size_t i = 0; i < all.size(); ++i) {
        Job x(640, 480), y(480, 360);
        Configure(x, y, all[i], all[i], modules_[i]->render(), modules_[i]->render());
        EXPECT_EQ(0, RaceTwo(x, y)) << all[i].file;
    }
}

TEST_P(InstanceSafety, TwoModulesAtOnce) {
    const std::vector<ModuleEntry>& all = ShippedModules();
    for (size_t i = 0; i < all.size(); ++i) {
        const size_t j = (i + 1) % all.size();
        Job x(640, 480), y(480, 360);
        Configure(x, y, all[i], all[j], modules_[i]->render(), modules_[j]->render());
        EXPECT_EQ(0, RaceTwo(x, y)) << all[i].file << " with " << all[j].file;
    }
}

// The SDK's C library keeps each call's renderer with the call: a module
// that picks its renderer per call (by dwParam0) renders both at once.
TEST_P(InstanceSafety, SdkModuleWithTwoRenderersAtOnce) {
    for (int round = 0; round < 4; ++round) {
        Job x(640, 480), y(640, 480);
        x.render = y.render = sdk_->render();
        x.params.dwParam0 = 0;
        y.params.dwParam0 = 1;
        x.progress = 0.4f;
        y.progress = 0.8f;
        EXPECT_EQ(0, RaceTwo(x, y)) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, InstanceSafety, ::testing::Values(1, 4),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param); });

}  // namespace
