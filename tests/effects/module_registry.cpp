/*
 * Gathers module entries as static RegisterModule objects are built, then on the first call of
 * ShippedModules copies them, sorts them by file name and widens each entry's variants from the
 * module's own parameter description. That result is built once and kept, so an entry registered
 * after the first call does not appear in it. A module that fails to load keeps just the variants
 * it was registered with. The functions after it supply the mask, the new-instance parameters and
 * the preview rendering.
 */
#include "module_registry.h"
#include <string.h>
#include <algorithm>

namespace fxtest {

namespace {

// The list is a function-local static, built on first use, so a RegisterModule object in another
// source file can add to it whatever order the static objects start in.
std::vector<ModuleEntry>& table() {
    static std::vector<ModuleEntry> modules;
    return modules;
}

bool sameParams(const Params& a, const Params& b) {
    return a.dwParam0 == b.dwParam0 && a.dwParam1 == b.dwParam1 && a.dwParam2 == b.dwParam2 &&
           a.fParam1 == b.fParam1 && a.fParam2 == b.fParam2;
}

std::vector<BYTE> descriptionOf(const Module& m) {
    auto answer = reinterpret_cast<TXE_PARAMS_ENTRY>(
        reinterpret_cast<void*>(GetProcAddress(m.handle(), "TxEffectParams")));
    // The first call, with no buffer, asks for the size and the second fills the block. A missing
    // export or a size below the header gives an empty block, which addDescribed takes as no
    // description.
    const int size = answer ? answer(nullptr, 0) : 0;
    if (size < (int)sizeof(TXEPARAMS)) return {};
    std::vector<BYTE> block((size_t)size);
    answer(block.data(), size);
    return block;
}

void addOnce(std::vector<Params>& all, const Params& p) {
    for (const Params& v : all)
        if (sameParams(v, p)) return;
    all.push_back(p);
}

// The variants the module's description gives: a new instance first; every
// choice of each parameter (dwParam0's also with the entry's pixel
// softnesses) and one value that is none; each range's ends, middle and the
// values just outside; then the entry's own; then every preset (a new
// instance's fields with the preset's put in).
void addDescribed(ModuleEntry& entry) {
    Module m(entry.file);
    if (!m.loaded()) return;
    const Params fresh = InstanceDefaults(m);
    std::vector<Params> all{fresh};
    const std::vector<BYTE> block = descriptionOf(m);
    // The block holds the header, then the parameters, the choices and the presets back to back.
    // These pointers look into it, so it must outlive them.
    const TXEPARAMS* h = block.empty() ? nullptr : reinterpret_cast<const TXEPARAMS*>(block.data());
    const TXEPARAM* params = h ? reinterpret_cast<const TXEPARAM*>(h + 1) : nullptr;
    const TXECHOICE* choices = h ? reinterpret_cast<const TXECHOICE*>(params + h->nParams) : nullptr;
    auto with = [&](const TXEPARAM& r, DWORD bits) {
        Params p = fresh;
        // Without a DWORD field the result equals the fresh instance, which addOnce drops.
        if (DWORD* field = TxeDwordField(&r, p)) *field = TxeParamPut(&r, *field, bits);
        return p;
    };
    for (WORD i = 0; h && i < h->nParams; ++i) {
        const TXEPARAM& r = params[i];
        if (TxeIsFloatField(&r)) {
            for (float v : {r.fMin, 0.5f * (r.fMin + r.fMax), r.fMax}) {
                Params p = fresh;
                *TxeFloatField(&r, p) = v;
                addOnce(all, p);
            }
            continue;
        }
        if (r.nField > TXE_FIELD_PARAM2) continue;
        if (r.nChoices) {
            DWORD most = 0;
            for (WORD k = 0; k < r.nChoices; ++k) {
                const DWORD v = choices[r.nFirstChoice + k].dwValue;
                // The largest choice is kept so that one past it is surely no choice: 0, 2 and 5
                // give 6. It is tried only if it fits the parameter's bits.
                most = v > most ? v : most;
                addOnce(all, with(r, v));
                if (r.nField == TXE_FIELD_PARAM0)
                    for (DWORD soft : entry.pixelSoftness) {
                        Params p = with(r, v);
                        p.dwParam2 = soft;
                        addOnce(all, p);
                    }
            }
            if (most < TxeParamMask(&r)) addOnce(all, with(r, most + 1));
            continue;
        }
        // Ranges are stored as whole steps, rounded to the nearest: 0 to 0.5 in steps of 1/256
        // gives 0 and 128, so 0, 64, 128 and then 129 are tried.
        const DWORD lo = (DWORD)(r.fMin / r.fStep + 0.5), hi = (DWORD)(r.fMax / r.fStep + 0.5);
        for (DWORD b : {lo, lo + (hi - lo) / 2, hi}) addOnce(all, with(r, b));
        if (hi < TxeParamMask(&r)) addOnce(all, with(r, hi + 1));
        if (lo > 0) addOnce(all, with(r, lo - 1));
    }
    for (const Params& v : entry.variants) addOnce(all, v);
    if (h) {
        const TXEPRESET* presets = reinterpret_cast<const TXEPRESET*>(choices + h->nChoices);
        for (WORD i = 0; i < h->nPresets; ++i) {
            Params p = fresh;
            TxePutPresetFields(p, presets[i]);
            addOnce(all, p);
        }
    }
    entry.variants = all;
}

}  // namespace

RegisterModule::RegisterModule(ModuleEntry entry) { table().push_back(std::move(entry)); }

const std::vector<ModuleEntry>& ShippedModules() {
    static const std::vector<ModuleEntry> sorted = [] {
        std::vector<ModuleEntry> all = table();
        std::sort(all.begin(), all.end(),
                  [](const ModuleEntry& a, const ModuleEntry& b) { return strcmp(a.file, b.file) < 0; });
        // Works on the copy, so the registered table keeps its entries as they were given.
        for (ModuleEntry& e : all) addDescribed(e);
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
    // If the module gives no descriptor, dwParam0 keeps the value Params starts with.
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
