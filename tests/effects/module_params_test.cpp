// The parameter description of every shipped module: well formed as the
// manager checks it, texts that fit their fields without being cut, presets
// whose values are valid, one owner for every preset name, a preset for
// every xfade transition, and effects/README.md's xfade table in agreement.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>
#include "catalog/param_block.h"
#include "module_registry.h"

using namespace fxtest;

namespace {

// The description a module answers, or empty.
std::vector<BYTE> descriptionOf(const Module& m) {
    auto entry = reinterpret_cast<TXE_PARAMS_ENTRY>(
        reinterpret_cast<void*>(GetProcAddress(m.handle(), "TxEffectParams")));
    if (!entry) return {};
    // A null buffer of size 0 asks only for the size. A missing entry point or a size of 0 or less
    // makes the description empty, which the callers test for.
    const int size = entry(nullptr, 0);
    if (size <= 0) return {};
    // Sixteen bytes of 0xEE past the reported size show an overrun. The call with size - 1 must
    // still return the full size and leave the first byte at 0xEE. These are EXPECTs because
    // gtest's ASSERT macros need a void function.
    std::vector<BYTE> block((size_t)size + 16, 0xEE);
    EXPECT_EQ(size, entry(block.data(), size - 1)) << "a short buffer is left alone";
    EXPECT_EQ(0xEE, block[0]);
    EXPECT_EQ(size, entry(block.data(), size));
    for (size_t i = (size_t)size; i < block.size(); ++i) EXPECT_EQ(0xEE, block[i]) << "written past its size";
    block.resize((size_t)size);
    return block;
}

// A text that fills its field was cut (or only just fits): a warning for
// txhost check, a failure for a shipped module.
void expectFits(const char* text, size_t width, const std::string& what) {
    // A text of width - 1 characters plus its terminator fills the field and looks the same as a
    // cut one, so it fails too: in a 32-byte field 30 characters pass and 31 do not.
    EXPECT_LT(strlen(text), width - 1) << what << " fills its " << width << "-byte field: \"" << text << "\"";
}

// Owns the bytes that view() reads. The view must not be taken of an empty block, so users test
// block.empty() first.
struct Description {
    std::vector<BYTE> block;
    zfc::ParamView view() const { return zfc::ViewParamBlock(block.data()); }
};

// Every shipped module's description, by file name.
const std::map<std::string, Description>& descriptions() {
    // Built once, so failures inside descriptionOf land in whichever test calls first. A module
    // that does not load gets no entry, and at() then throws in its test; one without a
    // description gets an entry with an empty block.
    static const std::map<std::string, Description> all = [] {
        std::map<std::string, Description> d;
        for (const ModuleEntry& e : ShippedModules()) {
            Module m(e.file);
            if (m.loaded()) d[e.file].block = descriptionOf(m);
        }
        return d;
    }();
    return all;
}

class ShippedParams : public ::testing::TestWithParam<ModuleEntry> {};

TEST_P(ShippedParams, DescriptionIsWellFormedAndFits) {
    const Description& d = descriptions().at(GetParam().file);
    ASSERT_FALSE(d.block.empty()) << "no description";
    char why[256];
    // An ASSERT, because the loops below index by the header's counts, which mean nothing in a
    // malformed block.
    ASSERT_TRUE(zfc::CheckParamBlock(d.block.data(), (DWORD)d.block.size(), why, sizeof why)) << why;
    const zfc::ParamView v = d.view();
    EXPECT_GE(v.header->nParams, 1);
    EXPECT_GE(v.header->nPresets, 1);
    for (WORD i = 0; i < v.header->nParams; ++i) {
        const TXEPARAM& p = v.params[i];
        expectFits(p.szName, sizeof p.szName, std::string("parameter ") + p.szName);
        expectFits(p.szTitle, sizeof p.szTitle, std::string("title of ") + p.szName);
        expectFits(p.szHelp, sizeof p.szHelp, std::string("help of ") + p.szName);
        EXPECT_GT(strlen(p.szHelp), 0u) << p.szName;
    }
    for (WORD i = 0; i < v.header->nChoices; ++i) {
        expectFits(v.choices[i].szName, sizeof v.choices[i].szName, "choice");
        expectFits(v.choices[i].szTitle, sizeof v.choices[i].szTitle, "choice title");
    }
    for (WORD i = 0; i < v.header->nPresets; ++i) {
        expectFits(v.presets[i].szName, sizeof v.presets[i].szName, "preset");
        expectFits(v.presets[i].szTitle, sizeof v.presets[i].szTitle, "preset title");
    }
}

TEST_P(ShippedParams, DescriptorTextsFitTheirFields) {
    Module m(GetParam().file);
    ASSERT_TRUE(m.loaded());
    EFFDESC d{};
    ASSERT_NE(0, m.info(&d));
    expectFits(d.szTitle, sizeof d.szTitle, "title");
    expectFits(d.szDescription, sizeof d.szDescription, "description");
    expectFits(d.szGroupName, sizeof d.szGroupName, "group");
}

// gtest evaluates the ValuesIn argument in InitGoogleTest, after the static RegisterModule objects
// have filled the table.
INSTANTIATE_TEST_SUITE_P(EveryModule, ShippedParams, ::testing::ValuesIn(ShippedModules()),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // extension goes: DISSOLVE.TXE becomes DISSOLVE.
                             std::string n = info.param.file;
                             return n.substr(0, n.find('.'));
                         });

