// txhost render's outputs before and after the frames: the plan of what is
// written where, the checks made before any work (folders, files, -n,
// memory), the frames folder's manifest and the JSON summary.
#include <stdio.h>
#include "common/wide_files.h"
#include <string.h>
#include "render_parts.h"
#include "common/notes.h"
#include "common/paths.h"
#include "common/report.h"
#include "common/text.h"
#include "render/frame_folder.h"

namespace txhost {

int FailImage(const std::string& what, const std::string& detail) {
    ErrorView e;
    e.what = what;
    e.detail = detail;
    fputs(ErrorText(e).c_str(), stderr);
    return 1;
}

OutputPlan PlanOf(const RenderOptions& o, const Sources* sources) {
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
bool CheckOutputs(const RenderOptions& o, std::string& error) {
    const OutputPlan plan = PlanOf(o);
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

bool CheckMemory(const RenderOptions& o, std::string& error) {
    const unsigned long long need = RenderMemoryBytes(o);
    if (need <= kMemoryBudget) return true;
    error = Fmt("frames of %ldx%ld need about %llu MB at once; a 32-bit process can count on about %llu MB "
                "for them: ask for a smaller --size",
                (long)o.width, (long)o.height, need >> 20, kMemoryBudget >> 20);
    return false;
}

// The frames folder holds the frames of the latest render only: the files
// an earlier render listed in its manifest are removed first (no other file
// is touched), and this render's are listed before its first frame.
bool PrepareFrameFolder(const std::string& folder, DWORD frames, std::string& error) {
    if (!MakeFolder(folder) && GetLastError() != ERROR_ALREADY_EXISTS) {
        error = "the folder " + ShownPath(folder) + " could not be made: " + SystemErrorWords(GetLastError());
        return false;
    }
    const unsigned removed = RemoveListedFrames(folder);
    if (removed)
        Note("txhost: removed %u frame files of an earlier render from %s\n", removed, ShownPath(folder).c_str());
    return WriteFrameManifest(folder, 0, frames, error);
}

std::string RenderJson(const RenderOptions& o, int effectNo, const std::string& preset, const GETEFF& instance) {
    std::string out = "{\n  \"effect\": " + JsonString(o.effect) + ", \"effectNo\": " + std::to_string(effectNo) +
                      ",\n  \"width\": " + std::to_string(o.width) + ", \"height\": " + std::to_string(o.height) +
                      ", \"frames\": " + std::to_string(o.frames) + ",\n  \"tiles\": " +
                      JsonString(std::to_string(o.tilesX) + "x" + std::to_string(o.tilesY)) +
                      ", \"reversed\": " + (o.reverse ? "true" : "false") + ", \"fit\": " +
                      // The word --fit takes; the default pictures are
                      // patterns, always stretched to fill the frame.
                      JsonString(o.sourceA.empty() ? "stretch" : FitWord(o.fit)) + ",\n  \"preset\": " +
                      (preset.empty() ? std::string("null") : JsonString(preset)) + ",\n  \"parameters\": {" +
                      "\"param0\": " + std::to_string(instance.dwParam0) + ", \"param1\": " +
                      std::to_string(instance.dwParam1) + ", \"param2\": " + std::to_string(instance.dwParam2) +
                      ", \"f1\": " + ShortFloat(instance.fParam1) + ", \"f2\": " + ShortFloat(instance.fParam2) +
                      "},\n  \"set\": [";
    for (size_t i = 0; i < o.sets.size(); ++i) out += (i ? ", " : "") + JsonString(o.sets[i]);
    out += "],\n  \"outputs\": [";
    const OutputPlan plan = PlanOf(o);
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

}  // namespace txhost
