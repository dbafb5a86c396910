// Creating instance records from a started catalog of fixture modules.
#include <gtest/gtest.h>
#include <math.h>
#include "started_catalog.h"
#include "catalog_state.h"
#include "instance_test_support.h"

using insttest::FailAllocationsOfSize;
using insttest::KeysOf;

namespace {

// Runs vxClipAdd against a freshly started catalog of fixture modules and checks what it leaves
// behind: the filled GETEFF, the recorded error, the locks on the effect table and whether the
// module is still loaded. Successful calls are checked for their defaults, flags and option data.
// Failing calls are forced through bad effect numbers, faulty modules or refused allocations, and
// must leave no table lock and no half-made option block. Tests clear the recorded error just
// before the call they judge, and release records with vxClipDelete unless the pointers in them
// are not real blocks.
class ClipAdd : public zfctest::CatalogTest {};

// Because the check sits in a helper, a mismatch is reported at this line and not at the calling
// test's.
void ExpectError(DWORD code, DWORD flag, DWORD area, DWORD site) {
    EXPECT_TRUE(zfctest::HasRecordedError(code, flag, area, site));
}

TEST_F(ClipAdd, NewRecordHasTheDefaults) {
    startWith({"PLAIN", "FLAG80"});
    GETEFF r;
    memset(&r, 0xA5, sizeof r);   // every field must be written
    // The effect number is the call's input, so it has to be set after the fill.
    r.nEffectNo = EffectNo("PLAIN");
    zfctest::ClearError();
    ASSERT_EQ(1, fx_->vxClipAdd(&r));
    EXPECT_FALSE(zfctest::CurrentError().set);
    EXPECT_STREQ("Plain", r.szTitle);
    EXPECT_STREQ("PLAIN.TXE", r.szFileName);
    EXPECT_STREQ("PLAIN", r.szBaseName);
    EXPECT_EQ(0, r.nDirection);
    EXPECT_EQ(0, r.nHostValue1);
    EXPECT_EQ(100, r.nHostValue2);
    EXPECT_EQ(1, r.nTilesX);
    EXPECT_EQ(1, r.nTilesY);
    EXPECT_EQ(0xFF00u, r.dwParam1);
    EXPECT_EQ(0u, r.dwParam2);
    EXPECT_EQ(0x11110001u, r.dwDescValue1);
    EXPECT_EQ(0u, r.dwEffectFlags);
    EXPECT_EQ(0x33000001u, r.dwParam0);
    EXPECT_EQ(0u, r.dwFlags);
    EXPECT_EQ(0, r.nMaskSource);
    EXPECT_EQ(0x22220001u, r.dwDescValue2);
    EXPECT_EQ(0.5f, r.fParam1);
    EXPECT_EQ(0.5f, r.fParam2);
    EXPECT_EQ(0u, r.cbData);
    EXPECT_EQ(nullptr, r.pData);
    // Asserted, not expected: the lines below read through this pointer.
    ASSERT_NE(nullptr, r.pKeyTrack);
    // With 15 frames the last position is 14, which is where the second default key must lie.
    EXPECT_EQ(15u, r.pKeyTrack->nFrames);
    EXPECT_EQ(2u, r.pKeyTrack->nKeys);
    ASSERT_NE(nullptr, r.pKeyTrack->hKeys);
    // Two keys of 8 bytes each, a frame number and a float.
    EXPECT_EQ(16u, GlobalSize(r.pKeyTrack->hKeys));
    EXPECT_EQ(0u, GlobalFlags(r.pKeyTrack->hKeys) & GMEM_LOCKCOUNT);
    std::vector<TRACKKEY> keys = KeysOf(r);
    ASSERT_EQ(2u, keys.size());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_TRUE((keys[0] == TRACKKEY{0, 0.0f}));
    EXPECT_TRUE((keys[1] == TRACKKEY{14, 1.0f}));
    // Without option data no module was loaded, and none stays loaded.
    EXPECT_FALSE(IsLoaded("PLAIN"));
    fx_->vxClipDelete(&r);
}

// Expected results for one module. The size and the presence of a block are separate because a
// zero-length block still has a non-null pointer, as OPTZERO shows.
struct CapabilityCase {
    const char* module;
    DWORD flags;
    LONG maskSource;
    DWORD cbData;
    bool hasData;
};

class ClipAddCapability : public zfctest::CatalogTest,
                          public ::testing::WithParamInterface<CapabilityCase> {};

TEST_P(ClipAddCapability, SetsInstanceFlagsAndData) {
    const CapabilityCase& c = GetParam();
    startWith({c.module});
    // Read before the add, so that the later check counts just the calls the add causes.
    DWORD defaultsBefore = Count(c.module, "DEFAULTS");
    GETEFF r = Add(c.module);
    EXPECT_EQ(c.flags, r.dwFlags);
    EXPECT_EQ(c.maskSource, r.nMaskSource);
    EXPECT_EQ(c.cbData, r.cbData);
    EXPECT_EQ(c.hasData, r.pData != nullptr);
    // True for 0x2100 and 0x100, so OPTDATA and OPTZERO enter; the other modules have no defaults
    // call to check.
    if (c.flags & 0x100) {
        // The defaults entry filled the block (also a zero-length one).
        EXPECT_EQ(defaultsBefore + 1, Count(c.module, "DEFAULTS"));
        EXPECT_EQ(c.cbData, Count(c.module, "BLOCK"));
        // Byte i must hold 0xC0 + i. For 64 bytes this runs from 0xC0 to 0xFF, so the pattern just
        // fits in a byte.
        for (DWORD i = 0; i < r.cbData; ++i)
            EXPECT_EQ(0xC0 + i, static_cast<BYTE*>(r.pData)[i]) << i;
        EXPECT_FALSE(IsLoaded(c.module));   // freed after the defaults call
    }
    fx_->vxClipDelete(&r);
}

INSTANTIATE_TEST_SUITE_P(
    Bits, ClipAddCapability,
    ::testing::Values(CapabilityCase{"FLAG80", 0x80, 0, 0, false},
                      CapabilityCase{"MASKWIPE", 0x04, -16, 0, false},
                      // 0x2000 comes from the module's default flags.
                      CapabilityCase{"OPTDATA", 0x2100, 0, 64, true},
                      CapabilityCase{"OPTZERO", 0x100, 0, 0, true},
                      // The hardware bit sets nothing on the instance.
                      CapabilityCase{"HWFX", 0x00, 0, 0, false}),
    [](const ::testing::TestParamInfo<CapabilityCase>& i) { return std::string(i.param.module); });

TEST_F(ClipAdd, LongTitleIsCutToFitWithItsZero) {
    startWith({"OPTDATA"});
    GETEFF r;
    // The nonzero fill proves that the zero at index 19 was written by the call and was not there
    // already.
    memset(&r, 0xA5, sizeof r);
    r.nEffectNo = EffectNo("OPTDATA");
    ASSERT_EQ(1, fx_->vxClipAdd(&r));
    EXPECT_STREQ("Options With A Long", r.szTitle);   // 19 characters
    EXPECT_EQ('\0', r.szTitle[19]);
    EXPECT_STREQ("OPTDATA", r.szBaseName);
    fx_->vxClipDelete(&r);
}

TEST_F(ClipAdd, EffectNumberOutOfRangeGivesZeroAndMinusOne) {
    startWith({"PLAIN", "FLAG80"});
    // Two modules have the numbers 0 and 1, so 2 is the first number past the end.
    for (LONG n : {2L, -1L, 1000L}) {
        GETEFF r = {};
        r.nEffectNo = n;
        zfctest::ClearError();
        EXPECT_EQ(0, fx_->vxClipAdd(&r)) << n;
        EXPECT_EQ(-1, r.nEffectNo);
        EXPECT_EQ(nullptr, r.pKeyTrack);
        // A bad number is answered through the return value and the -1 alone; no error is
        // recorded.
        EXPECT_FALSE(zfctest::CurrentError().set);
        EXPECT_EQ(0u, zfctest::EffectTableLocks());
    }
}

TEST_F(ClipAdd, MissingDefaultsEntryReleasesTheOptionData) {
    startWith({"NODEFLT"});
    GETEFF r = {};
    r.nEffectNo = EffectNo("NODEFLT");
    zfctest::ClearError();
    EXPECT_EQ(0, fx_->vxClipAdd(&r));
    ExpectError(1001, 2, 14, 4);
    EXPECT_EQ(nullptr, r.pData);
    EXPECT_EQ(0u, r.cbData);
    EXPECT_FALSE(IsLoaded("NODEFLT"));
    EXPECT_EQ(0u, zfctest::EffectTableLocks());
    fx_->vxClipDelete(&r);
}

// A defaults entry that writes 1, 64 or 4096 bytes past its option block
// is stopped at the fence: no instance, the block released, the fault
// reported as the module's (4031, area 14, site 5), the heap whole.
TEST_F(ClipAdd, DefaultsWritingPastTheOptionBlockAreRefused) {
    startWith({"DOVR1", "DOVR64", "DOVR4096"});
    for (const char* module : {"DOVR1", "DOVR64", "DOVR4096"}) {
        GETEFF r = {};
        r.nEffectNo = EffectNo(module);
        zfctest::ClearError();
        EXPECT_EQ(0, fx_->vxClipAdd(&r)) << module;
        // Checked directly, not through ExpectError, so that the module's name can be added to the
        // message.
        EXPECT_TRUE(zfctest::HasRecordedError(4031, 0, 14, 5)) << module;
        EXPECT_EQ(nullptr, r.pData) << module;
        EXPECT_EQ(0u, r.cbData) << module;
        EXPECT_FALSE(IsLoaded(module)) << module;
        // A null block pointer makes HeapValidate check the whole process heap, not one block.
        EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr)) << module;
        fx_->vxClipDelete(&r);
    }
}

