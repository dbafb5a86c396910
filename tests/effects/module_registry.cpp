#include "module_registry.h"
#include <string.h>
#include <algorithm>

namespace fxtest {

namespace {

std::vector<ModuleEntry>& table() {
    static std::vector<ModuleEntry> modules;
    return modules;
}

bool sameParams(const Params& a, const Params& b) {
    return a.dwParam0 == b.dwParam0 && a.dwParam1 == b.dwParam1 && a.dwParam2 == b.dwParam2 &&
           a.fParam1 == b.fParam1 && a.fParam2 == b.fParam2;
}

// Every preset of the module's own description is a variant too (a new
// instance's fields with the preset's put in), so each one keeps the
// contract; the variants listed first stay first.
void addPresets(ModuleEntry& entry) {
    Module m(entry.file);
    if (!m.loaded()) return;
    auto answer = reinterpret_cast<TXE_PARAMS_ENTRY>(
        reinterpret_cast<void*>(GetProcAddress(m.handle(), "TxEffectParams")));
    const int size = answer ? answer(nullptr, 0) : 0;
    if (size < (int)sizeof(TXEPARAMS)) return;
    std::vector<BYTE> block((size_t)size);
    answer(block.data(), size);
    const TXEPARAMS* h = reinterpret_cast<const TXEPARAMS*>(block.data());
    const BYTE* at = block.data() + sizeof(TXEPARAMS) + h->nParams * sizeof(TXEPARAM) + h->nChoices * sizeof(TXECHOICE);
    for (WORD i = 0; i < h->nPresets; ++i) {
        const TXEPRESET& s = reinterpret_cast<const TXEPRESET*>(at)[i];
        Params p = InstanceDefaults(m);
        TxePutPresetFields(p, s);
        bool known = false;
        for (const Params& v : entry.variants) known = known || sameParams(v, p);
        if (!known) entry.variants.push_back(p);
    }
}

}  // namespace

RegisterModule::RegisterModule(ModuleEntry entry) { table().push_back(std::move(entry)); }

const std::vector<ModuleEntry>& ShippedModules() {
    static const std::vector<ModuleEntry> sorted = [] {
        std::vector<ModuleEntry> all = table();
        std::sort(all.begin(), all.end(),
                  [](const ModuleEntry& a, const ModuleEntry& b) { return strcmp(a.file, b.file) < 0; });
        for (ModuleEntry& e : all) addPresets(e);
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
