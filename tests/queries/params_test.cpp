// Parameter descriptions and presets through the manager's exports:
// descriptions copied with the size asked and given, damaged descriptions
// refused, presets found by name across the catalog, and presets applied to
// an instance without touching any other byte of it.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "query_helpers.h"

using namespace qtest;

namespace {

// The fixture modules with descriptions (tests/support/fixture_params.c) and
// one without.  PGOOD and PGOOD2 both carry the preset "shared".
std::vector<std::string> paramFixtures() {
    std::vector<std::string> all = {"PGOOD.TXE", "PGOOD2.TXE", "FADE.TXE"};
    for (int i = 1; i <= 19; ++i) all.push_back("PBAD" + std::to_string(i) + ".TXE");
    return all;
}

class EffectParams : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(1, s_.start()); }
    int no(const char* file) { return EffectNumberOf(s_.fx(), file); }
    StartedCatalog s_{paramFixtures()};
};

constexpr unsigned long kUntouched = 0xDEADBEEF;

TEST_F(EffectParams, CopiesTheDescriptionWithTheSizeAskedAndGiven) {
    const int good = no("PGOOD.TXE");
    ASSERT_GE(good, 0);
    unsigned long need = 0;
    EXPECT_EQ(VXPARAMS_SMALL, vxGetEffectParams(good, nullptr, 0, &need));
    const unsigned long size = sizeof(TXEPARAMS) + 3 * sizeof(TXEPARAM) + 3 * sizeof(TXECHOICE) + 2 * sizeof(TXEPRESET);
    ASSERT_EQ(size, need);

    std::vector<BYTE> buffer(size + 8, 0x7E);
    need = 0;
    EXPECT_EQ(VXPARAMS_SMALL, vxGetEffectParams(good, buffer.data(), size - 1, &need));
    EXPECT_EQ(size, need);
    for (BYTE b : buffer) ASSERT_EQ(0x7E, b) << "a short buffer is written";

    EXPECT_EQ(VXPARAMS_OK, vxGetEffectParams(good, buffer.data(), size, nullptr));
    for (size_t i = size; i < buffer.size(); ++i) EXPECT_EQ(0x7E, buffer[i]) << "written past the size given";
    const TXEPARAMS* h = reinterpret_cast<const TXEPARAMS*>(buffer.data());
    EXPECT_EQ(size, h->cbSize);
    EXPECT_EQ(3, h->nParams);
    EXPECT_EQ(VXPARAMS_OK, vxCheckEffectParams(buffer.data(), size, nullptr, 0));
    const TXEPARAM* p = reinterpret_cast<const TXEPARAM*>(h + 1);
    EXPECT_STREQ("level", p[1].szName);
}

TEST_F(EffectParams, AModuleWithoutTheEntryHasNoDescription) {
    unsigned long need = kUntouched;
    BYTE buffer[64];
    EXPECT_EQ(VXPARAMS_NONE, vxGetEffectParams(no("FADE.TXE"), buffer, sizeof buffer, &need));
    EXPECT_EQ(kUntouched, need);
    GETEFF eff = s_.Add("FADE");
    const GETEFF before = eff;
    EXPECT_EQ(VXPARAMS_NONE, vxApplyPreset(&eff, "shared"));
    EXPECT_EQ(0, memcmp(&before, &eff, sizeof eff));
}

TEST_F(EffectParams, NoEffectOfThatNumber) {
    unsigned long need = kUntouched;
    for (int n : {-1, 9999}) {
        EXPECT_EQ(VXPARAMS_FAILED, vxGetEffectParams(n, nullptr, 0, &need)) << n;
        EXPECT_EQ(kUntouched, need);
    }
}

// Each kind of damage (fixture_params.c) is refused: the description is not
// served, its presets are not found and not applied.
TEST_F(EffectParams, DamagedDescriptionsAreRefused) {
    const char* const kinds[] = {"", "wrong version", "wrong record size", "size past the block",
                                 "counts past the end", "unterminated name", "unterminated last title",
                                 "unterminated help", "answer grows", "writes past its size", "tiny",
                                 "default out of range", "preset value no choice", "choices past the table",
                                 "name with a space", "bytes after the records",
                                 "writes 64 past its size", "writes 4096 past its size",
                                 "writes the old guard byte's value past its size",
                                 "answers less than it writes"};
    for (int i = 1; i <= 19; ++i) {
        const std::string file = "PBAD" + std::to_string(i) + ".TXE";
        const int n = no(file.c_str());
        ASSERT_GE(n, 0) << file;
        unsigned long need = kUntouched;
        std::vector<BYTE> buffer(4096, 0x7E);
        zfctest::ClearError();
        EXPECT_EQ(VXPARAMS_MALFORMED, vxGetEffectParams(n, buffer.data(), (unsigned long)buffer.size(), &need))
            << kinds[i];
        // Whatever it wrote past its size, the write was stopped at the fence
        // and refused as the module's, and the manager's heap is whole.
        const bool overruns = i == 9 || i >= 16;
        if (overruns) {
            EXPECT_TRUE(zfctest::HasRecordedError(4031, 0, 3, 6)) << kinds[i];
        }
        EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr)) << kinds[i];
        EXPECT_EQ(kUntouched, need) << kinds[i];
        EXPECT_EQ(0x7E, buffer[0]) << kinds[i];
        VXPRESET preset;
        const std::string own = "only" + std::to_string(i);
        EXPECT_EQ(VXPARAMS_UNKNOWN, vxFindPreset(own.c_str(), &preset)) << kinds[i];
        GETEFF eff = s_.Add(file.substr(0, file.find('.')).c_str());
        const GETEFF before = eff;
        EXPECT_EQ(VXPARAMS_MALFORMED, vxApplyPreset(&eff, "fxhigh")) << kinds[i];
        EXPECT_EQ(0, memcmp(&before, &eff, sizeof eff)) << kinds[i];
    }
}