TEST_F(ClipAdd, ModuleThatNoLongerLoadsReleasesTheOptionData) {
    startWith({"OPTDATA"});
    LONG n = EffectNo("OPTDATA");
    // Spoiled only after the catalog has started: the effect is still listed, and it is the load
    // during vxClipAdd that fails.
    Spoil("OPTDATA");
    GETEFF r = {};
    r.nEffectNo = n;
    zfctest::ClearError();
    EXPECT_EQ(0, fx_->vxClipAdd(&r));
    ExpectError(4029, 0, 3, 3);
    EXPECT_EQ(nullptr, r.pData);
    EXPECT_EQ(0u, r.cbData);
    EXPECT_EQ(0u, zfctest::EffectTableLocks());
    fx_->vxClipDelete(&r);
}

TEST_F(ClipAdd, KeyTrackAllocationFailureLeavesTheCallersPointers) {
    startWith({"PLAIN"});
    GETEFF r = {};
    r.nEffectNo = EffectNo("PLAIN");
    // These addresses are only compared, never followed. For the same reason the test ends without
    // vxClipDelete, which would try to release them.
    KEYTRACK* const trackSentinel = reinterpret_cast<KEYTRACK*>(0x5EED0001);
    void* const dataSentinel = reinterpret_cast<void*>(0x5EED0002);
    r.pKeyTrack = trackSentinel;
    r.pData = dataSentinel;
    r.cbData = 77;
    zfctest::ClearError();
    {
        // Kept in its own scope so that allocations work again before the checks run.
        FailAllocationsOfSize fail(sizeof(KEYTRACK));
        EXPECT_EQ(0, fx_->vxClipAdd(&r));
    }
    ExpectError(1001, 2, 14, 1);
    EXPECT_EQ(0u, zfctest::EffectTableLocks());
    EXPECT_EQ(trackSentinel, r.pKeyTrack);
    EXPECT_EQ(dataSentinel, r.pData);
    EXPECT_EQ(77u, r.cbData);
}

