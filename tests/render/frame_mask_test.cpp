// The mask of mask transitions in vxApply: which base names make one, the
// resampling calls, and a fresh copy for every frame.  The service functions
// are answered by this program (mask_services.h).
#include <gtest/gtest.h>
#include <string.h>
#include "mask_services.h"
#include "render_fixture.h"
#include "test_support.h"

using masktest::State;
using rendertest::Frame;
using zfctest::HasRecordedError;

namespace {

class FrameMask : public rendertest::RenderTest {
protected:
    void SetUp() override {
        masktest::InstallHooks();
        masktest::Reset();
        RenderTest::SetUp();
    }
    int RenderOnce(GETEFF& r, Frame& f) {
        int h = CzTxEffect::vxApplyBegin(&r, 15);
        int answer = Apply(h, f, 15, 1);
        CzTxEffect::vxApplyEnd(h);
        return answer;
    }
};

// The test is by name alone: four exact characters.
TEST_F(FrameMask, BaseNameBeginningWithMASKMakesAMaskTransition) {
    startWith({"RECORD"});
    struct Case { const char* baseName; bool mask; } cases[] = {
        {"MASKREC", true}, {"MASK", true}, {"MASKMASKMA", true}, {"mask", false},
        {"Mask", false}, {"MAS", false}, {"XMASK", false}, {"", false}, {"RECORD", false}};
    for (const Case& c : cases) {
        masktest::Reset();
        GETEFF r = Add("RECORD");
        lstrcpynA(r.szBaseName, c.baseName, sizeof r.szBaseName);
        Frame f(40, 20);
        EXPECT_EQ(1, RenderOnce(r, f)) << c.baseName;
        RECORDERSTATE* s = Recorder("RECORD", false);
        const VXAPPLYPARAM& b = s->blocks[s->nCalls - 1];
        EXPECT_EQ(c.mask, b.pMaskBits != nullptr) << c.baseName;
        EXPECT_EQ(c.mask ? 0x04u : 0u, b.dwFlags & 0x04u) << c.baseName;
        EXPECT_EQ(c.mask ? 1 : 0, State().count("ResampleRun")) << c.baseName;
        fx_->vxClipDelete(&r);
    }
}

TEST_F(FrameMask, ResamplesAPrivateCopyToTheFrameSize) {
    startWith({"MASKREC"});
    GETEFF r = Add("MASKREC");
    static char path[] = "C:\\m\\ramp.pgm";
    r.nMaskSource = 15;
    r.pData = path;
    State().mask.width = 16;
    State().mask.height = 8;
    Frame f(37, 23);
    ASSERT_EQ(1, RenderOnce(r, f));
    const masktest::Fakes& s = State();
    std::vector<std::string> expected = {"GetFileData", "ReadImageFile", "DibToBuffer",
                                         "BufferToDib", "FreeImageBuffer", "ResampleInit",
                                         "ResampleRun", "ResampleEnd"};
    EXPECT_EQ(expected, s.calls);
    void* cached = GlobalLock(s.dibs[0]);
    GlobalUnlock(s.dibs[0]);
    EXPECT_NE(cached, s.initJob.source) << "a copy, not the cached mask";
    EXPECT_EQ(37u, s.initJob.width);
    EXPECT_EQ(23u, s.initJob.height);
    EXPECT_EQ(4u, s.initJob.mode);
    EXPECT_EQ(4, s.run.sourceMode);
    EXPECT_EQ(4, s.run.targetMode);
    EXPECT_EQ(s.initJob.source, s.run.sourceHeader);
    EXPECT_EQ(37u, s.run.width);
    EXPECT_EQ(23u, s.run.height);
    RECORDERSTATE* rec = Recorder("MASKREC", false);
    // The module gets a copy of the resampled rows, never the kept ones.
    EXPECT_NE(rec->blocks[0].pMaskBits, s.run.targetBits);
    EXPECT_EQ(0, memcmp(rec->mask, s.run.targetBits, 40 * 23));
    // Nearest-neighbour rows of x + y, as the stand-in scales them.
    ASSERT_EQ(40 * 23, rec->nMaskBytes);
    for (LONG y = 0; y < 23; ++y)
        for (LONG x = 0; x < 37; ++x)
            ASSERT_EQ(x * 16 / 37 + y * 8 / 23, rec->mask[y * 40 + x]) << x << "," << y;
    r.pData = nullptr;
    r.nMaskSource = -16;
    fx_->vxClipDelete(&r);
}

// A module may write into its mask: the next frame still gets the mask.
TEST_F(FrameMask, EveryFrameGetsAFreshMask) {
    startWith({"MASKREC"});
    GETEFF r = AddWithTiles("MASKREC", 2, 2);
    OPTIONDATA o = {};
    fx_->vxOptionDB(&r, &o);
    RECORDERSTATE* s = Recorder("MASKREC");
    s->bScribble = 0x5A;
    Frame f(41, 30);
    int h = CzTxEffect::vxApplyBegin(&r, 15);
    ASSERT_EQ(1, Apply(h, f, 15, 1));
    std::vector<BYTE> first(s->mask, s->mask + s->nMaskBytes);
    ASSERT_EQ(44 * 30, s->nMaskBytes);
    ASSERT_EQ(1, Apply(h, f, 15, 2));
    std::vector<BYTE> second(s->mask, s->mask + s->nMaskBytes);
    EXPECT_EQ(first, second);
    EXPECT_NE(std::vector<BYTE>(first.size(), 0x5A), first);
    EXPECT_EQ(8, s->nCalls);
    CzTxEffect::vxApplyEnd(h);
    fx_->vxClipDelete(&r);
}

// The resampled mask is kept for the frames of a render while the mask and
// the frame size stay; any change resamples again.
TEST_F(FrameMask, ResampledOnceWhileMaskAndSizeStay) {
    startWith({"MASKREC"});
    GETEFF r = Add("MASKREC");
    static char path[] = "C:\\m\\a.pgm";
    r.nMaskSource = 15;
    r.pData = path;
    Frame f(40, 20), g(30, 20);
    int h = CzTxEffect::vxApplyBegin(&r, 15);
    struct Step { Frame* frame; char letter; int resamples; } steps[] = {
        {&f, 'a', 1}, {&f, 'a', 1}, {&f, 'a', 1},
        {&g, 'a', 2},            // another frame size
        {&g, 'b', 3},            // another mask file, read into the cache
        {&g, 'a', 4},            // back to a: read again, a new mask
        {&g, 'a', 4}};
    for (const Step& st : steps) {
        path[5] = st.letter;
        ASSERT_EQ(1, Apply(h, *st.frame, 15, 2));
        EXPECT_EQ(st.resamples, State().count("ResampleRun")) << st.letter;
    }
    CzTxEffect::vxApplyEnd(h);
    // A new render starts afresh, even in the same slot.
    h = CzTxEffect::vxApplyBegin(&r, 15);
    ASSERT_EQ(1, Apply(h, g, 15, 1));
    EXPECT_EQ(5, State().count("ResampleRun"));
    CzTxEffect::vxApplyEnd(h);
    // After vxEnd and a new start the default mask may sit where the old one
    // was: nothing kept survives.
    r.nMaskSource = -16;
    h = CzTxEffect::vxApplyBegin(&r, 15);
    ASSERT_EQ(1, Apply(h, g, 15, 1));
    ASSERT_EQ(1, Apply(h, g, 15, 2));
    EXPECT_EQ(6, State().count("ResampleRun"));
    stop();
    std::string folder = zfctest::ProgramFolder();
    ASSERT_EQ(1, fx_->vxInit(&folder[0], 0));
    started_ = true;
    h = CzTxEffect::vxApplyBegin(&r, 15);
    ASSERT_EQ(1, Apply(h, g, 15, 1));
    EXPECT_EQ(7, State().count("ResampleRun"));
    CzTxEffect::vxApplyEnd(h);
    r.pData = nullptr;
    fx_->vxClipDelete(&r);
}

// The kept blocks go with their render: at vxApplyEnd, or at vxEnd for a
// render the editor did not end.
TEST_F(FrameMask, KeptBlocksAreFreedWithTheirRender) {
    startWith({"MASKREC"});
    GETEFF r = Add("MASKREC");
    Frame f(40, 20);
    for (bool endRender : {true, false}) {
        masktest::Reset();
        int h = CzTxEffect::vxApplyBegin(&r, 15);
        ASSERT_EQ(1, Apply(h, f, 15, 1));
        RECORDERSTATE* s = Recorder("MASKREC", false);
        const BYTE* frameRows = s->blocks[s->nCalls - 1].pMaskBits;
        HGLOBAL blocks[] = {
            GlobalHandle(State().initJob.source),
            GlobalHandle(static_cast<const BYTE*>(State().run.targetBits) - 1064),
            GlobalHandle(frameRows - 1064)};
        for (HGLOBAL b : blocks) ASSERT_NE(nullptr, b);
        if (endRender) {
            CzTxEffect::vxApplyEnd(h);
        } else {
            stop();
        }
        for (HGLOBAL b : blocks) EXPECT_EQ(static_cast<UINT>(GMEM_INVALID_HANDLE), GlobalFlags(b)) << endRender;
    }
    fx_->vxClipDelete(&r);
}

TEST_F(FrameMask, ResampleFailuresFailTheFrameWithoutReport) {
    startWith({"MASKREC"});
    struct Case { bool failInit, failRun; int ends; } cases[] = {{true, false, 0}, {false, true, 0}};
    for (const Case& c : cases) {
        masktest::Reset();
        State().failResampleInit = c.failInit;
        State().failResampleRun = c.failRun;
        GETEFF r = Add("MASKREC");
        Frame f(40, 20);
        zfctest::ClearError();
        EXPECT_EQ(0, RenderOnce(r, f));
        EXPECT_FALSE(zfctest::CurrentError().set);
        EXPECT_EQ(c.ends, State().count("ResampleEnd"));
        RECORDERSTATE* s = Recorder("MASKREC", false);
        EXPECT_TRUE(s == nullptr || s->nCalls == 0);
        fx_->vxClipDelete(&r);
    }
}

TEST_F(FrameMask, MaskLookUpFailureFailsTheFrame) {
    startWith({"MASKREC"});
    GETEFF r = Add("MASKREC");
    r.nMaskSource = 7;
    Frame f(40, 20);
    zfctest::ClearError();
    EXPECT_EQ(0, RenderOnce(r, f));
    EXPECT_TRUE(HasRecordedError(3200, 2, 20, 1));
    EXPECT_EQ(0, State().count("ResampleInit"));
    r.nMaskSource = -16;
    fx_->vxClipDelete(&r);
}

// A resampled mask of 65535 x 65535 needs more memory than the process has.
TEST_F(FrameMask, NoMemoryForTheResampledMaskIsSite3) {
    startWith({"MASKREC"});
    GETEFF r = Add("MASKREC");
    Frame f(4, 4);
    f.target.header.biWidth = f.target.header.biHeight = 65535;
    zfctest::ClearError();
    EXPECT_EQ(0, RenderOnce(r, f));
    EXPECT_TRUE(HasRecordedError(1001, 0, 7, 3));
    EXPECT_EQ(0, State().count("ResampleInit"));
    fx_->vxClipDelete(&r);
}

// A mask frame whose images fail their checks renders nothing.
TEST_F(FrameMask, ImageCheckAfterTheMaskFailsTheFrame) {
    startWith({"MASKREC"});
    GETEFF r = Add("MASKREC");
    Frame f(40, 20);
    f.b.header.biBitCount = 32;
    zfctest::ClearError();
    EXPECT_EQ(0, RenderOnce(r, f));
    EXPECT_TRUE(HasRecordedError(1000, 0, 7, 7));
    EXPECT_EQ(1, State().count("ResampleEnd"));
    fx_->vxClipDelete(&r);
}

}  // namespace
