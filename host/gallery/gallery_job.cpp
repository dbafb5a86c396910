/*
 * Draws installed transitions between the two default preview pictures, as a contact sheet, an
 * HTML page or both. RunGallery checks the outputs, starts the catalog and the imaging component,
 * then collects one row for each name asked for or, without names, for each effect in the gallery
 * tree. A transition that does not render is noted in a list and the work goes on; the list is
 * reported after the outputs are written. An unknown name or an output that cannot be written ends
 * the run at once.
 */
#include "gallery_job.h"
#include <stdio.h>
#include <string.h>
#include <iterator>
#include <vector>
#include "session/folder_manager.h"
#include "common/paths.h"
#include "common/presets.h"
#include "session/catalog.h"
#include "imaging/images.h"
#include "common/notes.h"
#include "common/wide_files.h"
#include "common/report.h"
#include "common/text.h"
#include "gallery_page.h"
#include "render/contact_sheet.h"
#include "zfctxeff.h"

namespace txhost {

namespace {

// A render of five frames puts the default key track's 0.25, 0.5 and 0.75
// on frames 2, 3 and 4.
constexpr DWORD kFrames = 5;
// Paired by index with kCaptions and tied to kFrames: change one and the other two have to follow.
constexpr DWORD kShownFrames[] = {2, 3, 4};
constexpr const char* kCaptions[] = {"0.25", "0.50", "0.75"};

// Prints the failure and hands back PrintFailure's result, so a caller can return it directly as
// the exit code.
int fail(const std::string& what, const std::string& detail = "") {
    ErrorView e;
    e.what = what;
    e.detail = detail;
    return PrintFailure(e);
}

}  // namespace

// Renders on an instance made for this call and deleted at its end. Pictures are appended to
// `out`, which is not cleared first. The first failing frame stops the loop but its picture is
// still appended, so after false `out` may be shorter than `which`.
bool RenderProgressFrames(CzTxEffect& fx, int effectNo, const Picture& a, const Picture& b, DWORD frames,
                          const std::vector<DWORD>& which, std::vector<Picture>& out, const std::string& preset) {
    GETEFF instance{};
    instance.nEffectNo = effectNo;
    // Nothing has been set up yet, so this exit has nothing to undo.
    if (!fx.vxClipAdd(&instance)) return false;
    // Has to come before vxApplyBegin, so that the render starts from the preset's values.
    if (!preset.empty()) vxApplyPreset(&instance, preset.c_str());
    bool ok = true;
    int handle = CzTxEffect::vxApplyBegin(&instance, frames);
    if (!handle) ok = false;
    for (size_t i = 0; ok && i < which.size(); ++i) {
        Picture picture;
        // The result takes its size from `a` alone; RunGallery reads both pictures at the same
        // width and height.
        picture.resize(a.header.biWidth, a.header.biHeight);
        unsigned long result = 0;
        // The manager's interface takes plain pointers even for the two sources, hence the casts.
        ok = CzTxEffect::vxApply(handle, &picture.header, picture.bits.data(), const_cast<BITMAPINFOHEADER*>(&a.header),
                                 const_cast<BYTE*>(a.bits.data()), const_cast<BITMAPINFOHEADER*>(&b.header),
                                 const_cast<BYTE*>(b.bits.data()), frames, which[i], 0, 0, &result) != 0;
        out.push_back(std::move(picture));
    }
    // Undone in reverse order: the render is closed while its instance still exists. The instance
    // is deleted even when vxApplyBegin gave no handle.
    if (handle) CzTxEffect::vxApplyEnd(handle);
    fx.vxClipDelete(&instance);
    return ok;
}

namespace {

// The three pictures of one effect; false when a frame does not render.
bool renderRow(CzTxEffect& fx, int effectNo, const Picture& a, const Picture& b, SheetRow& row,
               const std::string& preset = "") {
    std::vector<Picture> pictures;
    const bool ok = RenderProgressFrames(fx, effectNo, a, b, kFrames,
                                         std::vector<DWORD>(std::begin(kShownFrames), std::end(kShownFrames)), pictures,
                                         preset);
    // Runs over the pictures that came back, which can be fewer than three after a failure; each
    // keeps the caption of its own position.
    for (size_t i = 0; i < pictures.size(); ++i) row.cells.push_back({std::move(pictures[i]), kCaptions[i]});
    return ok;
}

// 0 when the list is empty, else the failure's exit code, with the names joined by commas.
int reportFailed(const std::vector<std::string>& failed) {
    if (failed.empty()) return 0;
    std::string names;
    for (const std::string& n : failed) names += (names.empty() ? "" : ", ") + n;
    return fail("some transitions did not render", "Their rows stay empty: " + names + ".");
}

// The rows of the effects or presets named; false (after saying which) when
// a name fits none or several, with the exit code in `exitCode`.
bool namedRows(CzTxEffect& fx, const std::vector<std::string>& names, const Picture& a, const Picture& b,
               std::vector<SheetRow>& rows, std::vector<std::string>& failed, int& exitCode) {
    // Names are handled in the order given, and the first that does not match ends the run, even
    // if rows before it are already rendered.
    for (const std::string& name : names) {
        std::string preset;
        const NameMatch match = MatchEffectOrPreset(fx, name, preset);
        if (match.kind != NameMatch::Found) {
            // NameError also sets exitCode, which RunGallery returns as it is. The text goes
            // straight to stderr here, so the caller prints nothing more.
            ErrorView e = NameError(InstalledEffects(fx), name, match, exitCode);
            fputs(ErrorText(e).c_str(), stderr);
            return false;
        }
        SheetRow row;
        char title[40] = "";
        fx.vxGetPreviewTitle(match.effectNo, title);
        // For a preset the first line is the preset and the second its effect's title; for a plain
        // effect the title comes first and the second line is empty. The third is the name as the
        // user typed it.
        row.label = {preset.empty() ? FieldText(title, sizeof title) : preset, preset.empty() ? "" : FieldText(title, sizeof title),
                     name};
        // A failed render is noted but its row is still added, so the sheet has a row for every
        // name.
        if (!renderRow(fx, match.effectNo, a, b, row, preset)) failed.push_back(name);
        rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace

int RunGallery(const GalleryOptions& o) {
    std::string error;
    // Both outputs are checked before the catalog starts, so a bad path is reported without
    // waiting for any rendering.
    if (!o.sheet.empty() && !CheckOutputFile(o.sheet, error)) return fail("the gallery was not started", error);
    if (!o.html.empty() && !CheckOutputFolder(o.html, error)) return fail("the gallery was not started", error);
    // -n: the page is one output; a folder that holds one already is kept.
    if (!o.html.empty() && NoOverwrite() && FileAttributes(o.html + "\\index.html") != INVALID_FILE_ATTRIBUTES)
        return fail("the gallery was not started",
                    ShownPath(o.html + "\\index.html") + " exists and -n (--no-overwrite) keeps it; name another folder");
    FolderManager manager;
    if (!manager.started()) return fail("the catalog could not be started");
    // A reference into `manager`, valid only as long as that object lives.
    CzTxEffect& fx = manager.fx;

    Imaging imaging;
    if (!imaging.ready()) return fail("the imaging component could not be started");
    BITMAPINFOHEADER* dibA = nullptr;
    BITMAPINFOHEADER* dibB = nullptr;
    fx.vxGetDefaultDIB(0, &dibA);
    fx.vxGetDefaultDIB(1, &dibB);
    Picture a, b;
    if (!imaging.fromDIB(dibA, o.width, o.height, a, error) || !imaging.fromDIB(dibB, o.width, o.height, b, error))
        return fail("the default preview pictures could not be read", error);

    std::vector<SheetRow> rows;
    std::vector<std::string> failed;
    // A fallback that namedRows overwrites through NameError before it returns false.
    int nameCode = 1;
    if (!o.names.empty() && !namedRows(fx, o.names, a, b, rows, failed, nameCode)) return nameCode;
    // Stays null when names were given, which skips both the loop and the release below.
    DSEFFFOLDER* tree = nullptr;
    if (o.names.empty() && !fx.vxCreateFolderInfo(&tree)) return fail("the gallery folder tree could not be built");
    for (WORD f = 0; tree && f < tree->wFolders; ++f) {
        const FOLDERINFO& fi = tree->pFolders[f];
        for (WORD i = 0; i < fi.wItems; ++i) {
            const FOLDERITEM& item = fi.pItems[i];
            if (item.wEffectNo == 0xFFFF) continue;   // a module that has gone
            SheetRow row;
            char title[40] = "";
            fx.vxGetPreviewTitle(item.wEffectNo, title);
            row.label = {FieldText(title, sizeof title), FieldText(fi.szName, sizeof fi.szName),
                         FieldText(item.szFileName, sizeof item.szFileName)};
            // Rendered only for a sheet. With just a page wanted, the row serves for the count and
            // the empty check, as WriteGalleryPage gets the effects and pictures itself.
            if (!o.sheet.empty() && !renderRow(fx, item.wEffectNo, a, b, row)) failed.push_back(row.label[2]);
            rows.push_back(std::move(row));
        }
    }
    // The labels were copied out of the tree by FieldText, so it can go before the rows are used.
    // The loop has no early return that would skip this.
    if (tree) fx.vxDeleteFolderInfo(tree);
    if (rows.empty()) return fail("no transition is installed", "The effect folder holds no effect module.");

    if (!o.html.empty()) {
        std::vector<std::string> pageFailed;
        size_t presets = 0;
        if (!WriteGalleryPage(fx, o.html, a, b, imaging, pageFailed, presets, error))
            return fail("the gallery page could not be written", error);
        Note("%u transitions on the page %s, with %u presets\n", (unsigned)rows.size(),
                ShownPath(o.html + "\\index.html").c_str(), (unsigned)presets);
        // Without a sheet, what did not render on the page is what to report.
        if (o.sheet.empty()) failed = pageFailed;
    }
    // The page was the only output, so the run ends here with its failures.
    if (o.sheet.empty()) return reportFailed(failed);

    SheetLayout layout;
    layout.heading = std::to_string(rows.size()) + " transitions at progress 0.25, 0.5 and 0.75";
    layout.labelWidth = 150;
    Picture sheet;
    // writePng runs only if the sheet was composed; `error` comes from whichever of the two
    // failed.
    if (!ComposeSheet(rows, layout, sheet, error) || !imaging.writePng(o.sheet, sheet, error))
        return fail("the gallery sheet could not be written", error);
    Note("%u transitions drawn into %s\n", (unsigned)rows.size(), ShownPath(o.sheet).c_str());
    // The sheet is already saved at this point: transitions that failed change the exit code, not
    // whether the file is written.
    return reportFailed(failed);
}

}  // namespace txhost
