#include "render_job.h"
#include "common/wide_files.h"
#include <stdio.h>
#include "render_parts.h"
#include "common/exit_codes.h"
#include "common/interrupt.h"
#include "common/mask_pack.h"
#include "common/notes.h"
#include "common/paths.h"
#include "common/presets.h"
#include "common/report.h"
#include "common/text.h"
#include "render/frame_folder.h"
#include "render/frame_outputs.h"
#include "render/progress_bar.h"
#include "render/key_list.h"
#include "session/catalog.h"
#include "session/folder_manager.h"
#include "svcImage.h"
#include "svcCommon.h"
#include "zfctxmodule.h"

namespace txhost {

namespace {

// Renders every frame of the begun transition into the outputs.
int renderFrames(int handle, const RenderOptions& o, const std::vector<TRACKKEY>& keys, DWORD trackFrames,
                 Sources& sources, Imaging& imaging) {
    const OutputPlan plan = PlanOf(o, &sources);
    std::string error;
    if (!plan.pngFolder.empty() && !PrepareFrameFolder(plan.pngFolder, o.frames, error))
        return FailImage("the frames folder could not be prepared", error);
    FrameOutputs outputs(imaging, plan);
    // The manifest lists the frames put in place, however the render ends.
    auto listFrames = [&] {
        std::string ignored;
        if (!plan.pngFolder.empty()) WriteFrameManifest(plan.pngFolder, outputs.pngWritten(), o.frames, ignored);
    };
    if (!outputs.open(o.width, o.height, error)) return FailImage("the output could not be opened", error);
    Picture target;
    target.resize(o.width, o.height);
    ProgressBar bar(o.effect, o.frames);
    const InterruptPoint polled;
    auto interrupted = [&](DWORD n) {
        bar.finish();
        // The GIF, Y4M file and sheet are left unwritten by their
        // writers; the PNG files put in place so far are whole.
        outputs.abandon();
        listFrames();
        const std::string what = Fmt("the render stopped after %lu of %lu frames%s; nothing else was written",
                                     (unsigned long)(n - 1), (unsigned long)o.frames,
                                     plan.pngFolder.empty() ? "" : " (their PNG files are whole)");
        return InterruptedExit(what.c_str());
    };
    for (DWORD n = 1; n <= o.frames; ++n) {
        if (Interrupted()) return interrupted(n);
        const Picture* a = sources.a ? sources.a->frame(n, o.width, o.height, o.fit, error) : &sources.stillA;
        const Picture* b = a && sources.b ? sources.b->frame(n, o.width, o.height, o.fit, error) : &sources.stillB;
        if (!a || !b) {
            // An interrupt reaches the program feeding a pipe too: its
            // stream ending then is the interrupt, not a fault of the stream.
            if (Interrupted()) return interrupted(n);
            bar.finish();
            outputs.abandon();
            listFrames();
            return FailImage("frame " + std::to_string(n) + " has no source frame", error);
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
                e.what = "the mask file " + ShownPath(o.mask) + " could not be read";
            outputs.abandon();
            listFrames();
            return PrintFailure(e);
        }
        if (!outputs.add(n, KeyTrackValue(keys, n - 1, o.frames, trackFrames), target, error)) {
            bar.finish();
            outputs.abandon();
            listFrames();
            return FailImage("frame " + std::to_string(n) + " could not be written", error);
        }
        bar.update(n);
    }
    bar.finish();
    const bool finished = outputs.finish(error);
    listFrames();
    if (!finished) return FailImage("the output could not be finished", error);
    Note("%lu frame%s of %ldx%ld written to %s\n", static_cast<unsigned long>(o.frames),
            o.frames == 1 ? "" : "s",
            static_cast<long>(o.width), static_cast<long>(o.height), outputs.written(ShownPath).c_str());
    return 0;
}

}  // namespace

int RunRender(const RenderOptions& options) {
    RenderOptions o = options;
    // What can be known before the catalog starts is checked first: a
    // render that cannot end well stops before its first frame.
    std::string error;
    if (!CheckOutputs(o, error)) return FailImage("the render was not started", error);
    if (o.width && !CheckMemory(o, error)) return FailImage("the render was not started", error);

    FolderManager manager;
    if (!manager.started()) {
        ErrorView e;
        e.what = "the catalog could not be started";
        return PrintFailure(e);
    }
    CzTxEffect& fx = manager.fx;

    GETEFF instance{};
    std::string preset;
    ErrorView nameError;
    int nameCode = 1;
    const NameMatch match = MatchEffectOrPreset(fx, o.effect, preset, &nameError, &nameCode);
    if (match.kind != NameMatch::Found) {
        fputs(ErrorText(nameError).c_str(), stderr);
        return nameCode;
    }
    o.effect = match.fileName;
    instance.nEffectNo = match.effectNo;
    if (!fx.vxClipAdd(&instance)) {
        ErrorView e;
        e.what = "no instance of " + o.effect + " could be made";
        return PrintFailure(e);
    }
    if (!preset.empty()) vxApplyPreset(&instance, preset.c_str());
    WarnAboutMask(o, instance);
    instance.nTilesX = o.tilesX;
    instance.nTilesY = o.tilesY;
    if (o.reverse) fx.vxSetDirection(&instance, 1);
    if (!ApplySettings(o, instance)) {
        fx.vxClipDelete(&instance);
        return FailImage("the key track could not be set", "");
    }
    std::string setError;
    if (!ApplyNamedSettings(o.sets, instance, setError)) {
        fx.vxClipDelete(&instance);
        fprintf(stderr, "txhost render: %s\n", setError.c_str());
        return 2;
    }
    DWORD trackFrames = 0;
    const std::vector<TRACKKEY> keys = TrackKeys(instance, trackFrames);
    void* ownData = instance.pData;
    std::string maskPath;
    DWORD ownBytes = instance.cbData;
    // A mask file that cannot be read fails every frame with no error of
    // the manager's own (the mask look-up gives the default mask and 0):
    // say so before rendering.
    // A name of the installed pack (--mask CLOUDS) where no such file is.
    if (!o.mask.empty() && FileAttributes(o.mask) == INVALID_FILE_ATTRIBUTES) {
        const std::string packed = FindPackMask(InstallFolder() + "MASKS\\", o.mask);
        if (!packed.empty()) o.mask = packed;
    }
    if (!o.mask.empty() && FileAttributes(o.mask) == INVALID_FILE_ATTRIBUTES) {
        fx.vxClipDelete(&instance);
        return FailImage("the mask file " + ShownPath(o.mask) + " cannot be found",
                         "Nor is a mask of that name in the installed pack: txhost masks lists it.");
    }
    if (!o.mask.empty()) {
        o.mask = FullPath(o.mask);
        // The manager opens the mask by an ANSI path.
        maskPath = AnsiPath(o.mask);
        instance.nMaskSource = 15;
        instance.pData = &maskPath[0];
        instance.cbData = static_cast<DWORD>(maskPath.size() + 1);
    }

    int code = 1;
    Imaging imaging;
    Sources sources;
    if (!imaging.ready()) {
        code = FailImage("the imaging component could not be started", "");
    } else if (!LoadSources(fx, imaging, o, sources, error)) {
        code = FailImage("the sources could not be read", error);
    } else if (o.frames != options.frames && !CheckOutputs(o, error)) {
        // A moving source set the frame count: the frame files -n keeps
        // are those of that count.
        code = FailImage("the render was not started", error);
    } else if (!CheckMemory(o, error)) {
        code = FailImage("the render was not started", error);
    } else {
        ResetModuleErrorInfo();
        int handle = CzTxEffect::vxApplyBegin(&instance, o.frames);
        if (!handle) {
            ErrorView e;
            e.what = "the render could not begin";
            code = PrintFailure(e);
        } else {
            code = renderFrames(handle, o, keys, trackFrames, sources, imaging);
            CzTxEffect::vxApplyEnd(handle);
            if (code == 0 && o.json) fputs(RenderJson(o, match.effectNo, preset, instance).c_str(), stdout);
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