TEST_F(EffectParams, PresetsAreFoundByNameAcrossTheCatalog) {
    const int a = no("PGOOD.TXE"), b = no("PGOOD2.TXE");
    ASSERT_LT(a, b);   // same group, titles "Params A" < "Params B"
    VXPRESET p;
    memset(&p, 0x7E, sizeof p);
    ASSERT_EQ(VXPARAMS_OK, vxFindPreset("fxhigh", &p));
    EXPECT_EQ(a, p.nEffectNo);
    EXPECT_STREQ("fxhigh", p.szName);
    EXPECT_STREQ("High", p.szTitle);
    EXPECT_EQ((DWORD)(TXE_PRESET_PARAM0 | TXE_PRESET_PARAM1), p.dwFields);
    EXPECT_EQ(2u, p.dwParam0);
    EXPECT_EQ(0x12345A78u, p.dwParam1);

    // Two modules claim "shared": the lower effect number wins.
    ASSERT_EQ(VXPARAMS_OK, vxFindPreset("shared", &p));
    EXPECT_EQ(a, p.nEffectNo);
    EXPECT_STREQ("Shared by PGOOD", p.szTitle);

    for (const char* unknown : {"nosuch", "", "FXHIGH", "fxhig", "fxhighx", "only3"}) {
        memset(&p, 0x7E, sizeof p);
        EXPECT_EQ(VXPARAMS_UNKNOWN, vxFindPreset(unknown, &p)) << unknown;
        EXPECT_EQ(0x7E7E7E7E, p.nEffectNo) << unknown;
    }
    EXPECT_EQ(VXPARAMS_FAILED, vxFindPreset(nullptr, &p));
    EXPECT_EQ(VXPARAMS_FAILED, vxFindPreset("fxhigh", nullptr));
}

// Every byte of the record but the preset's fields stays as it was.
TEST_F(EffectParams, ApplyingAPresetLeavesEveryOtherFieldAlone) {
    struct Case {
        const char* preset;
        size_t offsets[3];   // changed fields, offsetof GETEFF; 0 ends
    };
    const Case cases[] = {
        {"fxhigh", {offsetof(GETEFF, dwParam0), offsetof(GETEFF, dwParam1), 0}},
        {"shared", {offsetof(GETEFF, dwParam0), offsetof(GETEFF, fParam1), 0}},
    };
    for (const Case& c : cases) {
        GETEFF eff = s_.Add("PGOOD2");
        BYTE* bytes = reinterpret_cast<BYTE*>(&eff);
        // Every field a pattern, the record's pointers kept.
        for (size_t i = offsetof(GETEFF, nDirection); i < offsetof(GETEFF, pKeyTrack); ++i) bytes[i] = (BYTE)(0xA0 + i);
        GETEFF expect = eff;
        ASSERT_EQ(VXPARAMS_OK, vxApplyPreset(&eff, c.preset)) << c.preset;
        if (strcmp(c.preset, "fxhigh") == 0) {
            expect.dwParam0 = 2;
            expect.dwParam1 = 0x12345A78;
        } else {
            // PGOOD2's own "shared", although PGOOD's wins a catalog look-up.
            expect.dwParam0 = 1;
            expect.fParam1 = 0.25f;
        }
        EXPECT_EQ(0, memcmp(&expect, &eff, sizeof eff)) << c.preset;
        const GETEFF unchanged = eff;
        EXPECT_EQ(VXPARAMS_UNKNOWN, vxApplyPreset(&eff, "nosuch"));
        EXPECT_EQ(0, memcmp(&unchanged, &eff, sizeof eff));
        s_.fx().vxClipDelete(&eff);
    }
    EXPECT_EQ(VXPARAMS_FAILED, vxApplyPreset(nullptr, "fxhigh"));
}

