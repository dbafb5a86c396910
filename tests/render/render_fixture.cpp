/*
 * Renders numbered frames of an effect record into a target image and compares the result with the
 * two source images. ExpectEndsAreTheSources drives one whole session: vxApplyBegin turns the
 * record into a handle, Apply hands that handle and the frame's three images to vxApply, and
 * vxApplyEnd closes the handle before vxClipDelete releases the record. Pattern supplies sources
 * that differ by seed, and Recorder gives access to the state a loaded module exports.
 */
#include "render_fixture.h"
#include <string.h>
#include <algorithm>

namespace rendertest {

void Pattern(Image& img, int seed, int kx, int ky) {
    const size_t stride = img.stride();
    // Stops at three bytes a pixel, so row padding keeps its old fill. The sum wraps at 256: with
    // seed 3 and kx 7, byte 40 of row 0 is 283, stored as 27.
    for (LONG y = 0; y < img.header.biHeight; ++y)
        for (LONG x = 0; x < img.header.biWidth * 3; ++x)
            img.bits[y * stride + x] = static_cast<BYTE>(x * kx + y * ky + seed);
}

bool SamePixels(const Image& a, const Image& b) {
    // The size comes from a alone, so b must be at least as large; the strides may differ.
    const size_t row = static_cast<size_t>(a.header.biWidth) * 3;
    for (LONG y = 0; y < a.header.biHeight; ++y)
        if (memcmp(&a.bits[y * a.stride()], &b.bits[y * b.stride()], row) != 0) return false;
    return true;
}

RECORDERSTATE* RenderTest::Recorder(const char* module, bool clear) {
    // Takes no reference on the module, so the returned pointer is good only while something else
    // keeps it loaded.
    HMODULE h = GetModuleHandleA(ModulePath(module).c_str());
    if (!h) return nullptr;
    auto fn = reinterpret_cast<RECORDER_STATE_FN>(
        reinterpret_cast<void*>(GetProcAddress(h, "RecorderState")));
    if (!fn) return nullptr;
    RECORDERSTATE* s = fn();
    if (clear) {
        s->nCalls = 0;
        s->nFailAt = 0;
        s->nAnswer = 0;
        s->dwWriteResult = 0;
        s->bScribble = 0;
        s->nMaskBytes = 0;
    }
    return s;
}

int RenderTest::Apply(int handle, Frame& f, DWORD count, DWORD number, DWORD* result,
                      int hostValue, DWORD hostValue2) {
    return CzTxEffect::vxApply(handle, &f.target.header, f.target.bits.data(), &f.a.header,
                               f.a.bits.data(), &f.b.header, f.b.bits.data(), count, number,
                               hostValue, hostValue2, result);
}

int RenderTest::ApplyExtra(int handle, Frame& f, DWORD count, DWORD number,
                           VXAPPLYEXTRA* extra) {
    return CzTxEffect::vxApply(handle, &f.target.header, f.target.bits.data(), &f.a.header,
                               f.a.bits.data(), &f.b.header, f.b.bits.data(), count, number, 0,
                               0, nullptr, extra);
}

GETEFF RenderTest::AddWithTiles(const char* module, LONG tilesX, LONG tilesY) {
    GETEFF r = Add(module);
    r.nTilesX = tilesX;
    r.nTilesY = tilesY;
    return r;
}

void RenderTest::ExpectEndsAreTheSources(GETEFF& r, Frame& f, DWORD frames, DWORD middle,
                                         const std::string& what) {
    const Image& first = r.nDirection ? f.b : f.a;
    const Image& last = r.nDirection ? f.a : f.b;
    const int h = CzTxEffect::vxApplyBegin(&r, frames);
    ASSERT_NE(0, h) << what;
    // A fill no source has, so that a frame left alone shows.
    std::fill(f.target.bits.begin(), f.target.bits.end(), 0x77);
    ASSERT_EQ(1, Apply(h, f, frames, 1)) << what;
    EXPECT_TRUE(SamePixels(first, f.target)) << what << ": first frame";
    if (middle) {
        std::fill(f.target.bits.begin(), f.target.bits.end(), 0x77);
        ASSERT_EQ(1, Apply(h, f, frames, middle)) << what;
        EXPECT_FALSE(SamePixels(first, f.target)) << what << ": middle frame";
        EXPECT_FALSE(SamePixels(last, f.target)) << what << ": middle frame";
    }
    // Filled again so that the last frame is judged by its own call, not by leftovers. Frames
    // count from 1, so the last number equals the count.
    std::fill(f.target.bits.begin(), f.target.bits.end(), 0x77);
    ASSERT_EQ(1, Apply(h, f, frames, frames)) << what;
    EXPECT_TRUE(SamePixels(last, f.target)) << what << ": last frame";
    CzTxEffect::vxApplyEnd(h);
    fx_->vxClipDelete(&r);
}

}  // namespace rendertest