// The owner of every preset name across the shipped modules.
std::map<std::string, std::string> presetOwners(std::vector<std::string>* twice) {
    // emplace keeps the first owner in file name order and reports false for a later claim, which
    // puts the name into twice, if given. A name repeated within one module counts too.
    std::map<std::string, std::string> owner;
    for (const auto& [file, d] : descriptions()) {
        if (d.block.empty()) continue;
        const zfc::ParamView v = d.view();
        for (WORD i = 0; i < v.header->nPresets; ++i)
            if (!owner.emplace(v.presets[i].szName, file).second && twice) twice->push_back(v.presets[i].szName);
    }
    return owner;
}

TEST(ShippedPresets, EveryNameHasOneOwner) {
    std::vector<std::string> twice;
    presetOwners(&twice);
    EXPECT_TRUE(twice.empty()) << "claimed by two modules: " << ::testing::PrintToString(twice);
}

TEST(ShippedPresets, EveryXfadeTransitionIsAPreset) {
    // ffmpeg 5.1's list, without "custom".
    const char* const xfade[] = {
        "fade", "wipeleft", "wiperight", "wipeup", "wipedown", "slideleft", "slideright", "slideup",
        "slidedown", "circlecrop", "rectcrop", "distance", "fadeblack", "fadewhite", "radial",
        "smoothleft", "smoothright", "smoothup", "smoothdown", "circleopen", "circleclose", "vertopen",
        "vertclose", "horzopen", "horzclose", "dissolve", "pixelize", "diagtl", "diagtr", "diagbl",
        "diagbr", "hlslice", "hrslice", "vuslice", "vdslice", "hblur", "fadegrays", "wipetl", "wipetr",
        "wipebl", "wipebr", "squeezeh", "squeezev", "zoomin", "fadefast", "fadeslow"};
    const auto owners = presetOwners(nullptr);
    for (const char* name : xfade) EXPECT_EQ(1u, owners.count(name)) << name;
}

// "dwParam0 1, dwParam2 0": the fields a preset sets, as the README's table
// writes them.
std::string fieldsOf(const TXEPRESET& s) {
    std::string out;
    char part[48];
    // Below 0x10000 a value is written in decimal, from there on as eight hex digits: 65535 gives
    // "dwParam0 65535", 65536 gives "dwParam0 0x00010000".
    auto add = [&](const char* name, DWORD v) {
        snprintf(part, sizeof part, v < 0x10000 ? "%s %lu" : "%s 0x%08lX", name, (unsigned long)v);
        out += (out.empty() ? "" : ", ") + std::string(part);
    };
    auto addf = [&](const char* name, float v) {
        snprintf(part, sizeof part, "%s %g", name, v);
        out += (out.empty() ? "" : ", ") + std::string(part);
    };
    // The order of these tests is the order the README must use, since the strings are compared
    // whole. A preset that sets no field gives an empty string.
    if (s.dwFields & TXE_PRESET_PARAM0) add("dwParam0", s.dwParam0);
    if (s.dwFields & TXE_PRESET_PARAM1) add("dwParam1", s.dwParam1);
    if (s.dwFields & TXE_PRESET_PARAM2) add("dwParam2", s.dwParam2);
    if (s.dwFields & TXE_PRESET_FPARAM1) addf("fParam1", s.fParam1);
    if (s.dwFields & TXE_PRESET_FPARAM2) addf("fParam2", s.fParam2);
    return out;
}

// The pointer leads into the static descriptions, so it stays valid after the temporary view is
// gone.
const TXEPRESET* presetOf(const std::string& file, const std::string& name) {
    auto it = descriptions().find(file);
    if (it == descriptions().end() || it->second.block.empty()) return nullptr;
    return zfc::FindPresetIn(it->second.view(), name.c_str());
}