TEST_F(ClipAdd, OptionDataAllocationFailure) {
    startWith({"OPTDATA"});
    GETEFF r = {};
    r.nEffectNo = EffectNo("OPTDATA");
    DWORD loadsBefore = Count("OPTDATA", "LOADS");
    zfctest::ClearError();
    {
        // 64 is the size of OPTDATA's option block. The KEYTRACK allocation has another size and
        // still succeeds.
        FailAllocationsOfSize fail(64);
        EXPECT_EQ(0, fx_->vxClipAdd(&r));
    }
    ExpectError(1001, 2, 14, 3);
    EXPECT_EQ(0u, zfctest::EffectTableLocks());
    EXPECT_EQ(nullptr, r.pData);
    EXPECT_EQ(0u, r.cbData);
    // The key track made before the failure stays in the record, so a caller must still call
    // vxClipDelete after a 0 answer.
    EXPECT_NE(nullptr, r.pKeyTrack);
    EXPECT_EQ(loadsBefore, Count("OPTDATA", "LOADS"));   // failed before loading
    fx_->vxClipDelete(&r);
    EXPECT_EQ(nullptr, r.pKeyTrack);
}

TEST_F(ClipAdd, CompareRecordsOfTheSameEffect) {
    startWith({"PLAIN", "OPTDATA"});
    for (const char* module : {"PLAIN", "OPTDATA"}) {
        GETEFF a = Add(module);
        GETEFF b = Add(module);
        // Both records are alive with key tracks of their own, so equality cannot depend on the
        // pointers.
        EXPECT_EQ(1, fx_->vxCompareGeteff(&a, &b)) << module;
        fx_->vxSetDirection(&b, 1);
        EXPECT_EQ(0, fx_->vxCompareGeteff(&a, &b)) << module;
        fx_->vxSetDirection(&b, 0);
        lstrcpyA(b.szTitle, "Renamed");
        // The title takes no part in the comparison.
        EXPECT_EQ(1, fx_->vxCompareGeteff(&a, &b)) << module;
        b.fParam1 = NAN;
        // NaN is unequal to itself, so even a record compared with itself gives 0.
        EXPECT_EQ(0, fx_->vxCompareGeteff(&b, &b)) << module;
        // Restored so that the 0 answers below come from the deletion and not from the NaN.
        b.fParam1 = 0.5f;
        fx_->vxClipDelete(&b);
        EXPECT_EQ(0, fx_->vxCompareGeteff(&a, &b)) << module;
        EXPECT_EQ(0, fx_->vxCompareGeteff(&b, &b)) << module;
        fx_->vxClipDelete(&a);
    }
}

}  // namespace
