/*
 * Renders one transition from the command line into PNG files, a sheet, a GIF or a Y4M stream.
 * RenderCommand parses the words into RenderOptions, and RunRender makes an instance of the
 * effect, lays the settings on it in a fixed order, loads the two sources and begins the render.
 * renderFrames then passes each frame from the manager to FrameOutputs. The options are a working
 * copy that is completed on the way, as the render size may be known only once the first source is
 * read. Once the instance exists, every way out deletes it.
 */
#include "host_render.h"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include "folder_manager.h"
#include "host_catalog.h"
#include "host_images.h"
#include "host_report.h"
#include "params_view.h"
#include "presets.h"
#include "render/frame_outputs.h"
#include "render/image_source.h"
#include "render/key_list.h"
#include "render/progress_bar.h"
#include "svcCommon.h"

namespace txhost {

namespace {

// "WxH" with both parts positive.
bool parsePair(const std::string& text, LONG* a, LONG* b) {
    char* end = nullptr;
    long x = strtol(text.c_str(), &end, 10);
    // If end has not moved there were no digits. For "720x576" it stops on the x, and the second
    // number must then run to the end of the text, so "720x" and "720x576p" are both refused.
    if (end == text.c_str() || (*end != 'x' && *end != 'X')) return false;
    const char* second = end + 1;
    long y = strtol(second, &end, 10);
    // The results are stored only after both numbers pass, so a refused text leaves the caller's
    // values unchanged.
    if (end == second || *end || x <= 0 || y <= 0) return false;
    *a = x;
    *b = y;
    return true;
}

// A 32-bit unsigned value, decimal or 0x hex.
bool parseUnsigned(const std::string& text, DWORD& out) {
    // strtoull would read an empty text as 0 and would wrap a negative number to a large positive
    // one, so both are turned away first.
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    // Base 0 takes the base from the prefix: "16" and "0x10" both give 16. The wider type lets
    // 4294967296 be seen as too large before the cast.
    unsigned long long v = strtoull(text.c_str(), &end, 0);
    if (*end || v > 0xFFFFFFFFull) return false;
    out = (DWORD)v;
    return true;
}

// The number must fill the whole text. strtof also accepts "inf" and "nan", which isfinite
// refuses; out is overwritten even when the answer is false.
bool parseFloat(const std::string& text, float& out) {
    char* end = nullptr;
    out = strtof(text.c_str(), &end);
    return end != text.c_str() && !*end && isfinite(out);
}

// Always returns 1, the exit code for a failed render, so callers can return or store the call
// itself.
int failImage(const std::string& what, const std::string& detail) {
    ErrorView e;
    e.what = what;
    e.detail = detail;
    fputs(ErrorText(e).c_str(), stderr);
    return 1;
}

// The two sources at the render size: image files, or the default pictures.
bool loadSources(CzTxEffect& fx, Imaging& imaging, RenderOptions& o, Picture& a, Picture& b,
                 std::string& error) {
    if (!o.sourceA.empty()) {
        // Without --size the width and height passed here are 0, which leaves the size to the
        // image.
        if (!ReadSourceImage(imaging, o.sourceA, o.width, o.height, a, error)) return false;
        // The size A came out with is written back to the options, so that B, the target frame and
        // the outputs all use it.
        o.width = a.header.biWidth;
        o.height = a.header.biHeight;
        return ReadSourceImage(imaging, o.sourceB, o.width, o.height, b, error);
    }
    // Testing the width alone is enough, because --size sets both parts to positive values or is
    // refused.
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
    // An option not given leaves the value the instance already has, be it the effect's default or
    // the preset's.
    if (o.param0) instance.dwParam0 = *o.param0;
    if (o.param1) instance.dwParam1 = *o.param1;
    if (o.param2) instance.dwParam2 = *o.param2;
    if (o.f1) instance.fParam1 = *o.f1;
    if (o.f2) instance.fParam2 = *o.f2;
    // An instance without a key track takes no keys, and this still counts as success.
    if (o.keys.empty() || !instance.pKeyTrack) return true;
    KEYTRACK& track = *instance.pKeyTrack;
    // The block may move and get a new handle, while a failed call leaves the old one valid. The
    // track therefore gets the new handle only after the check.
    HGLOBAL keys = GlobalReAlloc(track.hKeys, o.keys.size() * sizeof(TRACKKEY), GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!keys) return false;
    track.hKeys = keys;
    auto* p = static_cast<TRACKKEY*>(GlobalLock(keys));
    if (!p) return false;
    for (size_t i = 0; i < o.keys.size(); ++i) p[i] = o.keys[i];
    GlobalUnlock(keys);
    track.nKeys = (DWORD)o.keys.size();
    // Key frames count from 0, so a last key on frame 24 makes a track of 25 frames.
    track.nFrames = o.keys.back().nFrame + 1;
    return true;
}

// --set NAME=VALUE in order, after the --param options (applySettings runs
// first for those, so the named values win).
bool applyNamedSettings(const std::vector<std::string>& sets, GETEFF& instance, std::string& error) {
    if (sets.empty()) return true;
    // The description is read once for the whole list. The first bad setting stops the loop with
    // the earlier ones already applied, so the caller drops the instance on failure.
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
    // The keys are copied out because the pointer is good only while the block is locked. A
    // missing track or a failed lock gives an empty list.
    const auto* p = static_cast<const TRACKKEY*>(GlobalLock(t.hKeys));
    if (p) keys.assign(p, p + t.nKeys);
    if (p) GlobalUnlock(t.hKeys);
    return keys;
}

// PNG files are the fallback output: --gif alone leaves pngFolder empty, --gif with --out writes
// both, and no output option at all writes to the default folder. The heading uses the size in the
// options, so loadSources must have run before this.
OutputPlan planOf(const RenderOptions& o) {
    OutputPlan plan;
    const bool other = !o.sheet.empty() || !o.gif.empty() || !o.y4m.empty();
    if (!other || o.outGiven) plan.pngFolder = o.outFolder;
    plan.gif = o.gif;
    plan.y4m = o.y4m;
    plan.sheet = o.sheet;
    plan.frames = o.frames;
    plan.sheetHeading = o.effect + "  " + std::to_string(o.width) + " x " + std::to_string(o.height) + ", " +
                        std::to_string(o.frames) + " frames" + (o.reverse ? ", reversed" : "");
    return plan;
}

// Renders every frame of the begun transition into the outputs.
int renderFrames(int handle, const RenderOptions& o, const std::vector<TRACKKEY>& keys, Picture& a, Picture& b,
                 Imaging& imaging) {
    FrameOutputs outputs(imaging, planOf(o));
    std::string error;
    if (!outputs.open(o.width, o.height, error)) return failImage("the output could not be opened", error);
    Picture target;
    target.resize(o.width, o.height);
    ProgressBar bar(o.effect, o.frames);
    for (DWORD n = 1; n <= o.frames; ++n) {
        unsigned long result = 0;
        // Cleared before each frame, so that error information left by an earlier call is not
        // taken for this frame's.
        ResetModuleErrorInfo();
        if (!CzTxEffect::vxApply(handle, &target.header, target.bits.data(), &a.header,
                                 a.bits.data(), &b.header, b.bits.data(), o.frames, n, 0, 0,
                                 &result)) {
            // The bar and the message both go to stderr, so the bar is ended first on every
            // failing path.
            bar.finish();
            ErrorView e;
            e.what = "frame " + std::to_string(n) + " could not be rendered";
            return PrintFailure(e);
        }
        // vxApply counts frames from 1 and the key track from 0, hence n - 1 for the progress
        // value that goes with the picture.
        if (!outputs.add(n, KeyTrackValue(keys, n - 1, o.frames), target, error)) {
            bar.finish();
            return failImage("frame " + std::to_string(n) + " could not be written", error);
        }
        bar.update(n);
    }
    bar.finish();
    // Reached only when every frame was added; a failure here still makes the whole run fail.
    if (!outputs.finish(error)) return failImage("the output could not be finished", error);
    fprintf(stderr, "%lu frames of %ldx%ld written to %s\n", static_cast<unsigned long>(o.frames),
            static_cast<long>(o.width), static_cast<long>(o.height), outputs.written().c_str());
    return 0;
}

}  // namespace

// Walks the words once, sorting them into switches, options with a value and plain names, and
// stops at the first error. Rules that span several options are checked after the loop, so the
// order of the options does not matter to them.
bool ParseRenderOptions(const std::vector<std::string>& words, RenderOptions& o,
                        std::string& error) {
    std::vector<std::string> files;
    bool framesGiven = false, keysGiven = false, atGiven = false;
    static const char* const kValued[] = {"--size", "--tiles", "--frames", "--mask", "--out", "--sheet", "--gif",
                                          "--y4m", "--param0", "--param1", "--param2", "--f1", "--f2", "--keys", "--at",
                                          "--set"};
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        bool valued = false;
        for (const char* name : kValued) valued = valued || w == name;
        if (w == "--reverse") {
            o.reverse = true;
        } else if (valued) {
            if (i + 1 >= words.size()) {
                error = w + " needs a value";
                return false;
            }
            const std::string& v = words[++i];
            DWORD u = 0;
            float f = 0;
            if (w == "--size" && !parsePair(v, &o.width, &o.height)) error = "--size takes WxH, e.g. 720x576";
            // Looked at only when the pair itself was readable, so the message about the form is
            // not replaced by the one about the limit.
            if (w == "--size" && error.empty() && (o.width > 16384 || o.height > 16384))
                error = "--size takes at most 16384 pixels each way";
            if (w == "--tiles" && !parsePair(v, &o.tilesX, &o.tilesY)) error = "--tiles takes CxR, e.g. 4x3";
            if (w == "--frames") {
                char* end = nullptr;
                unsigned long n = strtoul(v.c_str(), &end, 10);
                // An end that has not moved means no digits, and a character left over means
                // trailing text, so "25f" is refused like "0".
                if (end == v.c_str() || *end || n == 0 || n > 100000) error = "--frames takes 1 to 100000";
                o.frames = static_cast<DWORD>(n);
                framesGiven = true;
            }
            if (w == "--mask") o.mask = v;
            if (w == "--out") o.outFolder = v, o.outGiven = true;
            if (w == "--sheet") o.sheet = v;
            if (w == "--gif") o.gif = v;
            if (w == "--y4m") o.y4m = v;
            // The prefix is enough here, since --param0, --param1 and --param2 are the only words
            // in kValued that begin with it.
            if (w.compare(0, 7, "--param") == 0) {
                if (!parseUnsigned(v, u)) error = w + " takes a number from 0 to 4294967295 (or 0x hex)";
                (w == "--param0" ? o.param0 : w == "--param1" ? o.param1 : o.param2) = u;
            }
            if (w == "--f1" || w == "--f2") {
                if (!parseFloat(v, f)) error = w + " takes a finite number, e.g. 0.5";
                (w == "--f1" ? o.f1 : o.f2) = f;
            }
            // The return value is not used: a bad list shows in error, which is tested at the end
            // of this branch.
            if (w == "--keys") ParseKeyList(v, o.keys, error), keysGiven = true;
            // Fills the same key list as --keys, which is why the two cannot be given together.
            if (w == "--at" && !ParseProgressList(v, o.keys, error))
                error = "--at takes progress values, at least two, e.g. 0,0.25,0.5,0.75,1";
            if (w == "--at") atGiven = true;
            if (w == "--set") o.sets.push_back(v);
            if (!error.empty()) return false;
        } else if (w.size() > 2 && w.compare(0, 2, "--") == 0) {
            error = "unknown option " + w;
            return false;
        } else {
            files.push_back(w);
        }
    }
    // One name is the effect alone, three are the effect with both sources; two would leave a
    // source without its partner.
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
    // The render follows the keys unless --frames was given: a last key on frame 24 gives 25
    // frames. With --frames the number stands and the keys keep their own frame numbers.
    if (!o.keys.empty() && !framesGiven) o.frames = o.keys.back().nFrame + 1;
    return true;
}

