// vxApplyBegin and vxApplyEnd: handles, the instance snapshot, the key track
// rescale, the extra values, and the records that cannot be begun.
#include <gtest/gtest.h>
#include <float.h>
#include <vector>
#include "instance_test_support.h"
#include "render_fixture.h"
#include "test_support.h"

using insttest::KeysOf;
using rendertest::Frame;
using zfctest::HasRecordedError;

namespace {

class ApplyBegin : public rendertest::RenderTest {};

constexpr int kFirstHandle = 19660800;   // pool 300, slot 0

TEST_F(ApplyBegin, HandlesNameSlotsOfPool300) {
    startWith({"RECORD"});
    GETEFF r = Add("RECORD");
    int h0 = CzTxEffect::vxApplyBegin(&r, 15);
    int h1 = CzTxEffect::vxApplyBegin(&r, 15);
    EXPECT_EQ(kFirstHandle, h0);
    EXPECT_EQ(kFirstHandle + 1, h1);
    EXPECT_EQ(1, CzTxEffect::vxApplyEnd(h0));
    EXPECT_EQ(kFirstHandle, CzTxEffect::vxApplyBegin(&r, 15));   // lowest free slot again
    EXPECT_EQ(1, CzTxEffect::vxApplyEnd(h0));
    EXPECT_EQ(1, CzTxEffect::vxApplyEnd(h0));   // already ended: still 1
    EXPECT_EQ(1, CzTxEffect::vxApplyEnd(h1, nullptr));
    Frame f(40, 20);
    zfctest::ClearError();
    EXPECT_EQ(0, Apply(h1, f, 15, 1));
    EXPECT_TRUE(HasRecordedError(1000, 0, 7, 1));
    fx_->vxClipDelete(&r);
}

// Without an apply pool (before vxInit, after vxEnd) nothing can begin.
TEST_F(ApplyBegin, NoPoolIsSite1InTheOverloadsArea) {
    startWith({"RECORD"});
    GETEFF r = Add("RECORD");
    stop();
    struct Case { bool extra; DWORD area; } cases[] = {{false, 6}, {true, 8}};
    for (const Case& c : cases) {
        zfctest::ClearError();
        VXAPPLYEXTRA x = {1, 2};
        int h = c.extra ? CzTxEffect::vxApplyBegin(&r, 15, &x) : CzTxEffect::vxApplyBegin(&r, 15);
        EXPECT_EQ(0, h);
        EXPECT_TRUE(HasRecordedError(1001, 0, c.area, 1)) << c.area;
    }
    fx_->vxClipDelete(&r);
}

// A record whose nEffectNo indexes no descriptor is refused before its
// track is touched, and takes no slot.
TEST_F(ApplyBegin, EffectNumberOutsideTheTableIsRefused) {
    startWith({"RECORD"});
    GETEFF r = Add("RECORD");
    const LONG valid = r.nEffectNo;
    struct Case { LONG effectNo; bool extra; DWORD area; } cases[] = {
        {-1, false, 6}, {1, false, 6}, {0x7FFFFFFF, true, 8}, {-300, true, 8}};
    for (const Case& c : cases) {
        r.nEffectNo = c.effectNo;
        zfctest::ClearError();
        int h = c.extra ? CzTxEffect::vxApplyBegin(&r, 30, nullptr) : CzTxEffect::vxApplyBegin(&r, 30);
        EXPECT_EQ(0, h) << c.effectNo;
        EXPECT_TRUE(HasRecordedError(1000, 0, c.area, 3)) << c.effectNo;
        EXPECT_EQ(15u, r.pKeyTrack->nFrames) << "track left alone";
    }
    r.nEffectNo = valid;
    int h = CzTxEffect::vxApplyBegin(&r, 15);
    EXPECT_EQ(kFirstHandle, h);
    CzTxEffect::vxApplyEnd(h);
    fx_->vxClipDelete(&r);
}

// Every exception is masked on the calling thread and left so, also when
// the begin fails for want of an apply pool.
TEST_F(ApplyBegin, MasksFloatingPointExceptionsAndLeavesThemMasked) {
    startWith({"RECORD"});
    GETEFF r = Add("RECORD");
    struct Case { const char* what; bool extra, stopped; } cases[] = {
        {"plain", false, false}, {"extra", true, false}, {"no pool", false, true}};
    const unsigned int saved = _control87(0, 0);
    for (const Case& c : cases) {
        if (c.stopped) stop();
        // Unmask all but inexact (and denormal, which the SSE side lacks);
        // flags left by earlier arithmetic would trap at once.
        _clearfp();
        _control87(_EM_INEXACT | _EM_DENORMAL, _MCW_EM);
        VXAPPLYEXTRA x = {1, 2};
        int h = c.extra ? CzTxEffect::vxApplyBegin(&r, 15, &x) : CzTxEffect::vxApplyBegin(&r, 15);
        const unsigned int now = _control87(0, 0);
        _control87(saved, _MCW_EM);
        EXPECT_EQ(c.stopped ? 0 : kFirstHandle, h) << c.what;
        EXPECT_EQ(static_cast<unsigned int>(_MCW_EM), now & _MCW_EM) << c.what;
        // Rounding and precision are left as they were.
        EXPECT_EQ(saved & (_MCW_RC | _MCW_PC), now & (_MCW_RC | _MCW_PC)) << c.what;
        CzTxEffect::vxApplyEnd(h);
    }
    _control87(saved, 0xFFFFFFFF);
    fx_->vxClipDelete(&r);
}

struct RescaleCase {
    const char* what;
    DWORD oldFrames;
    std::vector<TRACKKEY> keys;
    DWORD frames;
    std::vector<TRACKKEY> expected;
};

TEST_F(ApplyBegin, RescalesTheHostsTrack) {
    startWith({"RECORD"});
    const RescaleCase cases[] = {
        {"default track to 30", 15, {{0, 0.0f}, {14, 1.0f}}, 30, {{0, 0.0f}, {29, 1.0f}}},
        {"same count", 15, {{0, 0.0f}, {14, 1.0f}}, 15, {{0, 0.0f}, {14, 1.0f}}},
        {"three keys to 20", 10, {{0, 0.0f}, {5, 0.5f}, {9, 1.0f}}, 20,
         {{0, 0.0f}, {10, 0.5f}, {19, 1.0f}}},
        {"duplicates merged", 10, {{0, 0.1f}, {1, 0.2f}, {2, 0.3f}, {9, 0.9f}}, 3,
         {{0, 0.1f}, {2, 0.9f}}},
        {"one position", 10, {{0, 0.1f}, {4, 0.4f}, {9, 0.9f}}, 1, {{0, 0.1f}, {0, 0.9f}}},
        {"count 0 leaves the track", 15, {{0, 0.0f}, {14, 1.0f}}, 0, {{0, 0.0f}, {14, 1.0f}}},
    };
    for (const RescaleCase& c : cases) {
        GETEFF r = Add("RECORD");
        GlobalFree(r.pKeyTrack->hKeys);
        r.pKeyTrack->nFrames = c.oldFrames;
        r.pKeyTrack->nKeys = static_cast<DWORD>(c.keys.size());
        r.pKeyTrack->hKeys = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, c.keys.size() * 8);
        auto* p = static_cast<TRACKKEY*>(GlobalLock(r.pKeyTrack->hKeys));
        for (size_t i = 0; i < c.keys.size(); ++i) p[i] = c.keys[i];
        GlobalUnlock(r.pKeyTrack->hKeys);
        int h = CzTxEffect::vxApplyBegin(&r, c.frames);
        EXPECT_NE(0, h) << c.what;
        EXPECT_EQ(c.expected, KeysOf(r)) << c.what;
        EXPECT_EQ(c.frames ? c.frames : c.oldFrames, r.pKeyTrack->nFrames) << c.what;
        CzTxEffect::vxApplyEnd(h);
        fx_->vxClipDelete(&r);
    }
}

}  // namespace
