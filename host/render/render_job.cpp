#include "render_job.h"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "commands/command_line.h"
#include "common/effect_names.h"
#include "common/folder_manager.h"
#include "common/catalog.h"
#include "common/images.h"
#include "common/paths.h"
#include "common/report.h"
#include "common/text.h"
#include "common/params_view.h"
#include "common/presets.h"
#include "render/frame_outputs.h"
#include "render/frame_source.h"
#include "render/image_source.h"
#include "svcImage.h"
#include "render/key_list.h"
#include "render/progress_bar.h"
#include "svcCommon.h"
#include "zfctxmodule.h"

namespace txhost {

namespace {

// "WxH" with both parts positive.
bool parsePair(const std::string& text, LONG* a, LONG* b) {
    char* end = nullptr;
    long x = strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || (*end != 'x' && *end != 'X')) return false;
    const char* second = end + 1;
    long y = strtol(second, &end, 10);
    if (end == second || *end || x <= 0 || y <= 0) return false;
    *a = x;
    *b = y;
    return true;
}

// A 32-bit unsigned value, decimal or 0x hex.
bool parseUnsigned(const std::string& text, DWORD& out) {
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    unsigned long long v = strtoull(text.c_str(), &end, 0);
    if (*end || v > 0xFFFFFFFFull) return false;
    out = (DWORD)v;
    return true;
}

bool parseFloat(const std::string& text, float& out) {
    char* end = nullptr;
    out = strtof(text.c_str(), &end);
    return end != text.c_str() && !*end && isfinite(out);
}

// The two sources of a render: opened files, or the default pictures.
struct Sources {
    std::unique_ptr<FrameSource> a, b;
    Picture stillA, stillB;
};

int failImage(const std::string& what, const std::string& detail) {
    ErrorView e;
    e.what = what;
    e.detail = detail;
    fputs(ErrorText(e).c_str(), stderr);
    return 1;
}

// A source's change of shape is said on stderr, with the other ways.
void sayFit(const FrameSource& source, const RenderOptions& o) {
    const LONG w = source.width(), h = source.height();
    if (!SameShape(w, h, o.width, o.height))
        fprintf(stderr, "txhost: %s (%ldx%ld) is %s to the %ldx%ld frames (--fit %s for the other ways)\n",
                source.name().c_str(), (long)w, (long)h, FitName(o.fit), (long)o.width, (long)o.height,
                o.fit == Fit::Letterbox ? "crop or stretch" : o.fit == Fit::Crop ? "letterbox or stretch"
                                                                                 : "letterbox or crop");
}

// The two sources, still or moving: image files, streams or sequences (the
// first sets the size when --size is not given; a moving one the frame
// count when nothing else does), or the default pictures (patterns drawn
// for any shape: scaled to fill the frame).
bool loadSources(CzTxEffect& fx, Imaging& imaging, RenderOptions& o, Sources& s, std::string& error) {
    if (!o.sourceA.empty()) {
        if (!OpenFrameSource(imaging, o.sourceA, s.a, error) || !OpenFrameSource(imaging, o.sourceB, s.b, error))
            return false;
        if (o.width == 0) {
            o.width = s.a->width();
            o.height = s.a->height();
        }
        sayFit(*s.a, o);
        sayFit(*s.b, o);
        long long shortest = -1;
        bool unknown = false;
        for (const FrameSource* f : {s.a.get(), s.b.get()}) {
            if (!f->moving()) continue;
            if (f->frames() < 0) unknown = true;
            else if (shortest < 0 || f->frames() < shortest) shortest = f->frames();
        }
        if (!o.framesSet && (unknown || shortest >= 0)) {
            if (shortest <= 0 || shortest > 100000) {
                error = shortest == 0 ? "a moving source has no frames"
                                      : unknown ? "a stream read from a pipe has no length known before its end: "
                                                  "give --frames N (or --keys, --at)"
                                                : "a moving source has more than 100000 frames: give --frames";
                return false;
            }
            o.frames = (DWORD)shortest;
        }
        return true;
    }
    if (o.width == 0) {
        o.width = 720;
        o.height = 576;
    }
    BITMAPINFOHEADER* dibA = nullptr;
    BITMAPINFOHEADER* dibB = nullptr;
    fx.vxGetDefaultDIB(0, &dibA);
    fx.vxGetDefaultDIB(1, &dibB);
    return imaging.fromDIB(dibA, o.width, o.height, s.stillA, error) &&
           imaging.fromDIB(dibB, o.width, o.height, s.stillB, error);
}

// The instance's parameters and key track as the command line sets them.
bool applySettings(const RenderOptions& o, GETEFF& instance) {
    if (o.param0) instance.dwParam0 = *o.param0;
    if (o.param1) instance.dwParam1 = *o.param1;
    if (o.param2) instance.dwParam2 = *o.param2;
    if (o.f1) instance.fParam1 = *o.f1;
    if (o.f2) instance.fParam2 = *o.f2;
    if (o.keys.empty() || !instance.pKeyTrack) return true;
    KEYTRACK& track = *instance.pKeyTrack;
    HGLOBAL keys = GlobalReAlloc(track.hKeys, o.keys.size() * sizeof(TRACKKEY), GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!keys) return false;
    track.hKeys = keys;
    auto* p = static_cast<TRACKKEY*>(GlobalLock(keys));
    if (!p) return false;
    for (size_t i = 0; i < o.keys.size(); ++i) p[i] = o.keys[i];
    GlobalUnlock(keys);
    track.nKeys = (DWORD)o.keys.size();
    track.nFrames = o.keys.back().nFrame + 1;
    return true;
}

// --set NAME=VALUE in order, after the --param options (applySettings runs
// first for those, so the named values win).
bool applyNamedSettings(const std::vector<std::string>& sets, GETEFF& instance, std::string& error) {
    if (sets.empty()) return true;
    const ParamsInfo info = ReadEffectParams(instance.nEffectNo);
    for (const std::string& s : sets)
        if (!ApplySetting(info, s, instance, error)) return false;
    return true;
}

// The instance's key track as it is before the render rescales it.
std::vector<TRACKKEY> trackKeys(const GETEFF& instance) {
    std::vector<TRACKKEY> keys;
    if (!instance.pKeyTrack) return keys;
    const KEYTRACK& t = *instance.pKeyTrack;
    const auto* p = static_cast<const TRACKKEY*>(GlobalLock(t.hKeys));
    if (p) keys.assign(p, p + t.nKeys);
    if (p) GlobalUnlock(t.hKeys);
    return keys;
}

OutputPlan planOf(const RenderOptions& o, const Sources* sources = nullptr) {
    OutputPlan plan;
    // The first moving source's rate and pixel aspect, and its 4:2:0
    // siting and matrix, so that a stream read and written keeps them.
    const Y4mFormat* moving = nullptr;
    if (sources)
        for (const FrameSource* f : {sources->a.get(), sources->b.get()})
            if (!moving && f && f->streamFormat()) moving = f->streamFormat();
    if (o.fpsNum) plan.y4mInfo.rateNum = o.fpsNum, plan.y4mInfo.rateDen = o.fpsDen;
    if (moving && moving->rateNum) plan.y4mInfo.rateNum = moving->rateNum, plan.y4mInfo.rateDen = moving->rateDen;
    if (moving && moving->aspectNum)
        plan.y4mInfo.aspectNum = moving->aspectNum, plan.y4mInfo.aspectDen = moving->aspectDen;
    if (moving && moving->layout == ChromaLayout::C420) plan.y4mInfo.chromaTag = moving->chromaTag;
    if (moving) plan.y4mInfo.bt709 = moving->bt709;
    const bool other = !o.sheet.empty() || !o.gif.empty() || !o.y4m.empty();
    // Absolute: the frames are written on threads of their own, and loading
    // a module switches the process's current folder for a moment.
    if (!other || o.outGiven) plan.pngFolder = FullPath(o.outFolder);
    plan.gif = o.gif;
    plan.y4m = o.y4m;
    // A TV-range stream read is written in TV range too.
    plan.y4mTvRange = o.tvRange || (moving && moving->tvRange);
    plan.sheet = o.sheet;
    plan.frames = o.frames;
    plan.sheetHeading = o.effect + "  " + std::to_string(o.width) + " x " + std::to_string(o.height) + ", " +
                        std::to_string(o.frames) + " frames" + (o.reverse ? ", reversed" : "");
    return plan;
}

// The outputs can be written, before any work: folders there, files free.
bool checkOutputs(const RenderOptions& o, std::string& error) {
    const OutputPlan plan = planOf(o);
    if (!plan.pngFolder.empty() && !CheckOutputFolder(plan.pngFolder, error)) return false;
    for (const std::string* file : {&plan.gif, &plan.sheet, &plan.y4m}) {
        if (file->empty() || *file == "-") continue;
        if (!CheckOutputFile(*file, error)) return false;
        // An output over one of the inputs would lose it; two outputs in
        // one file would leave only the last.
        for (const std::string* other : {&o.sourceA, &o.sourceB, &o.mask, &plan.gif, &plan.sheet, &plan.y4m})
            if (other != file && !other->empty() && _stricmp(FullPath(*other).c_str(), FullPath(*file).c_str()) == 0) {
                const bool input = other == &o.sourceA || other == &o.sourceB || other == &o.mask;
                error = ShownPath(*file) + (input ? " is an input of this render" : " is named for two outputs") +
                        "; name another output file";
                return false;
            }
    }
    return true;
}

bool checkMemory(const RenderOptions& o, std::string& error) {
    const unsigned long long need = RenderMemoryBytes(o);
    if (need <= kMemoryBudget) return true;
    error = Fmt("frames of %ldx%ld need about %llu MB at once; a 32-bit process can count on about %llu MB "
                "for them: ask for a smaller --size",
                (long)o.width, (long)o.height, need >> 20, kMemoryBudget >> 20);
    return false;
}

// A mask that would be ignored, and a mask transition left on the default
// mask, are said before the render: both give frames that look wrong.
void warnAboutMask(const RenderOptions& o, const GETEFF& instance) {
    const bool maskEffect = (instance.dwEffectFlags & TXE_EF_MASK) != 0;
    if (!o.mask.empty() && !maskEffect)
        fprintf(stderr, "txhost: warning: %s is not a mask transition: --mask %s is ignored\n", o.effect.c_str(),
                o.mask.c_str());
    if (o.mask.empty() && maskEffect)
        fprintf(stderr, "txhost: warning: %s is a mask transition and runs on the default mask; --mask FILE "
                        "gives it another (txhost masks lists the installed pack)\n",
                o.effect.c_str());
}

bool isFrameFileName(const char* name) {
    if (strlen(name) != 13 || _strnicmp(name, "frame", 5) != 0 || _stricmp(name + 9, ".png") != 0) return false;
    for (int i = 5; i < 9; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

// The frames folder holds the frames of the latest render only: frame
// files of an earlier one are removed first (no other file is touched).
void clearEarlierFrames(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\frame*.png").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    unsigned removed = 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && isFrameFileName(found.cFileName) &&
            DeleteFileA((folder + "\\" + found.cFileName).c_str()))
            ++removed;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    if (removed)
        fprintf(stderr, "txhost: removed %u frame files of an earlier render from %s\n", removed,
                ShownPath(folder).c_str());
}

std::string renderJson(const RenderOptions& o, int effectNo) {
    std::string out = "{\n  \"effect\": " + JsonString(o.effect) + ", \"effectNo\": " + std::to_string(effectNo) +
                      ",\n  \"width\": " + std::to_string(o.width) + ", \"height\": " + std::to_string(o.height) +
                      ", \"frames\": " + std::to_string(o.frames) + ",\n  \"tiles\": " +
                      JsonString(std::to_string(o.tilesX) + "x" + std::to_string(o.tilesY)) +
                      ", \"reversed\": " + (o.reverse ? "true" : "false") + ", \"fit\": " +
                      JsonString(o.sourceA.empty() ? "stretch" : FitName(o.fit)) + ",\n  \"outputs\": [";
    const OutputPlan plan = planOf(o);
    std::string list;
    auto add = [&](const char* kind, const std::string& path) {
        if (path.empty()) return;
        list += std::string(list.empty() ? "\n" : ",\n") + "    {\"kind\": \"" + kind + "\", \"path\": " +
                JsonString(path == "-" ? "-" : ShownPath(path)) + "}";
    };
    add("png", plan.pngFolder);
    add("gif", plan.gif);
    add("y4m", plan.y4m);
    add("sheet", plan.sheet);
    return out + list + "\n  ]\n}\n";
}

// Renders every frame of the begun transition into the outputs.
int renderFrames(int handle, const RenderOptions& o, const std::vector<TRACKKEY>& keys, Sources& sources,
                 Imaging& imaging) {
    const OutputPlan plan = planOf(o, &sources);
    if (!plan.pngFolder.empty()) clearEarlierFrames(plan.pngFolder);
    FrameOutputs outputs(imaging, plan);
    std::string error;
    if (!outputs.open(o.width, o.height, error)) return failImage("the output could not be opened", error);
    Picture target;
    target.resize(o.width, o.height);
    ProgressBar bar(o.effect, o.frames);
    for (DWORD n = 1; n <= o.frames; ++n) {
        const Picture* a = sources.a ? sources.a->frame(n, o.width, o.height, o.fit, error) : &sources.stillA;
        const Picture* b = a && sources.b ? sources.b->frame(n, o.width, o.height, o.fit, error) : &sources.stillB;
        if (!a || !b) {
            bar.finish();
            outputs.finish(error);
            return failImage("frame " + std::to_string(n) + " has no source frame", error);
        }
        // The manager reads the sources and writes only the target.
        Picture& pa = const_cast<Picture&>(*a);
        Picture& pb = const_cast<Picture&>(*b);
        unsigned long result = 0;
        ResetModuleErrorInfo();
        if (!CzTxEffect::vxApply(handle, &target.header, target.bits.data(), &pa.header,
                                 pa.bits.data(), &pb.header, pb.bits.data(), o.frames, n, 0, 0,
                                 &result)) {
            bar.finish();
            ErrorView e;
            e.what = "frame " + std::to_string(n) + " could not be rendered";
            // A mask file that does not decode leaves the image library's
            // record (the manager records none of its own there).
            TakeRecordedError(e);
            if (e.recorded && e.module == kSvcImageModule && !o.mask.empty())
                e.what = "the mask file " + o.mask + " could not be read";
            return PrintFailure(e);
        }
        if (!outputs.add(n, KeyTrackValue(keys, n - 1, o.frames), target, error)) {
            bar.finish();
            return failImage("frame " + std::to_string(n) + " could not be written", error);
        }
        bar.update(n);
    }
    bar.finish();
    if (!outputs.finish(error)) return failImage("the output could not be finished", error);
    fprintf(stderr, "%lu frame%s of %ldx%ld written to %s\n", static_cast<unsigned long>(o.frames),
            o.frames == 1 ? "" : "s",
            static_cast<long>(o.width), static_cast<long>(o.height), outputs.written(ShownPath).c_str());
    return 0;
}

}  // namespace

bool ParseRenderOptions(const std::vector<std::string>& words, RenderOptions& o,
                        std::string& error) {
    const CommandHelp& command = *FindCommand("render");
    std::vector<std::string> files;
    bool framesGiven = false, keysGiven = false, atGiven = false, oneValue = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const OptionHelp* option = FindOption(command, w);
        if (w == "--reverse") {
            o.reverse = true;
        } else if (w == "--json") {
            o.json = true;
        } else if (w == "--tv-range") {
            o.tvRange = true;
        } else if (option && option->value) {
            if (i + 1 >= words.size()) {
                error = w + " needs a value (" + option->value + ")";
                return false;
            }
            const std::string& v = words[++i];
            DWORD u = 0;
            float f = 0;
            if (w == "--size" && !parsePair(v, &o.width, &o.height)) error = "--size takes WxH, e.g. 720x576";
            if (w == "--size" && error.empty() && (o.width > 16384 || o.height > 16384))
                error = "--size takes at most 16384 pixels each way";
            if (w == "--tiles" && !parsePair(v, &o.tilesX, &o.tilesY)) error = "--tiles takes CxR, e.g. 4x3";
            if (w == "--frames") {
                char* end = nullptr;
                unsigned long n = strtoul(v.c_str(), &end, 10);
                if (end == v.c_str() || *end || n == 0 || n > 100000) error = "--frames takes 1 to 100000";
                o.frames = static_cast<DWORD>(n);
                framesGiven = true;
            }
            if (w == "--fit" && !ParseFit(v, o.fit)) error = "--fit takes letterbox, crop or stretch";
            if (w == "--fps" && !ParseRate(v, o.fpsNum, o.fpsDen))
                error = "--fps takes a rate: 25, 30000/1001 or 29.97 (up to 1000 frames a second)";
            if (w == "--mask") o.mask = v;
            if (w == "--out") o.outFolder = v, o.outGiven = true;
            if (w == "--sheet") o.sheet = v;
            if (w == "--gif") o.gif = v;
            if (w == "--y4m") o.y4m = v;
            if (w.compare(0, 7, "--param") == 0) {
                if (!parseUnsigned(v, u)) error = w + " takes a number from 0 to 4294967295 (or 0x hex)";
                (w == "--param0" ? o.param0 : w == "--param1" ? o.param1 : o.param2) = u;
            }
            if (w == "--f1" || w == "--f2") {
                if (!parseFloat(v, f)) error = w + " takes a finite number, e.g. 0.5";
                (w == "--f1" ? o.f1 : o.f2) = f;
            }
            if (w == "--keys") ParseKeyList(v, o.keys, error), keysGiven = true;
            if (w == "--at" && !ParseProgressList(v, o.keys, error))
                error = "--at takes progress values, e.g. 0.5 or 0,0.25,0.5,0.75,1";
            if (w == "--at") atGiven = true, oneValue = v.find(',') == std::string::npos;
            if (w == "--set") o.sets.push_back(v);
            if (!error.empty()) return false;
        } else if (w.size() > 1 && w[0] == '-') {
            error = UnknownOption(command, w);
            return false;
        } else {
            files.push_back(w);
        }
    }
    if (files.empty() || (files.size() != 1 && files.size() != 3)) {
        error = "render takes an effect and either no source or two";
        return false;
    }
    o.effect = files[0];
    if (files.size() == 3) {
        o.sourceA = files[1];
        o.sourceB = files[2];
    }
    // --at names each frame's progress itself: one frame per value.
    if (atGiven && (framesGiven || keysGiven)) {
        error = "--at gives one frame per value: it goes without --frames and --keys";
        return false;
    }
    if (o.sourceA == "-" && o.sourceB == "-") {
        error = "only one source can be standard input (-); give the other as a file or a named pipe";
        return false;
    }
    if (o.json && o.y4m == "-") {
        error = "--json and --y4m - both want stdout: write the stream to a file";
        return false;
    }
    if (!o.keys.empty() && !framesGiven) o.frames = oneValue ? 1 : o.keys.back().nFrame + 1;
    o.framesSet = framesGiven || !o.keys.empty();
    return true;
}

