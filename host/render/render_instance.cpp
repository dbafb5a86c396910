// txhost render's instance set-up: the sources at the render size, the
// command line's parameters and key track on the instance, and the mask
// said before the render.
#include <stdio.h>
#include "render_parts.h"
#include "common/notes.h"
#include "common/params_view.h"

namespace txhost {

namespace {

// A source's change of shape is said on stderr, with the other ways.
void sayFit(const FrameSource& source, const RenderOptions& o) {
    const LONG w = source.width(), h = source.height();
    if (!SameShape(w, h, o.width, o.height))
        Note("txhost: %s (%ldx%ld) is %s to the %ldx%ld frames (--fit %s for the other ways)\n",
             source.name().c_str(), (long)w, (long)h, FitName(o.fit), (long)o.width, (long)o.height,
             o.fit == Fit::Letterbox ? "crop or stretch" : o.fit == Fit::Crop ? "letterbox or stretch"
                                                                              : "letterbox or crop");
}

}  // namespace

// The two sources, still or moving: image files, streams or sequences (the
// first sets the size when --size is not given; a moving one the frame
// count when nothing else does), or the default pictures (patterns drawn
// for any shape: scaled to fill the frame).
bool LoadSources(CzTxEffect& fx, Imaging& imaging, RenderOptions& o, Sources& s, std::string& error) {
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
bool ApplySettings(const RenderOptions& o, GETEFF& instance) {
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

// --set NAME=VALUE in order, after the --param options (ApplySettings runs
// first for those, so the named values win).
bool ApplyNamedSettings(const std::vector<std::string>& sets, GETEFF& instance, std::string& error) {
    if (sets.empty()) return true;
    const ParamsInfo info = ReadEffectParams(instance.nEffectNo);
    for (const std::string& s : sets)
        if (!ApplySetting(info, s, instance, error)) return false;
    return true;
}

// The instance's key track as it is before the render rescales it, and
// the positions it spans.
std::vector<TRACKKEY> TrackKeys(const GETEFF& instance, DWORD& trackFrames) {
    std::vector<TRACKKEY> keys;
    trackFrames = 0;
    if (!instance.pKeyTrack) return keys;
    trackFrames = instance.pKeyTrack->nFrames;
    const KEYTRACK& t = *instance.pKeyTrack;
    const auto* p = static_cast<const TRACKKEY*>(GlobalLock(t.hKeys));
    if (p) keys.assign(p, p + t.nKeys);
    if (p) GlobalUnlock(t.hKeys);
    return keys;
}

// A mask that would be ignored, and a mask transition left on the default
// mask, are said before the render: both give frames that look wrong.
void WarnAboutMask(const RenderOptions& o, const GETEFF& instance) {
    const bool maskEffect = (instance.dwEffectFlags & TXE_EF_MASK) != 0;
    if (!o.mask.empty() && !maskEffect)
        fprintf(stderr, "txhost: warning: %s is not a mask transition: --mask %s is ignored\n", o.effect.c_str(),
                o.mask.c_str());
    if (o.mask.empty() && maskEffect)
        fprintf(stderr, "txhost: warning: %s is a mask transition and runs on the default mask; --mask FILE "
                        "gives it another (txhost masks lists the installed pack)\n",
                o.effect.c_str());
}

}  // namespace txhost
