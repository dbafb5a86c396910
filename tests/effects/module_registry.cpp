#include "module_registry.h"
#include <string.h>
#include <algorithm>

namespace fxtest {

namespace {

std::vector<ModuleEntry>& table() {
    static std::vector<ModuleEntry> modules;
    return modules;
}

}  // namespace

RegisterModule::RegisterModule(ModuleEntry entry) { table().push_back(std::move(entry)); }

const std::vector<ModuleEntry>& ShippedModules() {
    static const std::vector<ModuleEntry> sorted = [] {
        std::vector<ModuleEntry> all = table();
        std::sort(all.begin(), all.end(),
                  [](const ModuleEntry& a, const ModuleEntry& b) { return strcmp(a.file, b.file) < 0; });
        return all;
    }();
    return sorted;
}

std::vector<BYTE> MaskFor(const ModuleEntry& entry, LONG width, LONG height) {
    if (!(entry.effectFlags & TXE_EF_MASK)) return {};
    return TestMask(width, height);
}

Params InstanceDefaults(const Module& m) {
    EFFDESC d{};
    Params p;
    if (m.info(&d) >= 1) p.dwParam0 = d.dwDefaultParam0;
    return p;
}

bool RenderPreview(const ModuleEntry& entry, const Module& m, Image& sceneA, Image& sceneB,
                   Image& out) {
    out = Image(sceneA.width(), sceneA.height(), 24, 0);
    std::vector<BYTE> mask = MaskFor(entry, out.width(), out.height());
    return RenderTiled(m, out, sceneA, sceneB, entry.previewProgress, InstanceDefaults(m), 1, 1,
                       mask.empty() ? nullptr : mask.data()) == 1;
}

}  // namespace fxtest