unsigned long long RenderMemoryBytes(const RenderOptions& o) {
    const unsigned long long frame = ((unsigned long long)o.width * 3 + 3) / 4 * 4 * (unsigned long long)o.height;
    // The two sources and the target, the manager's own copy of a frame
    // (tiles, masks), and the passing copies of reading a source or writing
    // a frame (the decoded file, its DIB, the top-down rows, the encoder's).
    unsigned long long frames = 3 + 1 + 3;
    if (!o.sheet.empty()) frames += 2;   // each sheet picture scaled from a copy of the frame
    if (!o.gif.empty()) frames += 1;
    // A stream source: its frame read ahead and the one in hand (planes
    // about half a frame each), the converted picture, the fitted one.
    for (const std::string* s : {&o.sourceA, &o.sourceB})
        if (!s->empty()) frames += 3;
    return frames * frame;
}

int RunRender(const RenderOptions& options) {
    RenderOptions o = options;
    // What can be known before the catalog starts is checked first: a
    // render that cannot end well stops before its first frame.
    std::string error;
    if (!checkOutputs(o, error)) return failImage("the render was not started", error);
    if (o.width && !checkMemory(o, error)) return failImage("the render was not started", error);

    FolderManager manager;
    if (!manager.started()) {
        ErrorView e;
        e.what = "the catalog could not be started";
        return PrintFailure(e);
    }
    CzTxEffect& fx = manager.fx;

    GETEFF instance{};
    std::string preset;
    const NameMatch match = MatchEffectOrPreset(fx, o.effect, preset);
    if (match.kind != NameMatch::Found) {
        int code = 1;
        ErrorView e = NameError(InstalledEffects(fx), o.effect, match, code);
        fputs(ErrorText(e).c_str(), stderr);
        return code;
    }
    o.effect = match.fileName;
    instance.nEffectNo = match.effectNo;
    if (!fx.vxClipAdd(&instance)) {
        ErrorView e;
        e.what = "no instance of " + o.effect + " could be made";
        return PrintFailure(e);
    }
    if (!preset.empty()) vxApplyPreset(&instance, preset.c_str());
    warnAboutMask(o, instance);
    instance.nTilesX = o.tilesX;
    instance.nTilesY = o.tilesY;
    if (o.reverse) fx.vxSetDirection(&instance, 1);
    if (!applySettings(o, instance)) {
        fx.vxClipDelete(&instance);
        return failImage("the key track could not be set", "");
    }
    std::string setError;
    if (!applyNamedSettings(o.sets, instance, setError)) {
        fx.vxClipDelete(&instance);
        fprintf(stderr, "txhost render: %s\n", setError.c_str());
        return 2;
    }
    const std::vector<TRACKKEY> keys = trackKeys(instance);
    void* ownData = instance.pData;
    DWORD ownBytes = instance.cbData;
    // A mask file that cannot be read fails every frame with no error of
    // the manager's own (the mask look-up gives the default mask and 0):
    // say so before rendering.
    if (!o.mask.empty() && GetFileAttributesA(o.mask.c_str()) == INVALID_FILE_ATTRIBUTES) {
        fx.vxClipDelete(&instance);
        return failImage("the mask file " + o.mask + " cannot be found", "");
    }
    if (!o.mask.empty()) {
        o.mask = FullPath(o.mask);
        instance.nMaskSource = 15;
        instance.pData = &o.mask[0];
        instance.cbData = static_cast<DWORD>(o.mask.size() + 1);
    }

    int code = 1;
    Imaging imaging;
    Sources sources;
    if (!imaging.ready()) {
        code = failImage("the imaging component could not be started", "");
    } else if (!loadSources(fx, imaging, o, sources, error)) {
        code = failImage("the sources could not be read", error);
    } else if (!checkMemory(o, error)) {
        code = failImage("the render was not started", error);
    } else {
        ResetModuleErrorInfo();
        int handle = CzTxEffect::vxApplyBegin(&instance, o.frames);
        if (!handle) {
            ErrorView e;
            e.what = "the render could not begin";
            code = PrintFailure(e);
        } else {
            code = renderFrames(handle, o, keys, sources, imaging);
            CzTxEffect::vxApplyEnd(handle);
            if (code == 0 && o.json) fputs(renderJson(o, match.effectNo).c_str(), stdout);
        }
    }
    // The mask path is this program's, not the instance's to free.
    if (!o.mask.empty()) {
        instance.pData = ownData;
        instance.cbData = ownBytes;
        instance.nMaskSource = (instance.dwFlags & TXE_IF_MASK) ? TXE_MASK_SOURCE_DEFAULT : TXE_MASK_SOURCE_UNSET;
    }
    fx.vxClipDelete(&instance);
    return code;
}

}  // namespace txhost
