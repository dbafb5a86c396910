#include "render_job.h"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "common/effect_names.h"
#include "common/folder_manager.h"
#include "common/catalog.h"
#include "common/images.h"
#include "common/notes.h"
#include "common/paths.h"
#include "common/report.h"
#include "common/text.h"
#include "common/params_view.h"
#include "common/presets.h"
#include "render/frame_folder.h"
#include "render/frame_outputs.h"
#include "common/interrupt.h"
#include "common/exit_codes.h"
#include "render/image_source.h"
#include "svcImage.h"
#include "render/key_list.h"
#include "render/progress_bar.h"
#include "svcCommon.h"
#include "zfctxmodule.h"

namespace txhost {

namespace {

int failImage(const std::string& what, const std::string& detail) {
    ErrorView e;
    e.what = what;
    e.detail = detail;
    fputs(ErrorText(e).c_str(), stderr);
    return 1;
}

// A source file at its own size, fitted to the render size (the first
// source sets that size when --size is not given).  A change of shape is
// said on stderr, with the other ways.
bool readSource(Imaging& imaging, const std::string& path, RenderOptions& o, Picture& out, std::string& error) {
    Picture own;
    if (!ReadSourceImage(imaging, path, 0, 0, own, error)) return false;
    if (o.width == 0) {
        o.width = own.header.biWidth;
        o.height = own.header.biHeight;
    }
    if (!SameShape(own.header.biWidth, own.header.biHeight, o.width, o.height))
        Note("txhost: %s (%ldx%ld) is %s to the %ldx%ld frames (--fit %s for the other ways)\n",
                path.c_str(), (long)own.header.biWidth, (long)own.header.biHeight, FitName(o.fit), (long)o.width,
                (long)o.height, o.fit == Fit::Letterbox ? "crop or stretch" : o.fit == Fit::Crop ? "letterbox or stretch"
                                                                                                 : "letterbox or crop");
    return FitPicture(imaging, own, o.width, o.height, o.fit, out, error);
}

// The two sources at the render size: image files, or the default pictures
// (patterns drawn for any shape: scaled to fill the frame).
bool loadSources(CzTxEffect& fx, Imaging& imaging, RenderOptions& o, Picture& a, Picture& b,
                 std::string& error) {
    if (!o.sourceA.empty())
        return readSource(imaging, o.sourceA, o, a, error) && readSource(imaging, o.sourceB, o, b, error);
    if (o.width == 0) {
        o.width = 720;
        o.height = 576;
    }
    BITMAPINFOHEADER* dibA = nullptr;
    BITMAPINFOHEADER* dibB = nullptr;
    fx.vxGetDefaultDIB(0, &dibA);
    fx.vxGetDefaultDIB(1, &dibB);
    return imaging.fromDIB(dibA, o.width, o.height, a, error) &&
           imaging.fromDIB(dibB, o.width, o.height, b, error);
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

OutputPlan planOf(const RenderOptions& o) {
    OutputPlan plan;
    const bool other = !o.sheet.empty() || !o.gif.empty() || !o.y4m.empty();
    // Absolute: the frames are written on threads of their own, and loading
    // a module switches the process's current folder for a moment.
    if (!other || o.outGiven) plan.pngFolder = FullPath(o.outFolder);
    plan.gif = o.gif;
    plan.y4m = o.y4m;
    plan.y4mTvRange = o.tvRange;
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
    if (!plan.pngFolder.empty() && NoOverwrite()) {
        const std::string there = FirstExistingFrame(plan.pngFolder, o.frames);
        if (!there.empty()) {
            error = ShownPath(there) + " exists and -n (--no-overwrite) keeps it; name another --out folder";
            return false;
        }
    }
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

// The frames folder holds the frames of the latest render only: the files
// an earlier render listed in its manifest are removed first (no other file
// is touched), and this render's are listed before its first frame.
bool prepareFrameFolder(const std::string& folder, DWORD frames, std::string& error) {
    if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        error = "the folder " + ShownPath(folder) + " could not be made: " + SystemErrorWords(GetLastError());
        return false;
    }
    const unsigned removed = RemoveListedFrames(folder);
    if (removed)
        Note("txhost: removed %u frame files of an earlier render from %s\n", removed, ShownPath(folder).c_str());
    return WriteFrameManifest(folder, frames, error);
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
int renderFrames(int handle, const RenderOptions& o, const std::vector<TRACKKEY>& keys, Picture& a, Picture& b,
                 Imaging& imaging) {
    const OutputPlan plan = planOf(o);
    std::string error;
    if (!plan.pngFolder.empty() && !prepareFrameFolder(plan.pngFolder, o.frames, error))
        return failImage("the frames folder could not be prepared", error);
    FrameOutputs outputs(imaging, plan);
    if (!outputs.open(o.width, o.height, error)) return failImage("the output could not be opened", error);
    Picture target;
    target.resize(o.width, o.height);
    ProgressBar bar(o.effect, o.frames);
    const InterruptPoint polled;
    for (DWORD n = 1; n <= o.frames; ++n) {
        if (Interrupted()) {
            bar.finish();
            // The GIF, Y4M file and sheet are left unwritten by their
            // writers; the PNG files put in place so far are whole.
            const std::string what = Fmt("the render stopped after %lu of %lu frames%s; nothing else was written",
                                         (unsigned long)(n - 1), (unsigned long)o.frames,
                                         plan.pngFolder.empty() ? "" : " (their PNG files are whole)");
            return InterruptedExit(what.c_str());
        }
        unsigned long result = 0;
        ResetModuleErrorInfo();
        if (!CzTxEffect::vxApply(handle, &target.header, target.bits.data(), &a.header,
                                 a.bits.data(), &b.header, b.bits.data(), o.frames, n, 0, 0,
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
    Note("%lu frame%s of %ldx%ld written to %s\n", static_cast<unsigned long>(o.frames),
            o.frames == 1 ? "" : "s",
            static_cast<long>(o.width), static_cast<long>(o.height), outputs.written(ShownPath).c_str());
    return 0;
}

}  // namespace

unsigned long long RenderMemoryBytes(const RenderOptions& o) {
    const unsigned long long frame = ((unsigned long long)o.width * 3 + 3) / 4 * 4 * (unsigned long long)o.height;
    // The two sources and the target, the manager's own copy of a frame
    // (tiles, masks), and the passing copies of reading a source or writing
    // a frame (the decoded file, its DIB, the top-down rows, the encoder's).
    unsigned long long frames = 3 + 1 + 3;
    if (!o.sheet.empty()) frames += 2;   // each sheet picture scaled from a copy of the frame
    if (!o.gif.empty()) frames += 1;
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
    Picture a, b;
    if (!imaging.ready()) {
        code = failImage("the imaging component could not be started", "");
    } else if (!loadSources(fx, imaging, o, a, b, error)) {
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
            code = renderFrames(handle, o, keys, a, b, imaging);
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
