/*
 * Draws a contact sheet of transitions at three points of progress and writes it as one PNG.
 * GalleryCommand turns the arguments into GalleryOptions; RunGallery starts the catalog, scales
 * the two preview pictures and collects one SheetRow per effect, from the names given or else from
 * the folder tree. Both routes go through renderRow, which makes a temporary instance, renders its
 * frames and deletes it again. An effect that fails to render is remembered by name while the
 * others go on, and is reported after the sheet is written.
 */
#include "host_gallery.h"
#include <stdio.h>
#include <string.h>
#include <vector>
#include "folder_manager.h"
#include "presets.h"
#include "host_catalog.h"
#include "host_images.h"
#include "host_report.h"
#include "render/contact_sheet.h"
#include "zfctxeff.h"

namespace txhost {

namespace {

// A render of five frames puts the default key track's 0.25, 0.5 and 0.75
// on frames 2, 3 and 4.
constexpr DWORD kFrames = 5;
// Matched by index with kCaptions, and renderRow counts to 3 over both. Frame 2 of 5 stands at (2
// - 1) / (5 - 1) = 0.25, so a change to kFrames or to either list needs the others changed with
// it.
constexpr DWORD kShownFrames[] = {2, 3, 4};
constexpr const char* kCaptions[] = {"0.25", "0.50", "0.75"};

// Hands back PrintFailure's result, so a caller reports the failure and picks its exit code in one
// return statement.
int fail(const std::string& what, const std::string& detail = "") {
    ErrorView e;
    e.what = what;
    e.detail = detail;
    return PrintFailure(e);
}

// strnlen stops at n, so a fixed array filled to its last byte without a terminator is not read
// past its end.
std::string field(const char* s, size_t n) { return std::string(s, strnlen(s, n)); }

// The three pictures of one effect; false when a frame does not render.
bool renderRow(CzTxEffect& fx, int effectNo, Picture& a, Picture& b, SheetRow& row, const std::string& preset = "") {
    GETEFF instance{};
    instance.nEffectNo = effectNo;
    // Nothing has been added yet when this fails, so there is no instance to delete on this way
    // out.
    if (!fx.vxClipAdd(&instance)) return false;
    // The preset has to be in the instance before vxApplyBegin starts the render from it.
    if (!preset.empty()) vxApplyPreset(&instance, preset.c_str());
    bool ok = true;
    int handle = CzTxEffect::vxApplyBegin(&instance, kFrames);
    if (!handle) ok = false;
    for (size_t i = 0; ok && i < 3; ++i) {
        SheetCell cell;
        cell.picture.resize(a.header.biWidth, a.header.biHeight);
        unsigned long result = 0;
        ok = CzTxEffect::vxApply(handle, &cell.picture.header, cell.picture.bits.data(), &a.header, a.bits.data(),
                                 &b.header, b.bits.data(), kFrames, kShownFrames[i], 0, 0, &result) != 0;
        cell.caption = kCaptions[i];
        row.cells.push_back(std::move(cell));
    }
    // The render is ended before its instance is deleted, also when a frame failed; a handle of 0
    // means that no render was begun.
    if (handle) CzTxEffect::vxApplyEnd(handle);
    fx.vxClipDelete(&instance);
    return ok;
}

// The rows of the effects or presets named; false (after saying which) when
// a name is neither.
bool namedRows(CzTxEffect& fx, const std::vector<std::string>& names, Picture& a, Picture& b,
               std::vector<SheetRow>& rows, std::vector<std::string>& failed) {
    for (const std::string& name : names) {
        int effectNo = -1;
        std::string preset;
        if (!ResolveEffectOrPreset(fx, name, effectNo, preset)) {
            fprintf(stderr, "txhost gallery: \"%s\" names no effect and no preset (txhost presets lists them)\n",
                    name.c_str());
            return false;
        }
        SheetRow row;
        char title[40] = "";
        fx.vxGetPreviewTitle(effectNo, title);
        // A preset shows its own name above its effect's title. A plain effect leaves the second
        // line empty, so the name as typed stays on the third line in both cases.
        row.label = {preset.empty() ? field(title, sizeof title) : preset, preset.empty() ? "" : field(title, sizeof title),
                     name};
        if (!renderRow(fx, effectNo, a, b, row, preset)) failed.push_back(name);
        rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace

int RunGallery(const GalleryOptions& o) {
    FolderManager manager;
    if (!manager.started()) return fail("the catalog could not be started");
    CzTxEffect& fx = manager.fx;

    Imaging imaging;
    if (!imaging.ready()) return fail("the imaging component could not be started");
    BITMAPINFOHEADER* dibA = nullptr;
    BITMAPINFOHEADER* dibB = nullptr;
    fx.vxGetDefaultDIB(0, &dibA);
    fx.vxGetDefaultDIB(1, &dibB);
    Picture a, b;
    std::string error;
    // Both pictures are scaled to the same size, which renderRow relies on: it takes the size of
    // its target from the first one alone.
    if (!imaging.fromDIB(dibA, o.width, o.height, a, error) || !imaging.fromDIB(dibB, o.width, o.height, b, error))
        return fail("the default preview pictures could not be read", error);

    std::vector<SheetRow> rows;
    std::vector<std::string> failed;
    if (!o.names.empty() && !namedRows(fx, o.names, a, b, rows, failed)) return 2;
    // Stays null when names were given, which skips both the walk over the tree and its deletion
    // below.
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
            row.label = {field(title, sizeof title), field(fi.szName, sizeof fi.szName),
                         field(item.szFileName, sizeof item.szFileName)};
            // The third label line is the module's file name, used here to name the effect in the
            // closing message.
            if (!renderRow(fx, item.wEffectNo, a, b, row)) failed.push_back(row.label[2]);
            rows.push_back(std::move(row));
        }
    }
    if (tree) fx.vxDeleteFolderInfo(tree);
    if (rows.empty()) return fail("no transition is installed", "The effect folder holds no effect module.");

    SheetLayout layout;
    layout.heading = std::to_string(rows.size()) + " transitions at progress 0.25, 0.5 and 0.75";
    layout.labelWidth = 150;
    Picture sheet;
    if (!ComposeSheet(rows, layout, sheet, error) || !imaging.writePng(o.sheet, sheet, error))
        return fail("the gallery sheet could not be written", error);
    fprintf(stderr, "%u transitions drawn into %s\n", (unsigned)rows.size(), o.sheet.c_str());
    // By now the sheet is on disk; failed rows only change the exit code and add the list of
    // names.
    if (failed.empty()) return 0;
    std::string names;
    for (const std::string& n : failed) names += (names.empty() ? "" : ", ") + n;
    return fail("some transitions did not render", "Their rows stay empty: " + names + ".");
}

int GalleryCommand(int argc, char** argv) {
    GalleryOptions o;
    std::string error;
    for (int i = 0; i < argc && error.empty(); ++i) {
        const std::string w = argv[i];
        // An option that stands last without its value falls through to the final branch, which
        // calls it incomplete.
        if ((w == "--sheet" || w == "--size") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (w == "--sheet") o.sheet = v;
            long x = 0, y = 0;
            char tail = 0;
            // The extra %c catches trailing text: "160x120" converts 2 fields, "160x120p" converts
            // 3 and "160" only 1, so just the first passes.
            if (w == "--size" && (sscanf(v.c_str(), "%ldx%ld%c", &x, &y, &tail) != 2 || x < 16 || y < 16 ||
                                  x > 1920 || y > 1080))
                error = "--size takes WxH from 16x16 to 1920x1080";
            if (w == "--size") o.width = x, o.height = y;
        } else if (!w.empty() && w[0] != '-') {
            o.names.push_back(w);
        } else {
            error = "unknown or incomplete argument " + w;
        }
    }
    if (error.empty() && o.sheet.empty()) error = "gallery needs --sheet FILE.png";
    if (!error.empty()) {
        fprintf(stderr, "txhost gallery: %s\nusage: txhost gallery --sheet FILE.png [--size WxH] [EFFECT|PRESET ...]\n", error.c_str());
        return 2;
    }
    return RunGallery(o);
}

}  // namespace txhost