// The README's table of xfade names is checked against the modules: each row
// names the preset's module and its fields exactly.
TEST(ShippedPresets, ReadmeXfadeTableAgreesWithTheModules) {
    std::ifstream readme(ZFC_SOURCE_DIR "/effects/README.md");
    ASSERT_TRUE(readme.is_open()) << ZFC_SOURCE_DIR "/effects/README.md";
    // Captures the preset name, the module file and the fields. The fields need exactly one space
    // on each side: a further space becomes part of the capture and the comparison fails.
    const std::regex row(R"(^\| `([a-z0-9]+)` \| `([A-Z0-9]+\.TXE)` \| ([^|]*?) \|)");
    std::string line;
    bool inTable = false;
    int rows = 0;
    while (std::getline(readme, line)) {
        // rfind at position 0 tests for a prefix. The first empty line after the heading ends the
        // table, and lines that do not match the pattern, such as the heading itself, are skipped.
        if (line.rfind("| xfade | module | preset fields |", 0) == 0) inTable = true;
        else if (inTable && line.empty()) break;
        std::smatch m;
        if (!inTable || !std::regex_search(line, m, row)) continue;
        ++rows;
        const TXEPRESET* s = presetOf(m[2], m[1]);
        if (!s) {
            ADD_FAILURE() << m[1] << ": no such preset in " << m[2];
            continue;
        }
        EXPECT_EQ(fieldsOf(*s), m[3].str()) << m[1];
    }
    // 46 is the length of the xfade list above. Without this check a renamed heading would leave
    // no rows and the test would pass.
    EXPECT_GE(rows, 46) << "the table's heading or rows were not found";
}

// A frame of the module at a few progress values, on the harness's patterns.
std::vector<BYTE> framesOf(const ModuleEntry& e, const Module& m, const Params& p) {
    constexpr LONG kW = 61, kH = 37;
    Image a = PatternA(kW, kH), b = PatternB(kW, kH);
    const std::vector<BYTE> mask = MaskFor(e, kW, kH);
    std::vector<BYTE> all;
    for (float progress : {0.2f, 0.5f, 0.8f}) {
        Image out(kW, kH, 24, 0);
        EXPECT_EQ(1, RenderTiled(m, out, a, b, progress, p, 1, 1, mask.empty() ? nullptr : mask.data()));
        all.insert(all.end(), out.bits.begin(), out.bits.end());
    }
    return all;
}

DWORD* fieldOf(Params& p, BYTE field) {
    return field == TXE_FIELD_PARAM0 ? &p.dwParam0 : field == TXE_FIELD_PARAM1 ? &p.dwParam1 : &p.dwParam2;
}

// Every DWORD parameter the description states, at stored values outside
// its range (one past each end, and all bits set): the module renders what
// the parameter's fallback renders, the default or the nearer end of the
// range (the description does not say which; both are what users are told
// an out-of-range value does), for a choice always the default.
TEST_P(ShippedParams, StoredValuesOutsideTheRangeRenderTheFallback) {
    const ModuleEntry& e = GetParam();
    const Description& d = descriptions().at(e.file);
    ASSERT_FALSE(d.block.empty());
    Module m(e.file);
    ASSERT_TRUE(m.loaded());
    const zfc::ParamView v = d.view();
    int checked = 0;
    for (WORD i = 0; i < v.header->nParams; ++i) {
        const TXEPARAM& row = v.params[i];
        if (row.nField > TXE_FIELD_PARAM2) continue;
        const double step = row.fStep;
        auto bitsOf = [&](float value) { return (DWORD)(value / step + 0.5); };
        const DWORD lo = bitsOf(row.fMin), hi = bitsOf(row.fMax), def = bitsOf(row.fDefault);
        const DWORD mask = TxeParamMask(&row);
        std::vector<std::pair<DWORD, DWORD>> outside;   // stored bits, nearer end
        if (row.nChoices) {
            std::set<DWORD> values;
            for (WORD k = 0; k < row.nChoices; ++k) values.insert(v.choices[row.nFirstChoice + k].dwValue);
            for (DWORD b : {hi + 1, mask})
                if (b <= mask && !values.count(b)) outside.push_back({b, def});
        } else {
            if (hi < mask) outside.push_back({hi + 1, hi}), outside.push_back({mask, hi});
            if (lo > 0) outside.push_back({lo - 1, lo});
        }
        for (const auto& [bits, nearer] : outside) {
            Params stored = InstanceDefaults(m), asDefault = stored, asNearer = stored;
            *fieldOf(stored, row.nField) = TxeParamPut(&row, *fieldOf(stored, row.nField), bits);
            *fieldOf(asDefault, row.nField) = TxeParamPut(&row, *fieldOf(asDefault, row.nField), def);
            *fieldOf(asNearer, row.nField) = TxeParamPut(&row, *fieldOf(asNearer, row.nField), nearer);
            const std::vector<BYTE> got = framesOf(e, m, stored);
            const bool likeDefault = got == framesOf(e, m, asDefault);
            const bool likeNearer = got == framesOf(e, m, asNearer);
            EXPECT_TRUE(likeDefault || likeNearer)
                << row.szName << " stored as " << bits << " (" << Describe(stored)
                << ") renders neither as its default " << def << " nor as " << nearer;
            ++checked;
        }
    }
    if (!checked) GTEST_SKIP() << "no DWORD parameter has stored values outside its range";
}

}  // namespace