// Works on a copy of the options, because the size is filled in from the source and the mask path
// is made absolute. Returns 2 for a setting that does not fit the effect.
int RunRender(const RenderOptions& options) {
    RenderOptions o = options;
    FolderManager manager;
    if (!manager.started()) {
        ErrorView e;
        e.what = "the catalog could not be started";
        return PrintFailure(e);
    }
    CzTxEffect& fx = manager.fx;

    GETEFF instance{};
    std::string preset;
    int effectNo = -1;
    if (!ResolveEffectOrPreset(fx, o.effect, effectNo, preset)) {
        ErrorView e;
        e.what = "no effect's module file name begins with \"" + o.effect + "\", and no preset has that name";
        e.detail = "txhost catalog lists the effects, txhost presets the presets.";
        return PrintFailure(e);
    }
    instance.nEffectNo = effectNo;
    if (!fx.vxClipAdd(&instance)) {
        ErrorView e;
        e.what = "no instance of " + o.effect + " could be made";
        return PrintFailure(e);
    }
    // The preset comes first, so the tiles, direction, parameters and keys from the command line
    // override what it sets.
    if (!preset.empty()) vxApplyPreset(&instance, preset.c_str());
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
    // Taken after all settings and before vxApplyBegin, so the progress values given to the
    // outputs come from the track as it was set.
    const std::vector<TRACKKEY> keys = trackKeys(instance);
    // The instance's own data pointer and size are kept here, as a mask file takes their place
    // during the render.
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
        char full[MAX_PATH];
        DWORD n = GetFullPathNameA(o.mask.c_str(), sizeof full, full, nullptr);
        // If the full path cannot be had or does not fit, the path stays as it was typed.
        if (n > 0 && n < sizeof full) o.mask = full;
        instance.nMaskSource = 15;
        // Points into the string's own buffer, so o.mask must not change or go away until the
        // pointer is put back below. The size counts the terminator too.
        instance.pData = &o.mask[0];
        instance.cbData = static_cast<DWORD>(o.mask.size() + 1);
    }

    int code = 1;
    Imaging imaging;
    Picture a, b;
    std::string error;
    if (!imaging.ready()) {
        code = failImage("the imaging component could not be started", "");
    } else if (!loadSources(fx, imaging, o, a, b, error)) {
        code = failImage("the sources could not be read", error);
    } else {
        ResetModuleErrorInfo();
        int handle = CzTxEffect::vxApplyBegin(&instance, o.frames);
        if (!handle) {
            ErrorView e;
            e.what = "the render could not begin";
            code = PrintFailure(e);
        } else {
            code = renderFrames(handle, o, keys, a, b, imaging);
            // A begun render is ended whether or not its frames succeeded, and before the instance
            // is deleted.
            CzTxEffect::vxApplyEnd(handle);
        }
    }
    // The mask path is this program's, not the instance's to free.
    if (!o.mask.empty()) {
        instance.pData = ownData;
        instance.cbData = ownBytes;
        instance.nMaskSource = (instance.dwFlags & 0x04) ? -16 : 0;
    }
    fx.vxClipDelete(&instance);
    return code;
}

// Expects only the words after "render". A bad command line ends here with the usage text, before
// the catalog is started.
int RenderCommand(int argc, char** argv) {
    std::vector<std::string> words(argv, argv + argc);
    RenderOptions o;
    std::string error;
    if (!ParseRenderOptions(words, o, error)) {
        fprintf(stderr, "txhost render: %s\n"
                        "usage: txhost render EFFECT [A B] [--size WxH] [--frames N] [--tiles CxR]\n"
                        "                     [--reverse] [--mask FILE] [--out FOLDER]\n"
                        "                     [--sheet FILE.png] [--gif FILE.gif] [--y4m FILE|-]\n"
                        "                     [--param0 N] [--param1 N] [--param2 N] [--f1 X] [--f2 X]\n"
                        "                     [--set NAME=VALUE ...]   (txhost info EFFECT names them)\n"
                        "                     [--keys \"0:0,12:1,24:0\" | --at 0,0.25,0.5,0.75,1]\n",
                error.c_str());
        return 2;
    }
    return RunRender(o);
}

}  // namespace txhost
