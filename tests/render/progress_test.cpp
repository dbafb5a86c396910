// The progress value each frame's block carries, from the key track.
#include <gtest/gtest.h>
#include <float.h>
#include <math.h>
#include <vector>
#include "instance_test_support.h"
#include "render_fixture.h"
#include "test_support.h"

using rendertest::Frame;
using zfctest::HasRecordedError;

namespace {

class Progress : public rendertest::RenderTest {
protected:
    // The progress of frame `number` of `count` for a track of `trackFrames`
    // with these keys, begun with `begin` frames.
    float At(std::vector<TRACKKEY> keys, DWORD trackFrames, DWORD begin, DWORD count, DWORD number) {
        GETEFF r = Add("RECORD");
        GlobalFree(r.pKeyTrack->hKeys);
        r.pKeyTrack->nFrames = trackFrames;
        r.pKeyTrack->nKeys = static_cast<DWORD>(keys.size());
        r.pKeyTrack->hKeys = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, keys.size() * 8 + 8);
        auto* p = static_cast<TRACKKEY*>(GlobalLock(r.pKeyTrack->hKeys));
        for (size_t i = 0; i < keys.size(); ++i) p[i] = keys[i];
        GlobalUnlock(r.pKeyTrack->hKeys);
        int h = CzTxEffect::vxApplyBegin(&r, begin);
        Frame f(20, 20);
        EXPECT_EQ(1, Apply(h, f, count, number));
        CzTxEffect::vxApplyEnd(h);
        fx_->vxClipDelete(&r);
        RECORDERSTATE* s = Recorder("RECORD", false);
        return s ? s->blocks[s->nCalls - 1].fProgress : NAN;
    }
};

struct Case {
    const char* what;
    std::vector<TRACKKEY> keys;
    DWORD trackFrames, begin, count, number;
    float expected;
};

TEST_F(Progress, ValuesOfTheKeyTrack) {
    startWith({"RECORD"});
    const std::vector<TRACKKEY> def = {{0, 0.0f}, {14, 1.0f}};
    const std::vector<TRACKKEY> three = {{0, 0.0f}, {10, 1.0f}, {20, 0.0f}};
    const Case cases[] = {
        {"default, first frame", def, 15, 15, 15, 1, 0.0f},
        {"default, middle", def, 15, 15, 15, 8, 0.5f},
        {"default, last frame", def, 15, 15, 15, 15, 1.0f},
        {"default begun with 30, frame 30", def, 15, 30, 30, 30, 1.0f},
        {"three keys, frame 16", three, 21, 21, 21, 16, 0.5f},
        {"three keys, frame 11", three, 21, 21, 21, 11, 1.0f},
        {"three keys, frame 6", three, 21, 21, 21, 6, 0.5f},
        // Frame number 0 is taken as the first frame instead of wrapping.
        {"frame number 0", def, 15, 15, 15, 0, 0.0f},
        // Past the last key the line through the last two goes on.
        {"past the count", def, 15, 15, 15, 22, 1.5f},
        {"three keys past the count", three, 21, 21, 21, 26, -0.5f},
        // A shorter count than begun: the keys are stretched to its span.
        {"count 8 of 15, frame 8", def, 15, 15, 8, 8, 1.0f},
        {"count 8 of 15, frame 4", def, 15, 15, 8, 4, 3.0f / 7.0f},
        // Count 1: both keys on frame 0, no line: the later key holds.
        {"count 1, frame 1", def, 15, 15, 1, 1, 0.0f},
        {"count 1, frame 2", def, 15, 15, 1, 2, 1.0f},
        {"count 0, frame 1", def, 15, 15, 0, 1, 0.0f},
        {"count 2, frame 2 meets the middle key", three, 21, 21, 2, 2, 1.0f},
        {"count 2, frame 3: the last two keys collapse", three, 21, 21, 2, 3, 0.0f},
        // Ratio 3/94 in double is a little below 3/94, so 47 x ratio + 0.5
        // stays below 2.0: the middle key's frame is 1 and frame 2 meets it.
        // With the ratio at the x87's wider precision the sum is 2.0, the
        // key's frame 2, and frame 2 would read 0.5 on the way to it.
        {"count 4 of 95, ratio 3/94, frame 2", {{0, 0.0f}, {47, 1.0f}, {94, 0.0f}}, 95, 95, 4, 2, 1.0f},
        // Tracks the rescale did not shape (begun with their own count).
        {"single key", {{5, 0.75f}}, 15, 15, 15, 9, 0.75f},
        {"first key after 0, before it", {{5, 0.25f}, {14, 1.0f}}, 15, 15, 15, 1, 0.25f},
        {"first key after 0, after it", {{5, 0.25f}, {14, 1.0f}}, 15, 15, 15, 10, 0.25f + 0.75f * 4.0f / 9.0f},
    };
    for (const Case& c : cases) {
        float v = At(c.keys, c.trackFrames, c.begin, c.count, c.number);
        EXPECT_TRUE(isfinite(v)) << c.what;
        EXPECT_NEAR(c.expected, v, 1e-6) << c.what;
    }
}

// The arithmetic is double precision whatever precision the editor's
// thread has set for the x87.
TEST_F(Progress, DoublePrecisionAtEveryPrecisionSetting) {
    startWith({"RECORD"});
    const unsigned int saved = _control87(0, 0);
    for (unsigned int pc : {static_cast<unsigned int>(_PC_64), static_cast<unsigned int>(_PC_53)}) {
        _control87(pc, _MCW_PC);
        float v = At({{0, 0.0f}, {47, 1.0f}, {94, 0.0f}}, 95, 95, 4, 2);
        const unsigned int after = _control87(0, 0);
        _control87(saved, _MCW_PC);
        EXPECT_EQ(1.0f, v) << std::hex << pc;
        EXPECT_EQ(pc, after & _MCW_PC) << "the editor's setting is kept";
    }
}

TEST_F(Progress, ValuesFromAProjectFileStayFinite) {
    startWith({"RECORD"});
    float v = At({{0, 0.0f}, {1, 3.0e38f}}, 2, 2, 2, 100000);
    EXPECT_TRUE(isfinite(v));
    EXPECT_EQ(FLT_MAX, v);
    v = At({{0, NAN}, {14, 1.0f}}, 15, 15, 15, 1);
    EXPECT_EQ(0.0f, v);
}

TEST_F(Progress, TrackThatCannotBeReadFailsAtSite9) {
    startWith({"RECORD"});
    struct Spoil { const char* what; void (*apply)(GETEFF&); } cases[] = {
        {"no track", [](GETEFF& r) { r.pKeyTrack = nullptr; }},
        {"no keys", [](GETEFF& r) { r.pKeyTrack->nKeys = 0; }},
        {"count beyond the block", [](GETEFF& r) { r.pKeyTrack->nKeys = 1000; }},
    };
    for (const Spoil& c : cases) {
        GETEFF r = Add("RECORD");
        KEYTRACK* own = r.pKeyTrack;
        DWORD ownKeys = own->nKeys;
        c.apply(r);
        int h = CzTxEffect::vxApplyBegin(&r, 15);
        Frame f(20, 20);
        zfctest::ClearError();
        EXPECT_EQ(0, Apply(h, f, 15, 1)) << c.what;
        EXPECT_TRUE(HasRecordedError(3000, 0, 7, 9)) << c.what;
        CzTxEffect::vxApplyEnd(h);
        r.pKeyTrack = own;
        own->nKeys = ownKeys;
        fx_->vxClipDelete(&r);
    }
}

}  // namespace
