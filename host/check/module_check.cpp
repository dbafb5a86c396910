/*
 * Checks one effect module from loading to rendering and reports each finding as a named point
 * that passes, warns or fails. A Checker holds the module and a context that the steps fill in
 * turn: the entry addresses, the record of info call 3, the mask rule and the option data, which
 * the render and speed points then use. A failed load or a refused info call ends the check,
 * because the later steps need what these provide; other failures are counted and the check goes
 * on.
 */
#include "module_check.h"
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "check_words.h"
#include "effect_module.h"
#include "entry_call.h"
#include "info_protocol.h"
#include "placeholder_picture.h"
#include "render_points.h"
#include "zfctxeff.h"

namespace txhost {

namespace {

bool terminated(const char* field, size_t width) { return memchr(field, 0, width) != nullptr; }

class Checker {
public:
    Checker(const std::string& path, const std::function<void(const CheckPoint&)>& report)
        : path_(path), report_(report) {}

    CheckSummary run();

private:
    // The one way to report: it counts the point and hands it to the caller, so the summary agrees
    // with the lines shown. A warning is passed with pass true and counts as passed.
    void point(const std::string& name, bool pass, const std::string& detail, bool warn = false) {
        CheckPoint p{name, pass, detail, warn};
        (pass ? summary_.passed : summary_.failed)++;
        report_(p);
    }
    bool checkInfo(const InfoRun& run);
    void checkTexts(const EFFDESC& d);
    void checkBitmap();
    void checkOptions();
    void checkMaskRule();
    void checkTextLengths(const EFFDESC& d);
    void checkParams();

