#include "module_check.h"
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <limits>
#include <vector>
#include "check_frames.h"
#include "effect_module.h"
#include "entry_call.h"
#include "info_protocol.h"

namespace txhost {

namespace {

constexpr LONG kWidth = 720, kHeight = 576;
constexpr float kTilingProgress = 0.375f;

std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* f, ...) {
    char text[512];
    va_list a;
    va_start(a, f);
    vsnprintf(text, sizeof text, f, a);
    va_end(a);
    return text;
}

std::string join(const std::string& a, const std::string& b) {
    return a.empty() ? b : b.empty() ? a : a + "; " + b;
}

bool terminated(const char* field, size_t width) { return memchr(field, 0, width) != nullptr; }

std::string progressText(float p) {
    if (isnan(p)) return "NaN";
    if (isinf(p)) return p > 0 ? "+inf" : "-inf";
    return fmt("%g", (double)p);
}

// What one render entry call needs besides the images.
struct RenderContext {
    const EffectModule* module = nullptr;
    const void* render = nullptr;
    EFFDESC desc{};
    bool maskName = false;               // base name begins with "MASK"
    std::vector<BYTE> options;           // the defaults entry's block, or empty
    bool hasOptions = false;
};

// The frames of one size, and the pristine copies that prove the module
// wrote only its target.
struct FrameSet {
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
    if (watch) DrawPattern(t);
    Frame before(watch ? t.width() : 0, watch ? t.height() : 0);
    Frame& s1 = swapped ? set.b : set.a;
    Frame& s2 = swapped ? set.a : set.b;
    DWORD hostResult = 0;
    VXAPPLYPARAM block{};
    block.pTargetHeader = &t.header;
    block.pTargetBits = t.bits();
    block.pSrc1Header = &s1.header;
    block.pSrc1Bits = s1.bits();
    block.pSrc2Header = &s2.header;
    block.pSrc2Bits = s2.bits();
    block.pMaskBits = c.maskName ? set.mask.bits() : nullptr;
    block.dwParam0 = c.desc.dwDefaultParam0;
    block.dwFlags = c.desc.dwDefaultFlags | (c.desc.dwEffectFlags & 0x84u) | (c.maskName ? 0x04u : 0);
    block.dwParam1 = 0xFF00;
    block.dwParam2 = 0;
    block.fParam1 = block.fParam2 = 0.5f;
    block.fProgress = progress;
    block.pData = c.hasOptions ? const_cast<BYTE*>(c.options.data()) : nullptr;
    block.pHostResult = &hostResult;
    for (const Tile& tile : ManagerTiles(t.width(), t.height(), columns, rows)) {
        block.nTileX = tile.x;
        block.nTileY = tile.y;
        block.nTileWidth = tile.width;
        block.nTileHeight = tile.height;
        if (watch) before.copyFrom(t);
        DWORD args[3] = {TXE_CMD_RENDER, (DWORD)(ULONG_PTR)&block, 0};
        EntryCall call;
        LARGE_INTEGER t0, t1;
        {
            FaultWatch fw(c.module->handle(), point);
            QueryPerformanceCounter(&t0);
            call = CallEntry(c.render, 3, args);
            QueryPerformanceCounter(&t1);
        }
        r.ticks += t1.QuadPart - t0.QuadPart;
        const std::string where = fmt("tile (%ld, %ld, %ld x %ld)", (long)tile.x, (long)tile.y,
                                      (long)tile.width, (long)tile.height);
        std::string fault;
        if (call.result < 0) fault = fmt("answered %d for %s (the frame fails)", call.result, where.c_str());
        if (watch) {
            fault = join(fault, CallingFault(call, 3));
            fault = join(fault, FpFault(call));
            if (!t.guardsIntact()) fault = join(fault, "it wrote past the target image's bytes (guard bytes changed)");
            std::string outside = ChangedOutside(before, t, tile);
            if (!outside.empty()) fault = join(fault, "rendering " + where + " changed " + outside + ", outside the tile");
            if (!s1.samePixels(swapped ? set.pristineB : set.pristineA) ||
                !s2.samePixels(swapped ? set.pristineA : set.pristineB) || !s1.guardsIntact() || !s2.guardsIntact())
                fault = join(fault, "it wrote into a source image");
            if (c.maskName && (!set.mask.samePixels(set.pristineMask) || !set.mask.guardsIntact()))
                fault = join(fault, "it wrote into the mask");
        }
        if (!fault.empty()) {
            r.ok = false;
            r.failure = "progress " + progressText(progress) + ": " + fault;
            // Put the sources back for the points that follow.
            set.a.copyFrom(set.pristineA);
            set.b.copyFrom(set.pristineB);
            set.mask.copyFrom(set.pristineMask);
            return r;
        }
    }
    return r;
}

class Checker {
public:
    Checker(const std::string& path, const std::function<void(const CheckPoint&)>& report)
        : path_(path), report_(report) {}