// The check reads nothing past the bytes it is given: the block ends at a
// page that cannot be read, and every cut of a good block (its size field
// made to agree) and a last title without its NUL are refused, not faulted.
class GuardedBlock {
public:
    GuardedBlock() {
        base_ = static_cast<BYTE*>(VirtualAlloc(nullptr, 3 * kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(base_ + 2 * kPage, kPage, PAGE_NOACCESS, &old);
    }
    ~GuardedBlock() { VirtualFree(base_, 0, MEM_RELEASE); }
    // The bytes placed to end exactly at the unreadable page.
    BYTE* place(const BYTE* bytes, size_t n) {
        BYTE* at = base_ + 2 * kPage - n;
        memcpy(at, bytes, n);
        return at;
    }
private:
    static constexpr size_t kPage = 4096;
    BYTE* base_;
};

TEST_F(EffectParams, TheCheckReadsNothingPastTheBlock) {
    unsigned long size = 0;
    vxGetEffectParams(no("PGOOD.TXE"), nullptr, 0, &size);
    std::vector<BYTE> good(size);
    ASSERT_EQ(VXPARAMS_OK, vxGetEffectParams(no("PGOOD.TXE"), good.data(), size, nullptr));
    GuardedBlock guard;
    char why[128];
    EXPECT_EQ(VXPARAMS_OK, vxCheckEffectParams(guard.place(good.data(), size), size, why, sizeof why)) << why;
    for (unsigned long n = 0; n < size; ++n) {
        std::vector<BYTE> cut(good.begin(), good.begin() + n);
        if (n >= 4) reinterpret_cast<TXEPARAMS*>(cut.data())->cbSize = n;
        EXPECT_EQ(VXPARAMS_MALFORMED, vxCheckEffectParams(guard.place(cut.data(), n), n, why, sizeof why)) << n;
    }
    std::vector<BYTE> open = good;
    memset(open.data() + size - sizeof(TXEPRESET) + offsetof(TXEPRESET, szTitle), 't', sizeof(TXEPRESET::szTitle));
    memset(open.data() + size - 8, 't', 8);   // the reserved tail too: nothing after the title is zero
    EXPECT_EQ(VXPARAMS_MALFORMED, vxCheckEffectParams(guard.place(open.data(), size), size, why, sizeof why));
    EXPECT_NE(nullptr, strstr(why, "not terminated")) << why;
    EXPECT_EQ(VXPARAMS_MALFORMED, vxCheckEffectParams(nullptr, 100, why, sizeof why));
    // The reason is cut to the buffer given, and terminated.
    char tiny[8];
    memset(tiny, 'x', sizeof tiny);
    EXPECT_EQ(VXPARAMS_MALFORMED, vxCheckEffectParams(good.data(), 3, tiny, sizeof tiny));
    EXPECT_EQ(7u, strlen(tiny));
}

// Every rule the header states, as the check applies it: one block with a
// FLAGS and a CHOICE parameter and a preset, damaged one way per case.
namespace rules {

struct Block {
    TXEPARAMS header;
    TXEPARAM params[2];
    TXECHOICE choices[5];
    TXEPRESET presets[1];
};

Block GoodBlock() {
    Block b;
    memset(&b, 0, sizeof b);
    b.header = {sizeof b, TXE_PARAMS_VERSION, sizeof(TXEPARAMS), sizeof(TXEPARAM), sizeof(TXECHOICE),
                sizeof(TXEPRESET), 2, 5, 1, {}};
    TXEPARAM& f = b.params[0];
    strcpy(f.szName, "sides");
    strcpy(f.szTitle, "Sides");
    f.nField = TXE_FIELD_PARAM0;
    f.nKind = TXE_KIND_FLAGS;
    f.nBits = 32;
    f.nChoices = 3;
    f.fDefault = 5;   // left + bottom
    f.fMax = 7;
    f.fStep = 1;
    TXEPARAM& c = b.params[1];
    strcpy(c.szName, "mode");
    strcpy(c.szTitle, "Mode");
    c.nField = TXE_FIELD_PARAM1;
    c.nKind = TXE_KIND_CHOICE;
    c.nBits = 8;
    c.nFirstChoice = 3;
    c.nChoices = 2;
    c.fDefault = 1;
    c.fMax = 1;
    c.fStep = 1;
    const char* names[] = {"left", "top", "bottom", "plain", "fancy"};
    const DWORD values[] = {1, 2, 4, 0, 1};
    for (int i = 0; i < 5; ++i) {
        b.choices[i].dwValue = values[i];
        strcpy(b.choices[i].szName, names[i]);
        strcpy(b.choices[i].szTitle, names[i]);
    }
    strcpy(b.presets[0].szName, "all");
    strcpy(b.presets[0].szTitle, "All sides");
    b.presets[0].dwFields = TXE_PRESET_PARAM0;
    b.presets[0].dwParam0 = 7;
    return b;
}

TEST(DescriptionRules, EachRuleOfTheHeaderIsHeld) {
    const struct {
        const char* what;
        void (*damage)(Block&);
        int expected;
        const char* why;   // a word the reason carries
    } cases[] = {
        {"well formed", [](Block&) {}, VXPARAMS_OK, ""},
        {"FLAGS default 0", [](Block& b) { b.params[0].fDefault = 0; }, VXPARAMS_OK, ""},
        {"FLAGS default 0.5", [](Block& b) { b.params[0].fDefault = 0.5f; }, VXPARAMS_MALFORMED, "default"},
        {"FLAGS default 1e30", [](Block& b) { b.params[0].fDefault = 1e30f; }, VXPARAMS_MALFORMED, "default"},
        {"FLAGS default 2^32", [](Block& b) { b.params[0].fDefault = 4294967296.0f; }, VXPARAMS_MALFORMED, "default"},
        {"FLAGS default -1", [](Block& b) { b.params[0].fDefault = -1; }, VXPARAMS_MALFORMED, "default"},
        {"FLAGS default with an unnamed bit", [](Block& b) { b.params[0].fDefault = 8; }, VXPARAMS_MALFORMED, "default"},
        {"FLAGS value of two bits", [](Block& b) { b.choices[2].dwValue = 6; }, VXPARAMS_MALFORMED, "one bit"},
        {"FLAGS value 0", [](Block& b) {
             b.choices[0].dwValue = 0;
             b.params[0].fDefault = 4;
             b.presets[0].dwParam0 = 6;
         }, VXPARAMS_MALFORMED, "one bit"},
        {"CHOICE default 0.5", [](Block& b) { b.params[1].fDefault = 0.5f; }, VXPARAMS_MALFORMED, "default"},
        {"CHOICE default 1e30", [](Block& b) { b.params[1].fDefault = 1e30f; }, VXPARAMS_MALFORMED, "default"},
        {"CHOICE default 2^32", [](Block& b) { b.params[1].fDefault = 4294967296.0f; }, VXPARAMS_MALFORMED, "default"},
        {"CHOICE default not named", [](Block& b) { b.params[1].fDefault = 2; }, VXPARAMS_MALFORMED, "default"},
        {"CHOICE default 257 (wraps to 1 in 8 bits)", [](Block& b) { b.params[1].fDefault = 257; },
         VXPARAMS_MALFORMED, "default"},
        {"preset FLAGS with an unnamed bit", [](Block& b) { b.presets[0].dwParam0 = 9; }, VXPARAMS_MALFORMED, "preset"},
        {"preset CHOICE not named", [](Block& b) {
             b.presets[0].dwFields = TXE_PRESET_PARAM1;
             b.presets[0].dwParam1 = 2;
         }, VXPARAMS_MALFORMED, "preset"},
        {"choice names twice", [](Block& b) { strcpy(b.choices[4].szName, "plain"); }, VXPARAMS_MALFORMED, "twice"},
    };
    for (const auto& c : cases) {
        Block b = GoodBlock();
        c.damage(b);
        char why[160] = "";
        EXPECT_EQ(c.expected, vxCheckEffectParams(&b, sizeof b, why, sizeof why)) << c.what << ": " << why;
        EXPECT_NE(nullptr, strstr(why, c.why)) << c.what << ": " << why;
    }
}

// TXE_PARAMS_MAX_SIZE is the limit: a well-formed block of presets just
// over it is refused, one at it is not refused for its size.
TEST(DescriptionRules, TheSizeLimitIsTheHeaders) {
    for (DWORD presets : {(TXE_PARAMS_MAX_SIZE - 32) / 96, (TXE_PARAMS_MAX_SIZE - 32) / 96 + 1}) {
        const DWORD size = 32 + presets * 96;
        std::vector<BYTE> block(size, 0);
        auto* h = reinterpret_cast<TXEPARAMS*>(block.data());
        *h = {size, TXE_PARAMS_VERSION, 32, 192, 64, 96, 0, 0, (WORD)presets, {}};
        auto* s = reinterpret_cast<TXEPRESET*>(h + 1);
        for (DWORD i = 0; i < presets; ++i) {
            sprintf(s[i].szName, "p%lu", (unsigned long)i);
            s[i].dwFields = TXE_PRESET_PARAM0;
        }
        char why[160] = "";
        const int expected = size <= TXE_PARAMS_MAX_SIZE ? VXPARAMS_OK : VXPARAMS_MALFORMED;
        EXPECT_EQ(expected, vxCheckEffectParams(block.data(), size, why, sizeof why)) << size << ": " << why;
    }
}

}  // namespace rules

}  // namespace