    std::string path_;
    std::function<void(const CheckPoint&)> report_;
    CheckSummary summary_;
    EffectModule module_;
    RenderContext ctx_;
};

// The info entry takes one argument, hence the 1. A call that was not made holds default values
// and so yields no fault.
std::string callFaults(const InfoCall& c) {
    std::string f = JoinFaults(CallingFault(c.call, 1), FpFault(c.call));
    if (!c.guardsIntact) f = JoinFaults(f, "it wrote outside the 300-byte record");
    return f;
}

// Returns whether registration would take the module, which is a looser test than its points. A
// call with the right answer that upset the stack, the control state or the guards fails its
// point, but the check goes on. Needs ctx_.render to be set before, for the first point.
bool Checker::checkInfo(const InfoRun& run) {
    point("entries", run.hasEntry && ctx_.render,
          run.hasEntry ? (ctx_.render ? "info entry " + EntryName(TXE_ENTRY_INFO) + ", render entry " +
                                            EntryName(TXE_ENTRY_RENDER)
                                      : "no render entry (no export named " + EntryName(TXE_ENTRY_RENDER) + ")")
                       : run.failure);
    // Only a missing info entry stops here; without a render entry the other checks still run, and
    // run() stops before rendering.
    if (!run.hasEntry) return false;

    std::string f1 = callFaults(run.call1);
    bool ok1 = run.call1.call.result >= 1 && f1.empty();
    point("info call 1", ok1, run.call1.call.result >= 1 ? JoinFaults(Fmt("null record: answer %d", run.call1.call.result), f1)
                                                         : run.failure);
    // RunInfoProtocol stopped at this call, so the results of the later ones are empty and must
    // not be judged.
    if (run.call1.call.result < 1) return false;

    std::string f2 = callFaults(run.call2);
    const DWORD version = run.call2.record.nInterfaceVersion;
    // Kept apart from the faults in f2: acceptance decides whether to go on, and the point needs
    // both.
    bool accepted2 = run.call2.call.result >= 1 && version == TXE_INTERFACE_VERSION;
    point("info call 2", accepted2 && f2.empty(),
          accepted2 ? JoinFaults(Fmt("scratch record: answer %d, interface version %lu", run.call2.call.result,
                               (unsigned long)version), f2)
                    : JoinFaults(run.failure, f2));
    if (!accepted2) return false;

    std::string f3 = callFaults(run.call3);
    bool accepted3 = run.call3.call.result != 0;
    // The widths in "%.*s" bound the reading, because checkTexts has not yet shown that these
    // fields hold a NUL.
    point("info call 3", accepted3 && f3.empty(),
          accepted3 ? JoinFaults(Fmt("table slot: answer %d, \"%.*s\" in \"%.*s\"", run.call3.call.result,
                               (int)sizeof run.call3.record.szTitle, run.call3.record.szTitle,
                               (int)sizeof run.call3.record.szGroupName, run.call3.record.szGroupName),
                           f3)
                    : JoinFaults(run.failure, f3));
    if (!accepted3) return false;

    // The catalog queries call the entry again later, on a fresh record,
    // and read the title and group from it.
    const EFFDESC& q = run.query.record;
    const EFFDESC& d = run.call3.record;
    std::string fq = callFaults(run.query);
    // The answer and version come first; the texts are compared only when both are good, as a
    // refused record need not hold any. The fields' sizes bound the comparison.
    if (run.query.call.result < 1 || q.nInterfaceVersion != TXE_INTERFACE_VERSION)
        fq = JoinFaults(Fmt("a repeated call on a fresh record answered %d with interface version %lu", run.query.call.result,
                      (unsigned long)q.nInterfaceVersion),
                  fq);
    else if (strncmp(q.szTitle, d.szTitle, sizeof q.szTitle) != 0 ||
             strncmp(q.szGroupName, d.szGroupName, sizeof q.szGroupName) != 0)
        fq = JoinFaults("a repeated call gives another title or group than call 3: the gallery and the queries would "
                  "disagree",
                  fq);
    // A fault here fails the point, but the module stays accepted, since registration ended with
    // call 3.
    point("info again", fq.empty(), fq.empty() ? "a repeated call on a fresh record gives the same title and group" : fq);
    return true;
}

void Checker::checkTexts(const EFFDESC& d) {
    std::string bad;
    auto field = [&](const char* name, const char* text, size_t width, size_t offset) {
        // Each field without a NUL adds its own text to one point. The byte range is inclusive:
        // offset 45 with width 40 reads "bytes 45-84".
        if (!terminated(text, width))
            bad = JoinFaults(bad, Fmt("%s (bytes %u-%u) has no NUL within its %u bytes", name, (unsigned)offset,
                                (unsigned)(offset + width - 1), (unsigned)width));
    };
    field("szGroupName", d.szGroupName, sizeof d.szGroupName, 0);
    field("szFileName", d.szFileName, sizeof d.szFileName, 32);
    field("szTitle", d.szTitle, sizeof d.szTitle, 45);
    field("szDescription", d.szDescription, sizeof d.szDescription, 85);
    // Looked at only when every field is terminated, so this text does not join the others.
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
    // The size test comes before the header's fields are read, so that they lie within the
    // resource. A negative height marks a top-down bitmap and is allowed; only 0 is refused.
    if (!h || size < sizeof(BITMAPINFOHEADER) || h->biSize < sizeof(BITMAPINFOHEADER) || h->biWidth <= 0 ||
        h->biHeight == 0) {
        point("bitmap 104", false, "bitmap 104 is not a readable picture");
        return;
    }
    // A trial load, to see that the system accepts the whole bitmap and not just its header. The
    // handle is dropped at once; h stays valid, as it points into the loaded module.
    HBITMAP bitmap = LoadBitmapA(module_.handle(), MAKEINTRESOURCEA(TXE_BITMAP_HWPREVIEW));
    if (bitmap) DeleteObject(bitmap);
    if (!bitmap) {
        point("bitmap 104", false, "bitmap 104 does not load");
        return;
    }
    const std::string seen = Fmt("%ld x %ld, %u bits per pixel", (long)h->biWidth, (long)labs(h->biHeight),
                                 h->biBitCount);
    // A bitmap resource is its BMP file without the 14-byte file header.
    const bool placeholder = size + 14 == kPlaceholderPictureSize &&
                             memcmp(h, kPlaceholderPicture + 14, size) == 0;
    // The sizes were compared before the bytes, which keeps memcmp within the placeholder array. A
    // match still passes, with a warning, since the picture itself is valid.
    if (placeholder)
        point("bitmap 104", true,
              seen + ", the SDK's placeholder picture: make the module's own with the SDK's "
                     "bin/txpreview MODULE.TXE NAME.bmp and build it again",
              true);
    else
        point("bitmap 104", true, seen);
}

// Fills a block the way an instance would get it and keeps the result in ctx_. Without the flag
// there is nothing to fill, and the defaults entry is not looked up.
void Checker::checkOptions() {
    const EFFDESC& d = ctx_.desc;
    if (!(d.dwEffectFlags & TXE_EF_OPTIONDATA)) {
        point("option data", true, "none (flag 0x100 clear)");
        return;
    }
    const void* defaults = module_.entry(TXE_ENTRY_DEFAULTS);
    if (!defaults) {
        point("option data", false, Fmt("flag 0x100 promises %lu bytes of option data, but there is no defaults entry "
                                        "(no export named %s)",
                                        (unsigned long)d.cbOptionData, EntryName(TXE_ENTRY_DEFAULTS).c_str()));
        return;
    }
    // The size is the module's own claim, so it is bounded before memory is taken for it. Exactly
    // 16777216 bytes still pass.
    if (d.cbOptionData > 16u * 1024 * 1024) {
        point("option data", false, Fmt("%lu bytes of option data per instance is more than 16 MB",
                                        (unsigned long)d.cbOptionData));
        return;
    }
    constexpr size_t kGuard = 64;
    // With 100 bytes of option data the block has 228: guard 0 to 63, data 64 to 163, guard 164 to
    // 227.
    std::vector<BYTE> block(kGuard + d.cbOptionData + kGuard, 0xA7);
    // The data part starts as zeros, so a byte that the entry does not set stays 0 in the kept
    // copy.
    memset(block.data() + kGuard, 0, d.cbOptionData);
    DWORD arg = (DWORD)(ULONG_PTR)(block.data() + kGuard);
    EntryCall call;
    {
        // The inner scope ends the watch as soon as the entry has returned.
        FaultWatch fw(module_.handle(), "option data");
        call = CallEntry(defaults, 1, &arg);
    }
    std::string f = JoinFaults(CallingFault(call, 1), FpFault(call));
    for (size_t i = 0; i < kGuard; ++i)
        if (block[i] != 0xA7 || block[kGuard + d.cbOptionData + i] != 0xA7) {
            f = JoinFaults(f, Fmt("the defaults entry wrote outside the %lu-byte block", (unsigned long)d.cbOptionData));
            break;
        }
    point("option data", f.empty(),
          f.empty() ? Fmt("%lu bytes, filled by %s", (unsigned long)d.cbOptionData, EntryName(TXE_ENTRY_DEFAULTS).c_str())
                    : f);
    // Copied without the guards, and also when a fault was noted, so that the render points have a
    // block to work with.
    ctx_.options.assign(block.begin() + kGuard, block.begin() + kGuard + d.cbOptionData);
    ctx_.hasOptions = true;
}

void Checker::checkMaskRule() {
    // The name decides, not the flag. The flag without the name fails; the name without the flag
    // passes and is treated as a mask transition.
    const bool flag = (ctx_.desc.dwEffectFlags & TXE_EF_MASK) != 0;
    if (flag && !ctx_.maskName)
        point("mask", false, "flag 0x04 marks a mask transition, but the base name does not begin with \"MASK\": "
                             "the manager hands it no mask");
    else
        point("mask", true, ctx_.maskName ? "a mask transition (base name begins with \"MASK\"): rendered with a mask"
                                          : "not a mask transition");
}

// A text that fills its field was most likely cut mid-word by the module.
void Checker::checkTextLengths(const EFFDESC& d) {
    std::string full;
    auto field = [&](const char* name, const char* text, size_t width) {
        // One byte is the NUL, so a 40-byte field is full at 39 characters; 38 do not warn. A
        // field with no NUL counts as full too.
        if (strnlen(text, width) >= width - 1)
            full = JoinFaults(full, Fmt("%s fills its %u bytes: was it cut mid-word?", name, (unsigned)width));
    };
    field("the title", d.szTitle, sizeof d.szTitle);
    field("the description", d.szDescription, sizeof d.szDescription);
    field("the group", d.szGroupName, sizeof d.szGroupName);
    // The point always passes: a full field is only a hint, shown as a warning.
    point("text lengths", true, full.empty() ? "title, description and group fit their fields" : full, !full.empty());
}

// The optional parameter description: answered as the manager asks for it
// (size, then the block into a buffer of that size), and well formed.
void Checker::checkParams() {
    const void* entry = module_.entry(TXE_ENTRY_PARAMS);
    if (!entry) {
        point("parameters", true, "no description (no export named " + EntryName(TXE_ENTRY_PARAMS) +
                                      "): editors show its fields as plain numbers");
        return;
    }
    // A null buffer and size 0 make the first call a question for the size; the second call passes
    // the real block.
    DWORD args[2] = {0, 0};
    EntryCall ask;
    {
        FaultWatch fw(module_.handle(), "parameters");
        ask = CallEntry(entry, 2, args);
    }
    std::string f = JoinFaults(CallingFault(ask, 2), FpFault(ask));
    // The cast keeps the comparison signed. Without it a negative answer would turn into a huge
    // unsigned number and get past the lower bound. The upper bound limits the memory taken below.
    if (ask.result < (int)sizeof(TXEPARAMS) || ask.result > 256 * 1024) {
        point("parameters", false, JoinFaults(Fmt("asked for its size, the entry answered %d (32 bytes to 256 KB "
                                                  "expected)", ask.result), f));
        return;
    }
    constexpr size_t kGuard = 64;
    const size_t size = (size_t)ask.result;
    std::vector<BYTE> block(kGuard + size + kGuard, 0xA7);
    // The entry gets the address just past the front guard and only the size it asked for, so a
    // longer write changes the rear guard.
    args[0] = (DWORD)(ULONG_PTR)(block.data() + kGuard);
    args[1] = (DWORD)size;
    EntryCall fill;
    {
        FaultWatch fw(module_.handle(), "parameters");
        fill = CallEntry(entry, 2, args);
    }
    f = JoinFaults(f, JoinFaults(CallingFault(fill, 2), FpFault(fill)));
    // Both calls must give the same size, as the first answer decided how large the buffer is.
    if (fill.result != ask.result)
        f = JoinFaults(f, Fmt("it answered %d bytes, then %d when filling", ask.result, fill.result));
    for (size_t i = 0; i < kGuard; ++i)
        if (block[i] != 0xA7 || block[kGuard + size + i] != 0xA7) {
            f = JoinFaults(f, Fmt("it wrote outside the %u-byte block it asked for", (unsigned)size));
            break;
        }
    char why[256] = "";
    // The content is examined only when both calls were free of faults, so the first problem is
    // not buried under errors that follow from it. On refusal, why carries the reason into the
    // point.
    if (f.empty() && vxCheckEffectParams(block.data() + kGuard, (unsigned long)size, why, sizeof why) != VXPARAMS_OK)
        f = std::string("the manager refuses it: ") + why;
    if (!f.empty()) {
        point("parameters", false, f);
        return;
    }
    // The header is read for its counts only after the block was accepted.
    const TXEPARAMS* h = reinterpret_cast<const TXEPARAMS*>(block.data() + kGuard);
    point("parameters", true, Fmt("%u parameter%s, %u preset%s; well formed, defaults in range, every preset valid",
                                  h->nParams, h->nParams == 1 ? "" : "s", h->nPresets, h->nPresets == 1 ? "" : "s"));
}

// The order matters: the render entry is looked up before checkInfo, which reports it, and the
// record, mask rule and options are in ctx_ before the render points read them.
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
    // Call 3's record is the one kept, as it is the table slot that registration would store.
    ctx_.desc = info.call3.record;
    // The manager stores file names upper-case and tests the stored name.
    std::string base = EffectModule::BaseName(path_);
    CharUpperBuffA(&base[0], (DWORD)base.size());
    // A base name shorter than four characters compares unequal, so "MAS" is no mask transition
    // while "mask1" is, after the upper-casing.
    ctx_.maskName = base.compare(0, 4, "MASK") == 0;
    checkTexts(ctx_.desc);
    checkBitmap();
    checkOptions();
    checkMaskRule();
    checkTextLengths(ctx_.desc);
    checkParams();
    // Rendering needs the entry; its absence was already counted as a failure under "entries".
    if (!ctx_.render) return summary_;
    // Passes no warn argument, so render and speed points either pass or fail.
    auto report = [this](const std::string& name, bool pass, const std::string& detail) { point(name, pass, detail); };
    CheckRenderPoints(ctx_, report);
    CheckSpeedPoint(ctx_, report);
    return summary_;
}

}  // namespace

// The name is padded to 14 characters to line up the details, in the same layout as the fault
// handler's line. A failed point shows FAIL even if its warn is set.
std::string CheckLine(const CheckPoint& p) {
    return Fmt("  %s  %-14s %s", !p.pass ? "FAIL" : p.warn ? "warn" : "pass", p.name.c_str(), p.detail.c_str());
}

// The Checker is a temporary: the summary is copied out, then its destruction unloads the module.
CheckSummary CheckModule(const std::string& path, const std::function<void(const CheckPoint&)>& report) {
    return Checker(path, report).run();
}

}  // namespace txhost
