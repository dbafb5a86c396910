// Prints a checksum of every shipped module's output for each of its
// variants and presets (the harness's table), and of every value just
// outside each described DWORD parameter's range, at a few progress values
// and frame sizes, one line a case; and a checksum of each description
// block.  Run before and after a change that must not alter any module's
// bytes, and compare the two outputs:
//   effect_checksums > before.txt            (every registered case)
//   effect_checksums before.txt > after.txt  (the cases listed in a file)
// With a folder as second argument each description block is also written
// there as <FILE>.params, for a byte comparison.
#include <stdio.h>
#include <string.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "module_registry.h"

using namespace fxtest;

namespace {

DWORD crc32(const BYTE* p, size_t n, DWORD crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

DWORD floatBits(float f) {
    DWORD d;
    memcpy(&d, &f, sizeof d);
    return d;
}

float bitsFloat(DWORD d) {
    float f;
    memcpy(&f, &d, sizeof f);
    return f;
}

std::vector<BYTE> description(const Module& m) {
    auto answer = reinterpret_cast<TXE_PARAMS_ENTRY>(
        reinterpret_cast<void*>(GetProcAddress(m.handle(), "TxEffectParams")));
    const int size = answer ? answer(nullptr, 0) : 0;
    if (size <= 0) return {};
    std::vector<BYTE> block((size_t)size);
    answer(block.data(), size);
    return block;
}

// Values just outside each DWORD parameter's range (in its own bits, the
// rest of the field a new instance's), so the fallbacks stay as they were.
void addOutsideValues(const std::vector<BYTE>& block, std::vector<Params>& cases) {
    if (block.size() < sizeof(TXEPARAMS)) return;
    const TXEPARAMS* h = reinterpret_cast<const TXEPARAMS*>(block.data());
    const TXEPARAM* params = reinterpret_cast<const TXEPARAM*>(h + 1);
    for (WORD i = 0; i < h->nParams; ++i) {
        const TXEPARAM& p = params[i];
        if (p.nField > TXE_FIELD_PARAM2) continue;
        const double step = p.fStep > 0 ? p.fStep : 1.0;
        const DWORD lo = (DWORD)(p.fMin / step + 0.5), hi = (DWORD)(p.fMax / step + 0.5);
        std::vector<DWORD> bits;
        if (hi < TxeParamMask(&p)) bits.push_back(hi + 1);
        bits.push_back(TxeParamMask(&p));
        if (lo > 0) bits.push_back(lo - 1);
        for (DWORD b : bits) {
            Params c;
            DWORD* f = p.nField == TXE_FIELD_PARAM0 ? &c.dwParam0 : p.nField == TXE_FIELD_PARAM1 ? &c.dwParam1 : &c.dwParam2;
            *f = TxeParamPut(&p, *f, b);
            cases.push_back(c);
        }
    }
}

std::string key(const char* file, const Params& p) {
    char line[160];
    snprintf(line, sizeof line, "%s %08lX %08lX %08lX %08lX %08lX", file, (unsigned long)p.dwParam0,
             (unsigned long)p.dwParam1, (unsigned long)p.dwParam2, (unsigned long)floatBits(p.fParam1),
             (unsigned long)floatBits(p.fParam2));
    return line;
}

// One checksum over the frames of a case: two sizes, one and six tiles,
// six progress values.
DWORD checksum(const ModuleEntry& entry, const Module& m, const Params& params) {
    DWORD crc = 0;
    static const float kProgress[] = {0.0f, 0.13f, 0.37f, 0.5f, 0.81f, 1.0f};
    static const LONG kSizes[][2] = {{97, 61}, {160, 90}};
    for (const auto& size : kSizes) {
        Image a = PatternA(size[0], size[1]), b = PatternB(size[0], size[1]);
        std::vector<BYTE> mask = MaskFor(entry, size[0], size[1]);
        for (int tiles : {1, 3})
            for (float progress : kProgress) {
                Image out(size[0], size[1], 24, 0);
                const int r = RenderTiled(m, out, a, b, progress, params, tiles, tiles == 1 ? 1 : 2,
                                          mask.empty() ? nullptr : mask.data());
                crc = crc32((const BYTE*)&r, sizeof r, crc);
                crc = crc32(out.bits.data(), out.bits.size(), crc);
            }
    }
    return crc;
}

const ModuleEntry* entryFor(const std::string& file) {
    for (const ModuleEntry& e : ShippedModules())
        if (file == e.file) return &e;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<const ModuleEntry*, Params>> cases;
    std::vector<std::string> files;
    if (argc > 1 && strcmp(argv[1], "-") != 0) {
        std::ifstream in(argv[1]);
        if (!in) {
            fprintf(stderr, "cannot read %s\n", argv[1]);
            return 2;
        }
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string file;
            unsigned long v[5];
            if (!(words >> file) || file == "desc") continue;
            if (!(words >> std::hex >> v[0] >> v[1] >> v[2] >> v[3] >> v[4])) continue;
            const ModuleEntry* e = entryFor(file);
            if (!e) {
                fprintf(stderr, "%s: not registered\n", file.c_str());
                continue;
            }
            Params p;
            p.dwParam0 = v[0];
            p.dwParam1 = v[1];
            p.dwParam2 = v[2];
            p.fParam1 = bitsFloat(v[3]);
            p.fParam2 = bitsFloat(v[4]);
            cases.push_back({e, p});
        }
    } else {
        for (const ModuleEntry& e : ShippedModules()) {
            Module m(e.file);
            std::vector<Params> all = e.variants;
            addOutsideValues(description(m), all);
            for (const Params& p : all) cases.push_back({&e, p});
        }
    }
    const std::string folder = argc > 2 ? std::string(argv[2]) + "\\" : std::string();
    for (const ModuleEntry& e : ShippedModules()) {
        Module m(e.file);
        const std::vector<BYTE> block = description(m);
        printf("desc %s %u %08lX\n", e.file, (unsigned)block.size(),
               (unsigned long)crc32(block.data(), block.size()));
        if (!folder.empty()) {
            std::ofstream out(folder + e.file + ".params", std::ios::binary);
            out.write(reinterpret_cast<const char*>(block.data()), (std::streamsize)block.size());
        }
    }
    const char* loadedFile = nullptr;
    Module* m = nullptr;
    for (const auto& [entry, params] : cases) {
        if (entry->file != loadedFile) {
            delete m;
            m = new Module(entry->file);
            loadedFile = entry->file;
        }
        printf("%s %08lX\n", key(entry->file, params).c_str(), (unsigned long)checksum(*entry, *m, params));
    }
    delete m;
    return 0;
}
