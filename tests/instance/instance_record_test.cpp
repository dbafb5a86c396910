// Release and comparison of instance records built by hand (no catalog).
#include <gtest/gtest.h>
#include <math.h>
#include <functional>
#include "instance_test_support.h"
#include "test_support.h"

using insttest::LiveRecord;
using insttest::OwnedBlock;

namespace {

// LiveRecord leaves nEffectNo at 0, so setting 4 first makes the -1 visibly the work of the
// release. The second call still answers 1, and comparing all bytes of the record shows that it
// writes nothing.
TEST(ClipDelete, TwiceReleasesOnceAndThenChangesNothing) {
    CzTxEffect fx;
    GETEFF r = LiveRecord("PLAIN.TXE", 15, {{0, 0.0f}, {14, 1.0f}});
    r.nEffectNo = 4;
    EXPECT_EQ(1, fx.vxClipDelete(&r));
    EXPECT_EQ(-1, r.nEffectNo);
    EXPECT_EQ(nullptr, r.pKeyTrack);
    GETEFF before = r;
    EXPECT_EQ(1, fx.vxClipDelete(&r));
    EXPECT_EQ(0, memcmp(&before, &r, sizeof r));
}

// Flag 0x04 together with a mask source other than -16 makes pData an owned path. Releasing it
// clears pointer and size and puts the source back to -16, while dwFlags keeps its bit.
TEST(ClipDelete, MaskRecordWithPathReleasesThePath) {
    CzTxEffect fx;
    GETEFF r = LiveRecord("MASKWIPE.TXE", 15, {{0, 0.0f}, {14, 1.0f}});
    static const char kPath[] = "C:\\masks\\star.bmp";
    r.dwFlags = 0x04;
    r.nMaskSource = 15;
    r.pData = OwnedBlock(kPath, sizeof kPath);
    r.cbData = sizeof kPath;
    EXPECT_EQ(1, fx.vxClipDelete(&r));
    EXPECT_EQ(-16, r.nMaskSource);
    EXPECT_EQ(0u, r.cbData);
    EXPECT_EQ(nullptr, r.pData);
    EXPECT_EQ(0x04u, r.dwFlags);
}

// With source -16 the block does not belong to the record. Here pData points at a stack array, so
// a release that freed it would hand the allocator memory it never gave out. The key track is
// still released.
TEST(ClipDelete, MaskRecordWithDefaultMaskLeavesPrivateDataAlone) {
    CzTxEffect fx;
    GETEFF r = LiveRecord("MASKWIPE.TXE", 15, {{0, 0.0f}, {14, 1.0f}});
    char editorBlock[8] = "editor";
    r.dwFlags = 0x04;
    r.nMaskSource = -16;
    r.pData = editorBlock;
    r.cbData = sizeof editorBlock;
    EXPECT_EQ(1, fx.vxClipDelete(&r));
    EXPECT_EQ(editorBlock, r.pData);
    EXPECT_EQ(sizeof editorBlock, r.cbData);
    EXPECT_EQ(-16, r.nMaskSource);
    EXPECT_EQ(nullptr, r.pKeyTrack);
}

// For option data bit 0x100 of dwFlags decides the release, as dwEffectFlags is 0 in this record.
// The bit itself stays set afterwards.
TEST(ClipDelete, OptionDataIsReleased) {
    CzTxEffect fx;
    GETEFF r = LiveRecord("OPTDATA.TXE", 15, {{0, 0.0f}, {14, 1.0f}});
    BYTE options[64] = {1, 2, 3};
    r.dwFlags = 0x100;
    r.pData = OwnedBlock(options, sizeof options);
    r.cbData = sizeof options;
    EXPECT_EQ(1, fx.vxClipDelete(&r));
    EXPECT_EQ(0u, r.cbData);
    EXPECT_EQ(nullptr, r.pData);
    EXPECT_EQ(0x100u, r.dwFlags);
}

// Two equal records; each case changes the second (or both) and names the
// expected result.
struct CompareCase {
    const char* name;
    // Runs after SetUp has built both records, so it may free or replace their blocks, as long as
    // TearDown can still release what is left.
    std::function<void(GETEFF& first, GETEFF& second)> change;
    int expect;
};

// Both records get their own key block and option block with equal contents, so a result of 1 has
// to come from comparing contents, not pointers. TearDown also runs on records that a case has
// already released, which relies on a second vxClipDelete being harmless.
class CompareGeteff : public ::testing::TestWithParam<CompareCase> {
protected:
    void SetUp() override {
        static const BYTE kOptions[4] = {9, 8, 7, 6};
        for (GETEFF* r : {&a_, &b_}) {
            *r = LiveRecord("OPTDATA.TXE", 15, {{0, 0.0f}, {7, 0.25f}, {14, 1.0f}});
            r->nEffectNo = 2;
            // The comparison looks for option data by dwEffectFlags, the release by dwFlags, so
            // both need the bit.
            r->dwEffectFlags = 0x100;
            r->dwFlags = 0x100;
            r->pData = OwnedBlock(kOptions, sizeof kOptions);
            r->cbData = sizeof kOptions;
        }
    }
    void TearDown() override {
        fx_.vxClipDelete(&a_);
        fx_.vxClipDelete(&b_);
    }
    CzTxEffect fx_;
    GETEFF a_ = {}, b_ = {};
};

// The key block is movable memory, so it is reached through a lock, which is given back here to
// keep the lock count checked by the test at 0. The index is not checked and must be below nKeys.
void SetKey(GETEFF& r, int i, TRACKKEY k) {
    auto* p = static_cast<TRACKKEY*>(GlobalLock(r.pKeyTrack->hKeys));
    p[i] = k;
    GlobalUnlock(r.pKeyTrack->hKeys);
}

TEST_P(CompareGeteff, GivesExpectedResult) {
    const CompareCase& c = GetParam();
    c.change(a_, b_);
    EXPECT_EQ(c.expect, fx_.vxCompareGeteff(&a_, &b_));
    // An early exit on a difference must unlock too. Records whose track or key block a case
    // removed have no handle to ask.
    for (GETEFF* r : {&a_, &b_}) {
        if (r->pKeyTrack && r->pKeyTrack->hKeys) {
            EXPECT_EQ(0u, GlobalFlags(r->pKeyTrack->hKeys) & GMEM_LOCKCOUNT);
        }
    }
}

const CompareCase kCompareCases[] = {
    {"Equal", [](GETEFF&, GETEFF&) {}, 1},
    {"DirectionChanged", [](GETEFF&, GETEFF& b) { b.nDirection = 1; }, 0},
    {"TitleChangedStillEqual", [](GETEFF&, GETEFF& b) { lstrcpyA(b.szTitle, "Other"); }, 1},
    {"NamesAreNotCompared",
     [](GETEFF&, GETEFF& b) { lstrcpyA(b.szFileName, "X.TXE"); lstrcpyA(b.szBaseName, "X"); }, 1},
    {"EffectNumberDiffers", [](GETEFF&, GETEFF& b) { b.nEffectNo = 3; }, 0},
    {"HostValue2Differs", [](GETEFF&, GETEFF& b) { b.nHostValue2 = 99; }, 0},
    {"DescValue2Differs", [](GETEFF&, GETEFF& b) { b.dwDescValue2 = 1; }, 0},
    {"MaskSourceDiffers", [](GETEFF&, GETEFF& b) { b.nMaskSource = -16; }, 0},
    {"FParam2Differs", [](GETEFF&, GETEFF& b) { b.fParam2 = 0.75f; }, 0},
    {"NegativeZeroEqualsZero",
     [](GETEFF& a, GETEFF& b) { a.fParam1 = 0.0f; b.fParam1 = -0.0f; }, 1},
    {"NaNUnequal", [](GETEFF& a, GETEFF& b) { a.fParam1 = b.fParam1 = NAN; }, 0},
    {"SecondReleased", [](GETEFF&, GETEFF& b) { CzTxEffect().vxClipDelete(&b); }, 0},
    {"KeyCountDiffers", [](GETEFF&, GETEFF& b) { b.pKeyTrack->nKeys = 2; }, 0},
    {"FrameCountDiffers", [](GETEFF&, GETEFF& b) { b.pKeyTrack->nFrames = 16; }, 0},
    {"KeyPositionDiffers", [](GETEFF&, GETEFF& b) { SetKey(b, 1, {8, 0.25f}); }, 0},
    {"KeyValueDiffers", [](GETEFF&, GETEFF& b) { SetKey(b, 1, {7, 0.5f}); }, 0},
    {"KeyValueNaN",
     [](GETEFF& a, GETEFF& b) { SetKey(a, 1, {7, NAN}); SetKey(b, 1, {7, NAN}); }, 0},
    {"SecondWithoutKeyBlock",
     [](GETEFF&, GETEFF& b) { GlobalFree(b.pKeyTrack->hKeys); b.pKeyTrack->hKeys = nullptr; }, 0},
    {"OptionBytesDiffer", [](GETEFF&, GETEFF& b) { static_cast<BYTE*>(b.pData)[3] = 0; }, 0},
    {"OptionSizeDiffers", [](GETEFF&, GETEFF& b) { b.cbData = 3; }, 0},
    // Private data counts only when the first record has option data (by
    // its capability flags) or a mask file path.
    {"PrivateDataIgnoredWithoutCapability",
     [](GETEFF& a, GETEFF& b) {
         // Only the capability flags are cleared. dwFlags keeps 0x100, so TearDown still frees
         // both blocks. The first bytes are now 9 and 0, yet the records count as equal.
         a.dwEffectFlags = b.dwEffectFlags = 0;
         static_cast<BYTE*>(b.pData)[0] = 0;
     },
     1},
    {"MaskPathCompared",
     [](GETEFF& a, GETEFF& b) {
         // Without the capability bit, flag 0x04 and source 15 alone make the private data count,
         // so 9 against 0 gives 0. The same two values let TearDown free the blocks.
         for (GETEFF* r : {&a, &b}) { r->dwEffectFlags = 0; r->dwFlags = 0x04; r->nMaskSource = 15; }
         static_cast<BYTE*>(b.pData)[0] = 0;
     },
     0},
};

INSTANTIATE_TEST_SUITE_P(Cases, CompareGeteff, ::testing::ValuesIn(kCompareCases),
                         [](const ::testing::TestParamInfo<CompareCase>& i) {
                             // The test framework needs unique names made of letters and digits
                             // here, so a case name cannot hold spaces or repeat.
                             return std::string(i.param.name);
                         });

// Passing the same pointer twice is no shortcut to 1: without a key track the answer is 0.
TEST(CompareGeteffSelf, ReleasedRecordIsUnequalToItself) {
    CzTxEffect fx;
    GETEFF r = LiveRecord("PLAIN.TXE", 15, {{0, 0.0f}, {14, 1.0f}});
    EXPECT_EQ(1, fx.vxCompareGeteff(&r, &r));
    fx.vxClipDelete(&r);
    EXPECT_EQ(0, fx.vxCompareGeteff(&r, &r));
}

// NaN differs from itself as a float, though the bytes are identical.
TEST(CompareGeteffSelf, NaNRecordIsUnequalToItself) {
    CzTxEffect fx;
    GETEFF r = LiveRecord("PLAIN.TXE", 15, {{0, 0.0f}, {14, 1.0f}});
    r.fParam1 = NAN;
    EXPECT_EQ(0, fx.vxCompareGeteff(&r, &r));
    fx.vxClipDelete(&r);
}

TEST(Direction, SetThenGet) {
    CzTxEffect fx;
    GETEFF r = {};
    // A start value other than 7 shows that the getter really writes.
    int out = 12345;
    EXPECT_EQ(1, fx.vxSetDirection(&r, 7));
    EXPECT_EQ(1, fx.vxGetDirection(&r, &out));
    EXPECT_EQ(7, out);
}

}  // namespace