    CheckSummary run();

private:
    void point(const std::string& name, bool pass, const std::string& detail) {
        CheckPoint p{name, pass, detail};
        (pass ? summary_.passed : summary_.failed)++;
        report_(p);
    }
    bool checkInfo(const InfoRun& run);
    void checkTexts(const EFFDESC& d);
    void checkBitmap();
    void checkOptions();
    void checkMaskRule();
    void checkRendering();
    void checkSpeed();

    std::string path_;
    std::function<void(const CheckPoint&)> report_;
    CheckSummary summary_;
    EffectModule module_;
    RenderContext ctx_;
};

std::string callFaults(const InfoCall& c) {
    std::string f = join(CallingFault(c.call, 1), FpFault(c.call));
    if (!c.guardsIntact) f = join(f, "it wrote outside the 300-byte record");
    return f;
}

bool Checker::checkInfo(const InfoRun& run) {
    point("entries", run.hasEntry && ctx_.render,
          run.hasEntry ? (ctx_.render ? "info entry " + EntryName(TXE_ENTRY_INFO) + ", render entry " +
                                            EntryName(TXE_ENTRY_RENDER)
                                      : "no render entry (no export named " + EntryName(TXE_ENTRY_RENDER) + ")")
                       : run.failure);
    if (!run.hasEntry) return false;

    std::string f1 = callFaults(run.call1);
    bool ok1 = run.call1.call.result >= 1 && f1.empty();
    point("info call 1", ok1, run.call1.call.result >= 1 ? join(fmt("null record: answer %d", run.call1.call.result), f1)
                                                         : run.failure);
    if (run.call1.call.result < 1) return false;

    std::string f2 = callFaults(run.call2);
    const DWORD version = run.call2.record.nInterfaceVersion;
    bool accepted2 = run.call2.call.result >= 1 && version == TXE_INTERFACE_VERSION;
    point("info call 2", accepted2 && f2.empty(),
          accepted2 ? join(fmt("scratch record: answer %d, interface version %lu", run.call2.call.result,
                               (unsigned long)version), f2)
                    : join(run.failure, f2));
    if (!accepted2) return false;

    std::string f3 = callFaults(run.call3);
    bool accepted3 = run.call3.call.result != 0;
    point("info call 3", accepted3 && f3.empty(),
          accepted3 ? join(fmt("table slot: answer %d, \"%.*s\" in \"%.*s\"", run.call3.call.result,
                               (int)sizeof run.call3.record.szTitle, run.call3.record.szTitle,
                               (int)sizeof run.call3.record.szGroupName, run.call3.record.szGroupName),
                           f3)
                    : join(run.failure, f3));
    if (!accepted3) return false;

    // The catalog queries call the entry again later, on a fresh record,
    // and read the title and group from it.
    const EFFDESC& q = run.query.record;
    const EFFDESC& d = run.call3.record;
    std::string fq = callFaults(run.query);
    if (run.query.call.result < 1 || q.nInterfaceVersion != TXE_INTERFACE_VERSION)
        fq = join(fmt("a repeated call on a fresh record answered %d with interface version %lu", run.query.call.result,
                      (unsigned long)q.nInterfaceVersion),
                  fq);
    else if (strncmp(q.szTitle, d.szTitle, sizeof q.szTitle) != 0 ||
             strncmp(q.szGroupName, d.szGroupName, sizeof q.szGroupName) != 0)
        fq = join("a repeated call gives another title or group than call 3: the gallery and the queries would "
                  "disagree",
                  fq);
    point("info again", fq.empty(), fq.empty() ? "a repeated call on a fresh record gives the same title and group" : fq);
    return true;
}

void Checker::checkTexts(const EFFDESC& d) {
    std::string bad;
    auto field = [&](const char* name, const char* text, size_t width, size_t offset) {
        if (!terminated(text, width))
            bad = join(bad, fmt("%s (bytes %u-%u) has no NUL within its %u bytes", name, (unsigned)offset,
                                (unsigned)(offset + width - 1), (unsigned)width));
    };
    field("szGroupName", d.szGroupName, sizeof d.szGroupName, 0);
    field("szFileName", d.szFileName, sizeof d.szFileName, 32);
    field("szTitle", d.szTitle, sizeof d.szTitle, 45);
    field("szDescription", d.szDescription, sizeof d.szDescription, 85);
    if (bad.empty() && !d.szTitle[0]) bad = "the title is empty: the gallery would show a blank item";
    point("texts", bad.empty(), bad.empty() ? "group, file name, title and description are terminated" : bad);
}

void Checker::checkBitmap() {
    HRSRC res = FindResourceA(module_.handle(), MAKEINTRESOURCEA(TXE_BITMAP_HWPREVIEW), (LPCSTR)RT_BITMAP);
    if (!res) {
        point("bitmap 104", false, "the module has no bitmap resource 104 (its preview picture)");
        return;
    }
    HGLOBAL data = LoadResource(module_.handle(), res);
    const BITMAPINFOHEADER* h = data ? static_cast<const BITMAPINFOHEADER*>(LockResource(data)) : nullptr;
    DWORD size = SizeofResource(module_.handle(), res);
    if (!h || size < sizeof(BITMAPINFOHEADER) || h->biSize < sizeof(BITMAPINFOHEADER) || h->biWidth <= 0 ||
        h->biHeight == 0) {
        point("bitmap 104", false, "bitmap 104 is not a readable picture");
        return;
    }
    HBITMAP bitmap = LoadBitmapA(module_.handle(), MAKEINTRESOURCEA(TXE_BITMAP_HWPREVIEW));
    if (bitmap) DeleteObject(bitmap);
    point("bitmap 104", bitmap != nullptr,
          bitmap ? fmt("%ld x %ld, %u bits per pixel", (long)h->biWidth, (long)labs(h->biHeight), h->biBitCount)
                 : "bitmap 104 does not load");
}

void Checker::checkOptions() {
    const EFFDESC& d = ctx_.desc;
    if (!(d.dwEffectFlags & TXE_EF_OPTIONDATA)) {
        point("option data", true, "none (flag 0x100 clear)");
        return;
    }
    const void* defaults = module_.entry(TXE_ENTRY_DEFAULTS);
    if (!defaults) {
        point("option data", false, fmt("flag 0x100 promises %lu bytes of option data, but there is no defaults entry "
                                        "(no export named %s)",
                                        (unsigned long)d.cbOptionData, EntryName(TXE_ENTRY_DEFAULTS).c_str()));
        return;
    }
    if (d.cbOptionData > 16u * 1024 * 1024) {
        point("option data", false, fmt("%lu bytes of option data per instance is more than 16 MB",
                                        (unsigned long)d.cbOptionData));
        return;
    }
    constexpr size_t kGuard = 64;
    std::vector<BYTE> block(kGuard + d.cbOptionData + kGuard, 0xA7);
    memset(block.data() + kGuard, 0, d.cbOptionData);
    DWORD arg = (DWORD)(ULONG_PTR)(block.data() + kGuard);
    EntryCall call;
    {
        FaultWatch fw(module_.handle(), "option data");
        call = CallEntry(defaults, 1, &arg);
    }
    std::string f = join(CallingFault(call, 1), FpFault(call));
    for (size_t i = 0; i < kGuard; ++i)
        if (block[i] != 0xA7 || block[kGuard + d.cbOptionData + i] != 0xA7) {
            f = join(f, fmt("the defaults entry wrote outside the %lu-byte block", (unsigned long)d.cbOptionData));
            break;
        }
    point("option data", f.empty(),
          f.empty() ? fmt("%lu bytes, filled by %s", (unsigned long)d.cbOptionData, EntryName(TXE_ENTRY_DEFAULTS).c_str())
                    : f);
    ctx_.options.assign(block.begin() + kGuard, block.begin() + kGuard + d.cbOptionData);
    ctx_.hasOptions = true;
}

void Checker::checkMaskRule() {
    const bool flag = (ctx_.desc.dwEffectFlags & TXE_EF_MASK) != 0;
    if (flag && !ctx_.maskName)
        point("mask", false, "flag 0x04 marks a mask transition, but the base name does not begin with \"MASK\": "
                             "the manager hands it no mask");
    else
        point("mask", true, ctx_.maskName ? "a mask transition (base name begins with \"MASK\"): rendered with a mask"
                                          : "not a mask transition");
}

void Checker::checkRendering() {
    FrameSet set(kWidth, kHeight);
    Frame whole(kWidth, kHeight);

    RenderResult one = renderFrame(ctx_, set, false, kTilingProgress, 1, 1, true, "render 1x1");
    point("render 1x1", one.ok, one.ok ? fmt("720 x 576 at progress %g, one tile", (double)kTilingProgress) : one.failure);
    if (!one.ok) return;
    whole.copyFrom(set.target);

    for (LONG tiling : {0x0403, 0x0705}) {
        const LONG cols = tiling >> 8, rows = tiling & 0xFF;
        const std::string name = fmt("tiles %ldx%ld", (long)cols, (long)rows);
        RenderResult r = renderFrame(ctx_, set, false, kTilingProgress, cols, rows, true, name);
        std::string diff = r.ok ? FirstDifference(set.target, whole) : "";
        point(name, r.ok && diff.empty(),
              !r.ok ? r.failure
                    : diff.empty() ? fmt("%u tiles give the whole-frame image, each stays inside its tile",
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
        for (float p : {0.0f, 1.0f}) {
            RenderResult r = renderFrame(ctx_, set, e.swapped, p, 4, 3, true, e.name);
            const bool second = p == 1.0f;
            const Frame& expected = (second != e.swapped) ? set.pristineB : set.pristineA;
            std::string diff = r.ok ? FirstDifference(set.target, expected) : "";
            if (!r.ok) detail = join(detail, r.failure);
            else if (!diff.empty())
                detail = join(detail, fmt("progress %g is not exactly the %s source: ", (double)p, second ? "second" : "first") + diff);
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
        RenderResult r = renderFrame(ctx_, set, false, p, 4, 3, true, "out of range");
        const Frame& expected = p < 0 ? set.pristineA : set.pristineB;
        std::string diff = r.ok ? FirstDifference(set.target, expected) : "";
        if (!r.ok) range = join(range, r.failure);
        else if (!diff.empty())
            range = join(range, "progress " + progressText(p) + " does not give the " + (p < 0 ? "first" : "last") +
                                    " frame: " + diff);
    }
    point("out of range", range.empty(),
          range.empty() ? "progress -0.5 and -inf give source 1, 1.5 and +inf give source 2" : range);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    RenderResult r = renderFrame(ctx_, set, false, nan, 4, 3, true, "progress NaN");
    bool isSource = r.ok && (set.target.samePixels(set.pristineA) || set.target.samePixels(set.pristineB));
    point("progress NaN", r.ok && isSource,
          !r.ok ? r.failure
                : isSource ? "renders one of the sources, inside its tiles"
                       : "progress NaN gives a frame that is neither source: " + FirstDifference(set.target, set.pristineA));
}

void Checker::checkSpeed() {
    FrameSet set(1920, 1080);
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    std::vector<double> ms;
    for (int i = 0; i < 7; ++i) {
        RenderResult r = renderFrame(ctx_, set, false, 0.5f, 1, 1, false, "speed");
        if (!r.ok) {
            point("speed", false, "1920 x 1080: " + r.failure);
            return;
        }
        ms.push_back((double)r.ticks * 1000.0 / (double)f.QuadPart);
    }
    std::sort(ms.begin(), ms.end());
    point("speed", true, fmt("1920 x 1080 frame in %.2f ms (median of 7, one tile)", ms[3]));
}

CheckSummary Checker::run() {
    std::string why;
    if (!module_.load(path_, why)) {
        point("load", false, why);
        return summary_;
    }
    summary_.loaded = true;
    point("load", true, "loads as a library");
    ctx_.module = &module_;
    ctx_.render = module_.entry(TXE_ENTRY_RENDER);
    InfoRun info = RunInfoProtocol(module_, path_);
    if (!checkInfo(info)) return summary_;
    ctx_.desc = info.call3.record;
    // The manager stores file names upper-case and tests the stored name.
    std::string base = EffectModule::BaseName(path_);
    CharUpperBuffA(&base[0], (DWORD)base.size());
    ctx_.maskName = base.compare(0, 4, "MASK") == 0;
    checkTexts(ctx_.desc);
    checkBitmap();
    checkOptions();
    checkMaskRule();
    if (!ctx_.render) return summary_;
    checkRendering();
    checkSpeed();
    return summary_;
}

}  // namespace

std::string CheckLine(const CheckPoint& p) {
    return fmt("  %s  %-14s %s", p.pass ? "pass" : "FAIL", p.name.c_str(), p.detail.c_str());
}

CheckSummary CheckModule(const std::string& path, const std::function<void(const CheckPoint&)>& report) {
    return Checker(path, report).run();
}

}  // namespace txhost
