// The defaults and render entries are called with the caller's
// floating-point control state kept: FPUOPT's leave x87 and SSE rounding
// toward zero with their zero-divide exception unmasked.
#include "started_catalog.h"
#include "fpu_state.h"

using zfctest::FpuState;
using zfctest::ReadFpuState;
using zfctest::WriteFpuState;

namespace {

class ModuleFpuState : public zfctest::CatalogTest {};

TEST_F(ModuleFpuState, DefaultsAndOptionsEntriesKeepTheCallersState) {
    startWith({"FPUOPT"});
    const FpuState before = ReadFpuState();
    GETEFF inst = Add("FPUOPT");   // the defaults entry fills the option data
    const FpuState afterDefaults = ReadFpuState();
    WriteFpuState(before);
    OPTIONDATA o = {};
    const int answer = fx_->vxOptionDB(&inst, &o);
    const FpuState afterOptions = ReadFpuState();
    WriteFpuState(before);

    EXPECT_EQ(1u, Count("FPUOPT", "DEFAULTS"));
    EXPECT_EQ(1u, Count("FPUOPT", "OPTIONS"));
    EXPECT_EQ(0x600D0009, answer);
    EXPECT_EQ(before.x87, afterDefaults.x87);
    EXPECT_EQ(before.mxcsr, afterDefaults.mxcsr);
    EXPECT_EQ(before.x87, afterOptions.x87);
    EXPECT_EQ(before.mxcsr, afterOptions.mxcsr);
    fx_->vxClipDelete(&inst);
}

}  // namespace
