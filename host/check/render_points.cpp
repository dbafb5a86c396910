/*
 * Renders test frames through a module's render entry and turns what comes back into report
 * points. A FrameSet holds the sources, mask and target together with untouched copies, and
 * renderFrame fills one parameter block, calls the entry tile by tile and stops at the first tile
 * with a fault. CheckRenderPoints runs the 1x1 frame first, because its image is the reference for
 * the tilings, then tries the ends, progress beyond them and NaN. CheckSpeedPoint uses the same
 * renderFrame with the watching switched off, so that only the entry's answer is judged.
 */
#include "render_points.h"
#include <math.h>
#include <algorithm>
#include <limits>
#include "check_frames.h"
#include "check_words.h"
#include "entry_call.h"
#include "info_protocol.h"

namespace txhost {

namespace {

// 720 x 576 splits evenly into 4 x 3 tiles of 180 x 192, but not into 7 x 5, so the second tiling
// cannot consist of equal tiles in whole pixels.
constexpr LONG kWidth = 720, kHeight = 576;
constexpr float kTilingProgress = 0.375f;

// The frames of one size, and the pristine copies that prove the module
// wrote only its target.
struct FrameSet {
    // The pristine copies are taken once, right after drawing. They serve both as the expected
    // images at the ends and as the means to undo damage done by a module.
    Frame a, b, pristineA, pristineB, mask, pristineMask, target;
    FrameSet(LONG w, LONG h)
        : a(w, h), b(w, h), pristineA(w, h), pristineB(w, h), mask(w, h, 8), pristineMask(w, h, 8), target(w, h) {
        DrawPictureA(a);
        DrawPictureB(b);
        pristineA.copyFrom(a);
        pristineB.copyFrom(b);
        DrawMask(mask);
        pristineMask.copyFrom(mask);
    }
};

struct RenderResult {
    // In performance counter units, summed over the tiles. After a failure it covers only the
    // tiles up to the failing one.
    long long ticks = 0;   // spent inside the render entry
    bool ok = true;
    std::string failure;
};

// Renders one frame tile by tile into `set.target` (pattern first).  With
// `watch`, every call is checked: its answer, the stack, the control state,
// and that nothing outside its tile changed.
RenderResult renderFrame(const RenderContext& c, FrameSet& set, bool swapped, float progress, LONG columns,
                         LONG rows, bool watch, const std::string& point) {
    RenderResult r;
    Frame& t = set.target;
    // A pixel the module leaves unwritten keeps the pattern, so it shows up when the target is
    // compared with a source image.
    if (watch) DrawPattern(t);
    // Without watching, the snapshot is never used, so it is made with size 0 x 0.
    Frame before(watch ? t.width() : 0, watch ? t.height() : 0);
    Frame& s1 = swapped ? set.b : set.a;
    Frame& s2 = swapped ? set.a : set.b;
    // The block points at this local, so it has to outlive all the calls of the frame.
    DWORD hostResult = 0;
    VXAPPLYPARAM block{};
    zfc::PlaceImages(block, &t.header, t.bits(), &s1.header, s1.bits(), &s2.header, s2.bits());
    block.pMaskBits = c.maskName ? set.mask.bits() : nullptr;
    block.dwParam0 = c.desc.dwDefaultParam0;
    // A new instance's flags and parameters, and the mask flag that every
    // frame of a mask transition sets.
    block.dwFlags = c.desc.dwDefaultFlags | (c.desc.dwEffectFlags & (TXE_EF_HOSTFLAG | TXE_EF_MASK)) |
                    (c.hasOptions ? TXE_IF_OPTIONDATA : 0) | (c.maskName ? TXE_IF_MASK : 0);
    block.dwParam1 = TXE_NEW_PARAM1;
    block.dwParam2 = TXE_NEW_PARAM2;
    block.fParam1 = TXE_NEW_FPARAM1;
    block.fParam2 = TXE_NEW_FPARAM2;
    block.fProgress = progress;
    // The block wants a writable pointer although the context is const. The same option bytes are
    // handed over in every frame.
    block.pData = c.hasOptions ? const_cast<BYTE*>(c.options.data()) : nullptr;
    block.pHostResult = &hostResult;
    for (const Tile& tile : ManagerTiles(t.width(), t.height(), columns, rows)) {
        // The rest of the block is filled once per frame; here only the tile placement is renewed
        // between calls.
        zfc::PlaceTile(block, tile);
        // Taken anew for each tile, so what earlier tiles wrote counts as the state to be kept.
        if (watch) before.copyFrom(t);
        // The block's address travels as a DWORD, which holds a whole pointer only in a 32-bit
        // process.
        DWORD args[3] = {TXE_CMD_RENDER, (DWORD)(ULONG_PTR)&block, 0};
        EntryCall call;
        LARGE_INTEGER t0, t1;
        {
            // The inner braces end the watch straight after the call, so it does not cover the
            // checks below.
            FaultWatch fw(c.module->handle(), point);
            QueryPerformanceCounter(&t0);
            call = CallEntry(c.render, 3, args);
            QueryPerformanceCounter(&t1);
        }
        // Snapshots and checks lie outside the two counter readings and do not count as render
        // time.
        r.ticks += t1.QuadPart - t0.QuadPart;
        const std::string where = Fmt("tile (%ld, %ld, %ld x %ld)", (long)tile.x, (long)tile.y,
                                      (long)tile.width, (long)tile.height);
        std::string fault;
        // Zero and positive answers pass. This test runs even without `watch`, so the speed point
        // can fail on it too.
        if (call.result < 0) fault = Fmt("answered %d for %s (the frame fails)", call.result, where.c_str());
        if (watch) {
            // Faults are joined instead of returned one by one, so a single report line can name
            // everything wrong with this call.
            fault = JoinFaults(fault, CallingFault(call, 3));
            fault = JoinFaults(fault, FpFault(call));
            if (!t.guardsIntact()) fault = JoinFaults(fault, "it wrote past the target image's bytes (guard bytes changed)");
            std::string outside = ChangedOutside(before, t, tile);
            if (!outside.empty()) fault = JoinFaults(fault, "rendering " + where + " changed " + outside + ", outside the tile");
            // The pristine copies are swapped along with the sources: when `swapped` is set, s1 is
            // b and must match pristineB.
            if (!s1.samePixels(swapped ? set.pristineB : set.pristineA) ||
                !s2.samePixels(swapped ? set.pristineA : set.pristineB) || !s1.guardsIntact() || !s2.guardsIntact())
                fault = JoinFaults(fault, "it wrote into a source image");
            if (c.maskName && (!set.mask.samePixels(set.pristineMask) || !set.mask.guardsIntact()))
                fault = JoinFaults(fault, "it wrote into the mask (the mask is the manager's: read it, do not write it)");
        }
        if (!fault.empty()) {
            r.ok = false;
            r.failure = "progress " + ProgressText(progress) + ": " + fault;
            // Put the sources back for the points that follow.
            set.a.copyFrom(set.pristineA);
            // The target needs no such repair, since a watched frame starts by drawing the pattern
            // over it.
            set.b.copyFrom(set.pristineB);
            set.mask.copyFrom(set.pristineMask);
            return r;
        }
    }
    return r;
}

}  // namespace

void CheckRenderPoints(const RenderContext& c, const PointReport& point) {
    FrameSet set(kWidth, kHeight);
    Frame whole(kWidth, kHeight);

    RenderResult one = renderFrame(c, set, false, kTilingProgress, 1, 1, true, "render 1x1");
    point("render 1x1", one.ok, one.ok ? Fmt("720 x 576 at progress %g, one tile", (double)kTilingProgress) : one.failure);
    // Without a good whole frame the tilings have nothing to be compared with, so no later point
    // is reported.
    if (!one.ok) return;
    // A copy is needed because the next renderFrame draws over set.target.
    whole.copyFrom(set.target);

    // Columns sit in the high byte and rows in the low one: 0x0403 is 4 columns by 3 rows, 0x0705
    // is 7 by 5.
    for (LONG tiling : {0x0403, 0x0705}) {
        const LONG cols = tiling >> 8, rows = tiling & 0xFF;
        const std::string name = Fmt("tiles %ldx%ld", (long)cols, (long)rows);
        RenderResult r = renderFrame(c, set, false, kTilingProgress, cols, rows, true, name);
        std::string diff = r.ok ? FirstDifference(set.target, whole) : "";
        point(name, r.ok && diff.empty(),
              !r.ok ? r.failure
                    : diff.empty() ? Fmt("%u tiles give the whole-frame image, each stays inside its tile",
                                         (unsigned)ManagerTiles(kWidth, kHeight, cols, rows).size())
                                   : "the tiles do not give the whole-frame image: " + diff);
    }

    // The ends, in both directions: the first given source at 0, the second at 1.
    struct End {
        const char* name;
        bool swapped;
    } ends[] = {{"ends", false}, {"ends reversed", true}};
    for (const End& e : ends) {
        std::string detail;
        // Both ends are rendered even if the first fails, and their faults share one point.
        for (float p : {0.0f, 1.0f}) {
            RenderResult r = renderFrame(c, set, e.swapped, p, 4, 3, true, e.name);
            const bool second = p == 1.0f;
            // With swapped sources and progress 1, `second` equals e.swapped, so pristineA is
            // expected: the second source given is then a.
            const Frame& expected = (second != e.swapped) ? set.pristineB : set.pristineA;
            std::string diff = r.ok ? FirstDifference(set.target, expected) : "";
            if (!r.ok) detail = JoinFaults(detail, r.failure);
            else if (!diff.empty())
                detail = JoinFaults(detail, Fmt("progress %g is not exactly the %s source: ", (double)p, second ? "second" : "first") + diff);
        }
        point(e.name, detail.empty(),
              detail.empty() ? (e.swapped ? "sources swapped: progress 0 gives exactly the first, 1 the second"
                                          : "progress 0 gives exactly source 1, progress 1 exactly source 2")
                             : detail);
    }

    // Out of range: a key track may run beyond 0..1 (it extrapolates past
    // its last key), and a key may hold any value.
    const float inf = std::numeric_limits<float>::infinity();
    std::string range;
    for (float p : {-0.5f, -inf, 1.5f, inf}) {
        RenderResult r = renderFrame(c, set, false, p, 4, 3, true, "out of range");
        // The comparison also sorts the infinities: -inf is below 0 and expects source 1, +inf
        // expects source 2.
        const Frame& expected = p < 0 ? set.pristineA : set.pristineB;
        std::string diff = r.ok ? FirstDifference(set.target, expected) : "";
        if (!r.ok) range = JoinFaults(range, r.failure);
        else if (!diff.empty())
            range = JoinFaults(range, "progress " + ProgressText(p) + " does not give the " + (p < 0 ? "first" : "last") +
                                    " frame: " + diff);
    }
    point("out of range", range.empty(),
          range.empty() ? "progress -0.5 and -inf give source 1, 1.5 and +inf give source 2" : range);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    RenderResult r = renderFrame(c, set, false, nan, 4, 3, true, "progress NaN");
    // Either source will do for NaN, but it must be the whole image; a mixture of the two fails.
    bool isSource = r.ok && (set.target.samePixels(set.pristineA) || set.target.samePixels(set.pristineB));
    point("progress NaN", r.ok && isSource,
          !r.ok ? r.failure
                : isSource ? "renders one of the sources, inside its tiles"
                       : "progress NaN gives a frame that is neither source: " + FirstDifference(set.target, set.pristineA));
}

// Measures only: no time is too slow to pass, and the point fails only when the render entry gives
// a negative answer.
void CheckSpeedPoint(const RenderContext& c, const PointReport& point) {
    FrameSet set(1920, 1080);
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    std::vector<double> ms;
    for (int i = 0; i < 7; ++i) {
        RenderResult r = renderFrame(c, set, false, 0.5f, 1, 1, false, "speed");
        if (!r.ok) {
            point("speed", false, "1920 x 1080: " + r.failure);
            return;
        }
        // Ticks to milliseconds: 50,000 ticks at 10,000,000 per second make 5 ms.
        ms.push_back((double)r.ticks * 1000.0 / (double)f.QuadPart);
    }
    // After sorting, index 3 has three times below and three above it, so a single slow run does
    // not shift the result.
    std::sort(ms.begin(), ms.end());
    point("speed", true, Fmt("1920 x 1080 frame in %.2f ms (median of 7, one tile)", ms[3]));
}

}  // namespace txhost
