#include "module_registry.h"
#include <string.h>
#include <algorithm>

namespace fxtest {

namespace {

std::vector<ModuleSpec>& table() {
    static std::vector<ModuleSpec> modules;
    return modules;
}

}  // namespace

RegisterModule::RegisterModule(ModuleSpec spec) { table().push_back(std::move(spec)); }

const std::vector<ModuleSpec>& ShippedModules() {
    static const std::vector<ModuleSpec> sorted = [] {
        std::vector<ModuleSpec> all = table();
        std::sort(all.begin(), all.end(),
                  [](const ModuleSpec& a, const ModuleSpec& b) { return strcmp(a.file, b.file) < 0; });
        return all;
    }();
    return sorted;
}

std::vector<BYTE> MaskFor(const ModuleSpec& spec, LONG width, LONG height) {
    if (!(spec.effectFlags & TXE_EF_MASK)) return {};
    return TestMask(width, height);
}

Params InstanceDefaults(const Module& m) {
    EFFDESC d{};
    Params p;
    if (m.info(&d) >= 1) p.dwParam0 = d.dwDefaultParam0;
    return p;
}

bool RenderPreview(const ModuleSpec& spec, const Module& m, Image& sceneA, Image& sceneB,
                   Image& out) {
    out = Image(sceneA.width(), sceneA.height(), 24, 0);
    std::vector<BYTE> mask = MaskFor(spec, out.width(), out.height());
    return RenderTiled(m, out, sceneA, sceneB, spec.previewProgress, InstanceDefaults(m), 1, 1,
                       mask.empty() ? nullptr : mask.data()) == 1;
}

}  // namespace fxtest
