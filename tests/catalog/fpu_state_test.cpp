// Calls into effect module code keep the caller's floating-point control
// state: FPUMOD's info entry leaves x87 and SSE rounding toward zero with
// their zero-divide exception unmasked on every call.
#include <string.h>
#include "catalog_test.h"
#include "fpu_state.h"

using namespace zfctest;

namespace {

// The module itself, called without the manager in between, changes both
// registers: otherwise the tests below would prove nothing.
TEST(FpuStateFixture, InfoEntryChangesRoundingAndUnmasksZeroDivide) {
    HMODULE module = LoadLibraryA(FixturePath("FPUMOD.TXE").c_str());
    ASSERT_NE(nullptr, module);
    auto info = reinterpret_cast<TXE_INFO_ENTRY>(
        reinterpret_cast<void*>(GetProcAddress(module, "TxEffectInfo")));
    ASSERT_NE(nullptr, info);
    const FpuState before = ReadFpuState();
    info(nullptr);
    const FpuState after = ReadFpuState();
    WriteFpuState(before);
    FreeLibrary(module);
    EXPECT_EQ(0x0C00, after.x87 & 0x0C00);      // rounding toward zero
    EXPECT_EQ(0x0000, after.x87 & 0x0004);      // zero-divide unmasked
    EXPECT_EQ(0x6000u, after.mxcsr & 0x6000u);  // rounding toward zero
    EXPECT_EQ(0x0000u, after.mxcsr & 0x0200u);  // zero-divide unmasked
}

TEST_F(CatalogTest, RegistrationKeepsTheCallersFpuState) {
    ASSERT_TRUE(effects_.add("FPUMOD.TXE"));
    const FpuState before = ReadFpuState();
    ASSERT_EQ(1, start());
    const FpuState after = ReadFpuState();
    WriteFpuState(before);   // so that a failure here does not spread
    EXPECT_EQ(before.x87, after.x87);
    EXPECT_EQ(before.mxcsr, after.mxcsr);
    ASSERT_EQ(1u, EffectTable().size());
    EXPECT_STREQ("Meddler", EffectTable()[0].szTitle);
}

TEST_F(CatalogTest, TitleQueriesKeepTheCallersFpuState) {
    ASSERT_TRUE(effects_.add("FPUMOD.TXE"));
    ASSERT_EQ(1, start());
    GETEFF eff = {};
    strcpy(eff.szFileName, "FPUMOD.TXE");
    strcpy(eff.szTitle, "Stored");
    ResetFixtureLoads();
    const FpuState before = ReadFpuState();
    char title[40] = {};
    EXPECT_EQ(1, fx_->vxGetString(&eff, title));
    char joined[68] = {}, group[28] = {};
    EXPECT_EQ(1, fx_->vxGetEffectTitle(&eff, joined, group));
    const FpuState after = ReadFpuState();
    WriteFpuState(before);
    EXPECT_EQ(before.x87, after.x87);
    EXPECT_EQ(before.mxcsr, after.mxcsr);
    EXPECT_EQ(2, FixtureLoads());   // each query asked the module
    // Its answer to a blank record carries no title: the stored one stands.
    EXPECT_STREQ("Stored", title);
    EXPECT_STREQ("Stored", joined);
}

}  // namespace

// A module that leaves exception flags pending under unmasked exceptions:
// the guard's restore must not trap (0xC0000090 and kin after the module has
// returned), the caller's own pending flags stay as they were and the
// module's are gone.  FPUPEND leaves the flags ZFCFX_FPU_PENDING names.
namespace pending {

unsigned short ReadStatus() {
    unsigned short sw;
    __asm__ __volatile__("fnstsw %0" : "=m"(sw));
    return sw;
}

// Sets x87 flags as pending without unmasking them (a masked, quiet state).
void SetX87Flags(unsigned short flags) {
    unsigned short env[14];
    __asm__ __volatile__("fnstenv %0" : "=m"(env));
    env[2] = (unsigned short)(env[2] | flags);
    __asm__ __volatile__("fldenv %0" : : "m"(env));
}

struct Case {
    const char* what;
    unsigned which;   // x87 flags in bits 0-5, SSE flags in bits 8-13
};

const Case kCases[] = {
    {"x87 invalid", 0x01},      {"x87 denormal", 0x02},  {"x87 zero-divide", 0x04},
    {"x87 overflow", 0x08},     {"x87 underflow", 0x10}, {"x87 inexact", 0x20},
    {"x87 all", 0x3F},          {"SSE invalid", 0x0100}, {"SSE zero-divide", 0x0400},
    {"SSE overflow", 0x0800},   {"SSE all", 0x3F00},     {"x87 and SSE all", 0x3F3F},
};

TEST_F(CatalogTest, GuardNeverTrapsOnFlagsAModuleLeavesPending) {
    ASSERT_TRUE(effects_.add("FPUPEND.TXE"));
    ASSERT_EQ(1, start());
    GETEFF eff = {};
    strcpy(eff.szFileName, "FPUPEND.TXE");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        SetEnvironmentVariableA("ZFCFX_FPU_PENDING", std::to_string(c.which).c_str());
        const FpuState saved = ReadFpuState();
        // The caller's own pending flags, masked as a caller keeps them:
        // x87 precision and SSE inexact.
        SetX87Flags(0x20);
        FpuState mine = saved;
        mine.mxcsr |= 0x20;
        WriteFpuStateKeepingFlags(mine);
        const FpuState before = ReadFpuState();
        const unsigned short statusBefore = ReadStatus();
        char title[40] = {};
        EXPECT_EQ(1, fx_->vxGetString(&eff, title));
        const FpuState after = ReadFpuState();
        const unsigned short statusAfter = ReadStatus();
        WriteFpuState(saved);
        EXPECT_EQ(before.x87, after.x87);
        EXPECT_EQ(before.mxcsr, after.mxcsr);   // SSE inexact kept, module's flags gone
        EXPECT_EQ(statusBefore & 0x80FF, statusAfter & 0x80FF);
        EXPECT_EQ(0x20, statusAfter & 0x3F);
    }
    SetEnvironmentVariableA("ZFCFX_FPU_PENDING", nullptr);
}

}  // namespace pending
