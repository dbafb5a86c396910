// vxApply with recorder modules: the block each tile receives, the tiles,
// the direction swap, failures of the render entry and of the image checks,
// and the render module cache.
#include <gtest/gtest.h>
#include <string.h>
#include <vector>
#include "instance_test_support.h"
#include "render_fixture.h"
#include "test_support.h"
#include "tile_cases.h"

using rendertest::Frame;
using rendertest::Image;
using zfctest::HasRecordedError;

namespace {

// Renders small frames through vxApply and compares what the recorder modules noted on each call,
// the answer and the recorded error with what is expected. A test installs modules with startWith,
// adds a record, begins it, applies one or more frames, ends the handle and deletes the record.
// Where a recorder must be set up or counted from zero, Preload brings its module into the cache
// before the first frame. The recorder's state outlives a single render, so a test that reads it
// with false finds the calls of earlier renders too.
class ApplyFrame : public rendertest::RenderTest {
protected:
    // Begins `r`, renders one frame of `f` (number 1 of 15) and ends.
    int RenderOnce(GETEFF& r, Frame& f, DWORD* result = nullptr) {
        // Add gives the record a key track of 15 frames, so beginning with 15 rescales nothing.
        // The handle is ended before the answer is returned, which leaves its slot free for the
        // next case.
        int h = CzTxEffect::vxApplyBegin(&r, 15);
        EXPECT_NE(0, h);
        int answer = Apply(h, f, 15, 1, result);
        CzTxEffect::vxApplyEnd(h);
        return answer;
    }
    // Loads the module into the render module cache through an options
    // request, so that its recorder can be steered before the first frame.
    RECORDERSTATE* Preload(GETEFF& r, const char* module) {
        // The answer of the request is not checked, because only the loading matters here. The
        // render that follows uses the cached module, so settings made in the returned state are
        // still in force when the first tile is drawn.
        OPTIONDATA o = {};
        fx_->vxOptionDB(&r, &o);
        return Recorder(module);
    }
};

// Block i is compared with expected rectangle i, so the order of the tiles is tested as well as
// their places and sizes.
TEST_F(ApplyFrame, TilesColumnsOuterAtLeast10Pixels) {
    startWith({"RECORD"});
    for (const zfctest::TileCase& c : zfctest::TileCases()) {
        GETEFF r = AddWithTiles("RECORD", c.tilesX, c.tilesY);
        RECORDERSTATE* s = Preload(r, "RECORD");
        ASSERT_NE(nullptr, s);
        Frame f(c.width, c.height);
        EXPECT_EQ(1, RenderOnce(r, f)) << c.what;
        ASSERT_EQ(static_cast<LONG>(c.expected.size()), s->nCalls) << c.what;
        // The call count is compared with the full expected size, but blocks are stored for at
        // most RECORDER_MAX_CALLS calls. Without the second bound a case with more tiles would
        // read past the stored blocks.
        for (size_t i = 0; i < c.expected.size() && i < RECORDER_MAX_CALLS; ++i) {
            const VXAPPLYPARAM& b = s->blocks[i];
            const zfctest::TileRectCase& e = c.expected[i];
            EXPECT_EQ(e.x, b.nTileX) << c.what << " tile " << i;
            EXPECT_EQ(e.y, b.nTileY) << c.what << " tile " << i;
            EXPECT_EQ(e.w, b.nTileWidth) << c.what << " tile " << i;
            EXPECT_EQ(e.h, b.nTileHeight) << c.what << " tile " << i;
        }
        fx_->vxClipDelete(&r);
    }
}

// Targets whose rows or tiles would fall outside the image, or whose size
// the 16-bit mask header cannot carry, are refused before any block is
// sized from them.
TEST_F(ApplyFrame, UnusableTargetIsRefusedAtSite4) {
    startWith({"RECORD"});
    // Each case spoils one side and keeps the other usable, so neither check can hide behind the
    // other. 70000 is above 65535, the largest value that 16 bits hold.
    struct Case { LONG width, height; } cases[] = {
        {30, -20}, {0, 20}, {30, 0}, {-30, 20}, {70000, 2}, {2, 70000}};
    for (const Case& c : cases) {
        GETEFF r = AddWithTiles("RECORD", 2, 2);
        RECORDERSTATE* s = Preload(r, "RECORD");
        Frame f(4, 4);
        // Only the headers change; the pixel buffers still belong to a 4 by 4 image. That works
        // because the call has to fail before a module is given those buffers.
        f.target.header.biWidth = c.width;
        f.target.header.biHeight = c.height;
        // The sources take the target's size and 24 bits, so they would pass the source checks at
        // sites 5 to 8. The failure can then come from the target alone.
        f.a.header = f.b.header = f.target.header;
        f.a.header.biBitCount = f.b.header.biBitCount = 24;
        zfctest::ClearError();
        EXPECT_EQ(0, RenderOnce(r, f)) << c.width << " x " << c.height;
        EXPECT_TRUE(HasRecordedError(1000, 0, 7, 4)) << c.width << " x " << c.height;
        EXPECT_EQ(0, s->nCalls);
        fx_->vxClipDelete(&r);
    }
}

TEST_F(ApplyFrame, BlockCarriesTheSnapshotAndTheEditorsValues) {
    startWith({"RECORD"});
    GETEFF r = Add("RECORD");
    r.dwParam0 = 0xA0;
    r.dwParam1 = 0xA1;
    r.dwParam2 = 0xA2;
    r.dwFlags = 0x10;
    r.fParam1 = 0.25f;
    r.fParam2 = -3.5f;
    r.pData = &r;   // the editor's own value: no option data, no mask path
    int h = CzTxEffect::vxApplyBegin(&r, 15);
    r.dwParam0 = 0xB0;   // later changes of the record do not reach the render
    Frame f(40, 20);
    DWORD slot = 77;
    // The last two arguments travel separately: -5 arrives as the recorder's host value, and
    // 0xC0FFEE as dwHostValue in the block.
    ASSERT_EQ(1, Apply(h, f, 15, 1, &slot, -5, 0xC0FFEE));
    RECORDERSTATE* s = Recorder("RECORD", false);
    ASSERT_EQ(1, s->nCalls);
    const VXAPPLYPARAM& b = s->blocks[0];
    EXPECT_EQ(&f.target.header, b.pTargetHeader);
    EXPECT_EQ(f.target.bits.data(), b.pTargetBits);
    EXPECT_EQ(&f.a.header, b.pSrc1Header);
    EXPECT_EQ(f.a.bits.data(), b.pSrc1Bits);
    EXPECT_EQ(&f.b.header, b.pSrc2Header);
    EXPECT_EQ(f.b.bits.data(), b.pSrc2Bits);
    EXPECT_EQ(nullptr, b.pMaskBits);
    EXPECT_EQ(0xA0u, b.dwParam0);
    EXPECT_EQ(0x10u, b.dwFlags);
    EXPECT_EQ(0xA1u, b.dwParam1);
    EXPECT_EQ(0xA2u, b.dwParam2);
    EXPECT_EQ(0.25f, b.fParam1);
    EXPECT_EQ(-3.5f, b.fParam2);
    EXPECT_EQ(nullptr, b.pData);
    EXPECT_EQ(0xC0FFEEu, b.dwHostValue);
    EXPECT_EQ(&slot, b.pHostResult);
    EXPECT_EQ(-5, s->hostValues[0]);
    // The recorder was not told to write a result and the record is not reversed, so the caller's
    // 77 must survive the render.
    EXPECT_EQ(77u, slot);
    const BYTE* raw = reinterpret_cast<const BYTE*>(&b);
    // Offsets 96 and 100 belong to the two extra values, which a plain render leaves at zero. The
    // bytes are read raw so that places without a named field can be checked too.
    for (size_t i : {72u, 73u, 74u, 75u, 88u, 95u, 96u, 100u, 104u, 119u}) EXPECT_EQ(0, raw[i]) << i;
    CzTxEffect::vxApplyEnd(h);
    // pData points at the record itself, a local variable, so it is cleared before the record is
    // handed to vxClipDelete.
    r.pData = nullptr;
    fx_->vxClipDelete(&r);
}

// fParam1 and fParam2 reach the module bit for bit, whatever they hold.
TEST_F(ApplyFrame, FloatParametersArriveBitForBit) {
    startWith({"RECORD"});
    const DWORD patterns[][2] = {
        {0x7F800001u, 0xFF800123u},   // signalling NaNs, which a float load would quieten
        {0x7FC00000u, 0x00000001u},   // a quiet NaN and the smallest denormal
        {0x80000000u, 0x3F000000u},   // -0.0 and 0.5
    };
    for (const auto& p : patterns) {
        GETEFF r = Add("RECORD");
        // The patterns are copied as bytes in both directions and compared as integers. A float
        // comparison would fail for a NaN, which never equals itself, and would take -0.0 for 0.0.
        memcpy(&r.fParam1, &p[0], 4);
        memcpy(&r.fParam2, &p[1], 4);
        int h = CzTxEffect::vxApplyBegin(&r, 15);
        Frame f(20, 20);
        ASSERT_EQ(1, Apply(h, f, 15, 1));
        CzTxEffect::vxApplyEnd(h);
        RECORDERSTATE* s = Recorder("RECORD", false);
        ASSERT_NE(nullptr, s);
        // The recorder is read without a reset, so blocks of earlier patterns may still be there.
        // The last one belongs to the render just made.
        const VXAPPLYPARAM& b = s->blocks[s->nCalls - 1];
        DWORD got[2];
        memcpy(&got[0], &b.fParam1, 4);
        memcpy(&got[1], &b.fParam2, 4);
        EXPECT_EQ(p[0], got[0]) << std::hex << p[0];
        EXPECT_EQ(p[1], got[1]) << std::hex << p[1];
        fx_->vxClipDelete(&r);
    }
}

// The private data goes to the module only for option data or a mask path.
TEST_F(ApplyFrame, PrivateDataOnlyForOptionDataOrMaskPath) {
    startWith({"RECORD", "OPTREC"});
    // -16 is not zero, but its low four bits are clear (0xFFFFFFF0), and it counts as no mask
    // path. 15 and 7 have some of those bits set and do share the data. OPTREC shares its data
    // even with mask source 0.
    struct Case { const char* module; LONG maskSource; bool shared; } cases[] = {
        {"RECORD", 0, false}, {"RECORD", -16, false}, {"RECORD", 15, true},
        {"RECORD", 7, true}, {"OPTREC", 0, true}};
    for (const Case& c : cases) {
        GETEFF r = Add(c.module);
        void* own = r.pData;
        DWORD ownBytes = r.cbData;
        static char data[] = "C:\\masks\\a.pgm";
        // A record without data of its own gets a pointer that is not null. A null in the block
        // then proves that the data was withheld, not that there was none. OPTREC keeps its own
        // option data if it has any.
        if (c.maskSource != 0 || !own) {
            r.pData = data;
            r.cbData = sizeof data;
        }
        r.nMaskSource = c.maskSource;
        Frame f(20, 20);
        int h = CzTxEffect::vxApplyBegin(&r, 15);
        ASSERT_EQ(1, Apply(h, f, 15, 1)) << c.module << " " << c.maskSource;
        RECORDERSTATE* s = Recorder(c.module, false);
        EXPECT_EQ(c.shared ? r.pData : nullptr, s->blocks[s->nCalls - 1].pData) << c.module << " " << c.maskSource;
        CzTxEffect::vxApplyEnd(h);
        // The substitute is a static array, so the record's own pointer and size are put back
        // before vxClipDelete sees them.
        r.pData = own;
        r.cbData = ownBytes;
        r.nMaskSource = 0;
        fx_->vxClipDelete(&r);
    }
}

TEST_F(ApplyFrame, DirectionSwapsSourcesAndResultSlot) {
    startWith({"RECORD"});
    // With a direction other than 0, including -1, the module gets the two sources exchanged, and
    // a written 1 or 2 is exchanged on the way back: 1 reads as 2 and 2 as 1. Another value such
    // as 5 passes unchanged, and direction 0 changes nothing.
    struct Case { LONG direction; DWORD written, expected; } cases[] = {
        {1, 1, 2}, {1, 2, 1}, {1, 5, 5}, {0, 1, 1}, {0, 2, 2}, {-1, 2, 1}};
    for (const Case& c : cases) {
        GETEFF r = Add("RECORD");
        r.nDirection = c.direction;
        RECORDERSTATE* s = Preload(r, "RECORD");
        s->dwWriteResult = c.written;
        Frame f(40, 20);
        DWORD slot = 0;
        EXPECT_EQ(1, RenderOnce(r, f, &slot));
        EXPECT_EQ(c.expected, slot) << c.direction << " " << c.written;
        const VXAPPLYPARAM& b = s->blocks[0];
        const bool reversed = c.direction != 0;
        EXPECT_EQ(reversed ? &f.b.header : &f.a.header, b.pSrc1Header);
        EXPECT_EQ(reversed ? f.b.bits.data() : f.a.bits.data(), b.pSrc1Bits);
        EXPECT_EQ(reversed ? &f.a.header : &f.b.header, b.pSrc2Header);
        EXPECT_EQ(reversed ? f.a.bits.data() : f.b.bits.data(), b.pSrc2Bits);
        fx_->vxClipDelete(&r);
    }
    // Reversed without a result slot: nothing to swap, the frame renders.
    GETEFF r = Add("RECORD");
    r.nDirection = 1;
    Frame f(40, 20);
    EXPECT_EQ(1, RenderOnce(r, f, nullptr));
    fx_->vxClipDelete(&r);
}

// Each tile's swap happens after that tile: with two tiles a written 1
// reads 2 on entry to the second call, and the module writes 1 again.
TEST_F(ApplyFrame, SwapFollowsEveryTile) {
    startWith({"RECORD"});
    GETEFF r = AddWithTiles("RECORD", 2, 1);
    r.nDirection = 1;
    RECORDERSTATE* s = Preload(r, "RECORD");
    s->dwWriteResult = 1;
    Frame f(40, 20);
    // The final 2 alone would not prove a swap per tile, since one swap at the end of the frame
    // gives 2 as well. The difference shows on entry to the second call, which would then see 1.
    // The starting 9 is neither 1 nor 2, so it reaches the first call as it is.
    DWORD slot = 9;
    EXPECT_EQ(1, RenderOnce(r, f, &slot));
    ASSERT_EQ(2, s->nCalls);
    EXPECT_EQ(9u, s->resultsSeen[0]);
    EXPECT_EQ(2u, s->resultsSeen[1]);
    EXPECT_EQ(2u, slot);
    fx_->vxClipDelete(&r);
}

TEST_F(ApplyFrame, NegativeAnswerEndsTheFrame) {
    startWith({"RECORD"});
    // failAt counts calls from 1, and 0 means that no call fails. Failing at 3 stops after three
    // of the six tiles, and failing at 6 still makes the frame answer 0 although each tile was
    // called. Answers of 0 and 7 without a failure both count as success.
    struct Case { LONG failAt, answer; int result; LONG calls; } cases[] = {
        {3, 0, 0, 3}, {0, 0, 1, 6}, {0, 7, 1, 6}, {1, 0, 0, 1}, {6, 0, 0, 6}};
    for (const Case& c : cases) {
        GETEFF r = AddWithTiles("RECORD", 3, 2);
        RECORDERSTATE* s = Preload(r, "RECORD");
        s->nFailAt = c.failAt;
        s->nAnswer = c.answer;
        // Three columns and two rows on 60 by 40 give tiles of 20 by 20, above the 10 pixel
        // minimum, so all six are kept.
        Frame f(60, 40);
        EXPECT_EQ(c.result, RenderOnce(r, f)) << c.failAt;
        EXPECT_EQ(c.calls, s->nCalls) << c.failAt;
        fx_->vxClipDelete(&r);
    }
}

TEST_F(ApplyFrame, ImageChecksInOrderAtSites5To8) {
    startWith({"RECORD"});
    struct Case {
        const char* what;
        void (*spoil)(Frame&);
        DWORD site;
    } cases[] = {
        {"first source 32 bits", [](Frame& f) { f.a.header.biBitCount = 32; }, 5},
        {"first source one row short", [](Frame& f) { f.a.header.biHeight -= 1; }, 6},
        {"first source one column wider", [](Frame& f) { f.a.header.biWidth += 1; }, 6},
        {"second source 8 bits", [](Frame& f) { f.b.header.biBitCount = 8; }, 7},
        {"second source one column short", [](Frame& f) { f.b.header.biWidth -= 1; }, 8},
        {"second source top-down", [](Frame& f) { f.b.header.biHeight = -f.b.header.biHeight; }, 8},
        {"both wrong: the first is reported",
         [](Frame& f) { f.a.header.biHeight -= 1; f.b.header.biBitCount = 32; }, 6},
    };
    // Each source is checked for bit count first and then for size, and the first source is
    // finished before the second is looked at. In the last case the wrong height of the first
    // source gives 6, and the second source's 32 bits would have given 7. A top-down source fails
    // as a size mismatch, -20 against 20.
    for (const Case& c : cases) {
        for (bool extra : {false, true}) {
            GETEFF r = Add("RECORD");
            RECORDERSTATE* s = Preload(r, "RECORD");
            Frame f(40, 20);
            c.spoil(f);
            int h = CzTxEffect::vxApplyBegin(&r, 15);
            // Cleared after the begin, so that the error found below can only come from the apply
            // call.
            zfctest::ClearError();
            VXAPPLYEXTRA x = {};
            EXPECT_EQ(0, extra ? ApplyExtra(h, f, 15, 1, &x) : Apply(h, f, 15, 1)) << c.what;
            // Both overloads report the same site numbers; only the area differs, 7 for the plain
            // one and 8 for the one with extra values.
            EXPECT_TRUE(HasRecordedError(1000, 0, extra ? 8 : 7, c.site)) << c.what;
            EXPECT_EQ(0, s->nCalls) << c.what;
            CzTxEffect::vxApplyEnd(h);
            fx_->vxClipDelete(&r);
        }
    }
}

// The checks read headers only: pixel pointers, null or not, go to the
// module as given, and a missing header fails its own check.
TEST_F(ApplyFrame, PixelPointersPassUncheckedHeadersAreChecked) {
    startWith({"RECORD"});
    struct Case {
        const char* what;
        bool noTargetBits, noBits1, noBits2, noHeader1, noHeader2, noTarget;
        DWORD site;   // 0: rendered
    } cases[] = {
        {"null target pixels", true, false, false, false, false, false, 0},
        {"null pixels everywhere", true, true, true, false, false, false, 0},
        {"null first source pixels", false, true, false, false, false, false, 0},
        {"null second source pixels", false, false, true, false, false, false, 0},
        {"no first source header", false, false, false, true, false, false, 5},
        {"no second source header", false, false, false, false, true, false, 7},
        {"no target header", false, false, false, false, false, true, 4},
    };
    for (const Case& c : cases) {
        GETEFF r = Add("RECORD");
        RECORDERSTATE* s = Preload(r, "RECORD");
        Frame f(40, 20);
        void* target = c.noTargetBits ? nullptr : f.target.bits.data();
        void* bits1 = c.noBits1 ? nullptr : f.a.bits.data();
        void* bits2 = c.noBits2 ? nullptr : f.b.bits.data();
        int h = CzTxEffect::vxApplyBegin(&r, 15);
        zfctest::ClearError();
        // vxApply is called directly because the Apply helper takes a whole Frame and has no way
        // to leave out a header.
        int answer = CzTxEffect::vxApply(h, c.noTarget ? nullptr : &f.target.header, target,
                                         c.noHeader1 ? nullptr : &f.a.header, bits1,
                                         c.noHeader2 ? nullptr : &f.b.header, bits2, 15, 1, 0, 0,
                                         nullptr);
        // Ended before the results are examined: a failing ASSERT leaves the test at once and
        // would otherwise keep the slot taken.
        CzTxEffect::vxApplyEnd(h);
        if (c.site) {
            EXPECT_EQ(0, answer) << c.what;
            EXPECT_TRUE(HasRecordedError(1000, 0, 7, c.site)) << c.what;
            EXPECT_EQ(0, s->nCalls) << c.what;
        } else {
            EXPECT_EQ(1, answer) << c.what;
            ASSERT_EQ(1, s->nCalls) << c.what;
            EXPECT_EQ(target, s->blocks[0].pTargetBits) << c.what;
            EXPECT_EQ(bits1, s->blocks[0].pSrc1Bits) << c.what;
            EXPECT_EQ(bits2, s->blocks[0].pSrc2Bits) << c.what;
        }
        fx_->vxClipDelete(&r);
    }
}

TEST_F(ApplyFrame, ExtraValuesAtOffsets96And100OnlyWithTheExtraOverload) {
    startWith({"RECORD"});
    GETEFF r = Add("RECORD");
    VXAPPLYEXTRA begun = {0x96, 0x100};
    int h = CzTxEffect::vxApplyBegin(&r, 15, &begun);
    Frame f(40, 20);
    ASSERT_EQ(1, Apply(h, f, 15, 1));
    // These values differ from those given at the begin and must not appear in a block. The record
    // passed with a frame only selects the overload, and the values come from the begin, so a null
    // pointer here works equally well.
    VXAPPLYEXTRA other = {0xEE, 0xFF};
    ASSERT_EQ(1, ApplyExtra(h, f, 15, 1, &other));
    ASSERT_EQ(1, ApplyExtra(h, f, 15, 1, nullptr));
    RECORDERSTATE* s = Recorder("RECORD", false);
    ASSERT_EQ(3, s->nCalls);
    // The plain overload leaves the fields at zero even though this handle was begun with extra
    // values.
    EXPECT_EQ(0u, s->blocks[0].dwEditorExtra1);
    EXPECT_EQ(0u, s->blocks[0].dwEditorExtra2);
    for (int i : {1, 2}) {
        EXPECT_EQ(0x96u, s->blocks[i].dwEditorExtra1);
        EXPECT_EQ(0x100u, s->blocks[i].dwEditorExtra2);
    }
    CzTxEffect::vxApplyEnd(h, &other);
    // The extra overload with no record gives zero values.
    h = CzTxEffect::vxApplyBegin(&r, 15, nullptr);
    ASSERT_EQ(1, ApplyExtra(h, f, 15, 1, &other));
    EXPECT_EQ(0u, s->blocks[3].dwEditorExtra1);
    EXPECT_EQ(0u, s->blocks[3].dwEditorExtra2);
    CzTxEffect::vxApplyEnd(h);
    // The plain begin, in the slot the extra one used, gives zero values too.
    h = CzTxEffect::vxApplyBegin(&r, 15, &begun);
    // The next begin takes the lowest free slot, which is this one again. If the slot kept its old
    // contents, 0x96 and 0x100 would turn up in block 4.
    CzTxEffect::vxApplyEnd(h);
    h = CzTxEffect::vxApplyBegin(&r, 15);
    ASSERT_EQ(1, ApplyExtra(h, f, 15, 1, &other));
    EXPECT_EQ(0u, s->blocks[4].dwEditorExtra1);
    EXPECT_EQ(0u, s->blocks[4].dwEditorExtra2);
    CzTxEffect::vxApplyEnd(h);
    fx_->vxClipDelete(&r);
}

TEST_F(ApplyFrame, ModuleLoadedOnceAcrossFramesAndSwappedForAnotherEffect) {
    startWith({"RECORD", "RECORD2"});
    GETEFF one = Add("RECORD");
    GETEFF two = Add("RECORD2");
    // Loads are counted from here because installing the modules and adding the records may have
    // loaded them already.
    DWORD loads = Count("RECORD", "LOADS");
    Frame f(40, 20);
    int h = CzTxEffect::vxApplyBegin(&one, 15);
    for (DWORD n = 1; n <= 3; ++n) EXPECT_EQ(1, Apply(h, f, 15, n));
    EXPECT_EQ(loads + 1, Count("RECORD", "LOADS"));
    EXPECT_EQ(3, Recorder("RECORD", false)->nCalls);
    EXPECT_EQ(1, CzTxEffect::vxApplyEnd(h));
    EXPECT_TRUE(IsLoaded("RECORD")) << "stays cached after the render";

    // An options request of the same effect finds it cached.
    OPTIONDATA o = {};
    fx_->vxOptionDB(&one, &o);
    EXPECT_EQ(loads + 1, Count("RECORD", "LOADS"));

    int h2 = CzTxEffect::vxApplyBegin(&two, 15);
    EXPECT_EQ(1, Apply(h2, f, 15, 1));
    // The cache holds one render module at a time, so drawing the second effect unloads the first.
    // Going back to the first effect below therefore costs another load, the second since the
    // starting count.
    EXPECT_FALSE(IsLoaded("RECORD"));
    EXPECT_TRUE(IsLoaded("RECORD2"));
    CzTxEffect::vxApplyEnd(h2);
    h = CzTxEffect::vxApplyBegin(&one, 15);
    EXPECT_EQ(1, Apply(h, f, 15, 1));
    EXPECT_EQ(loads + 2, Count("RECORD", "LOADS"));
    EXPECT_FALSE(IsLoaded("RECORD2"));
    CzTxEffect::vxApplyEnd(h);
    fx_->vxClipDelete(&one);
    fx_->vxClipDelete(&two);
}

TEST_F(ApplyFrame, ModuleThatCannotBeLoadedEmptiesTheCache) {
    startWith({"RECORD", "RECORD2"});
    GETEFF one = Add("RECORD");
    GETEFF two = Add("RECORD2");
    Frame f(40, 20);
    int h = CzTxEffect::vxApplyBegin(&one, 15);
    EXPECT_EQ(1, Apply(h, f, 15, 1));
    CzTxEffect::vxApplyEnd(h);
    // The file is removed after the record was added, so the effect is still in the table and the
    // failure comes only when the module is needed.
    Remove("RECORD2");
    h = CzTxEffect::vxApplyBegin(&two, 15);
    zfctest::ClearError();
    EXPECT_EQ(0, Apply(h, f, 15, 1));
    EXPECT_TRUE(HasRecordedError(4029, 0, 3, 3));
    // The cached module is given up before the new one is loaded, so a failed load does not bring
    // RECORD back.
    EXPECT_FALSE(IsLoaded("RECORD"));
    CzTxEffect::vxApplyEnd(h);
    fx_->vxClipDelete(&one);
    fx_->vxClipDelete(&two);
}

TEST_F(ApplyFrame, ModuleWithoutRenderEntryFailsAndStaysCached) {
    startWith({"NORENDER"});
    GETEFF r = Add("NORENDER");
    Frame f(40, 20);
    int h = CzTxEffect::vxApplyBegin(&r, 15);
    EXPECT_EQ(0, Apply(h, f, 15, 1));
    // Loading succeeded and only the entry is missing, so the module stays in the cache, unlike a
    // module that cannot be loaded.
    EXPECT_TRUE(IsLoaded("NORENDER"));
    CzTxEffect::vxApplyEnd(h);
    fx_->vxClipDelete(&r);
}

// The plain exports lead to the overloads without VXAPPLYEXTRA.
TEST_F(ApplyFrame, PlainExportsGiveTheSameBlocks) {
    startWith({"RECORD"});
    // GetModuleHandleA finds only a module that is already in the process and takes no reference,
    // so there is nothing to free afterwards.
    HMODULE manager = GetModuleHandleA("zfctxeff.dll");
    using BeginFn = int(__cdecl*)(GETEFF*, unsigned long);
    using ApplyFn = int(__cdecl*)(int, BITMAPINFOHEADER*, void*, BITMAPINFOHEADER*, void*,
                                  BITMAPINFOHEADER*, void*, unsigned long, unsigned long, int,
                                  unsigned long, unsigned long*);
    using EndFn = int(__cdecl*)(int);
    auto begin = reinterpret_cast<BeginFn>(reinterpret_cast<void*>(GetProcAddress(manager, "vxApplyBegin")));
    auto apply = reinterpret_cast<ApplyFn>(reinterpret_cast<void*>(GetProcAddress(manager, "vxApply")));
    auto end = reinterpret_cast<EndFn>(reinterpret_cast<void*>(GetProcAddress(manager, "vxApplyEnd")));
    // GetProcAddress returns null for a name that is not exported, so the three pointers are
    // checked before the first call.
    ASSERT_TRUE(begin && apply && end);

    GETEFF r = AddWithTiles("RECORD", 2, 2);
    r.nDirection = 1;
    Frame f(40, 20);
    DWORD slots[2] = {0, 0};
    int hPlain = begin(&r, 15);
    // The handle has the pool number in its upper half and the slot in its lower half: 300 * 65536
    // + 0 = 19660800. The member call below gets the same value because this handle has been ended
    // by then.
    EXPECT_EQ(19660800, hPlain);
    RECORDERSTATE* s = Preload(r, "RECORD");
    s->dwWriteResult = 1;
    EXPECT_EQ(1, apply(hPlain, &f.target.header, f.target.bits.data(), &f.a.header, f.a.bits.data(),
                       &f.b.header, f.b.bits.data(), 15, 8, 3, 4, &slots[0]));
    EXPECT_EQ(1, end(hPlain));
    int hMember = CzTxEffect::vxApplyBegin(&r, 15);
    EXPECT_EQ(19660800, hMember);
    EXPECT_EQ(1, Apply(hMember, f, 15, 8, &slots[1], 3, 4));
    CzTxEffect::vxApplyEnd(hMember);
    // Two by two tiles on 40 by 20 are 20 by 10 each, so each render makes four calls. Blocks 0 to
    // 3 come from the exports and 4 to 7 from the member functions.
    ASSERT_EQ(8, s->nCalls);
    EXPECT_EQ(slots[0], slots[1]);
    for (int i = 0; i < 4; ++i) {
        // Working on copies lets the result pointers be blanked without changing the recorder. The
        // comparison then covers each byte of the block, including those without a named field.
        VXAPPLYPARAM a = s->blocks[i], b = s->blocks[i + 4];
        a.pHostResult = b.pHostResult = nullptr;   // two slots, otherwise alike
        EXPECT_EQ(0, memcmp(&a, &b, sizeof a)) << "tile " << i;
        EXPECT_EQ(s->hostValues[i], s->hostValues[i + 4]);
    }
    // Frame numbers start at 1, so frame 8 is position 7 on a track that runs from 0 at position 0
    // to 1 at position 14, and 7 / 14 = 0.5.
    EXPECT_EQ(0.5f, s->blocks[0].fProgress);
    fx_->vxClipDelete(&r);
}

}  // namespace
