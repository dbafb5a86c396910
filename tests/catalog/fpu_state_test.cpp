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
