/*
 * Turns the effect catalog into a folder holding one PNG strip per effect that renders, plus
 * index.html. WriteGalleryPage walks the catalog's folder tree, renders the frames of each effect,
 * joins them into a strip and collects one PageEntry per effect. GalleryPageHtml then builds the
 * whole page as one string from those entries, with style and script inline. The page is written
 * last, after every strip, so a strip that cannot be written leaves no new index.html.
 */
#include "gallery_page.h"
#include <string.h>
#include "host_gallery.h"
#include "host_text.h"

namespace txhost {

namespace {

// The length is bounded by the array size, so a fixed-size name that fills its array without a
// terminating null is read only up to its end.
std::string field(const char* s, size_t n) { return std::string(s, strnlen(s, n)); }

// ANSI text as HTML text (UTF-8, with the five special characters escaped).
std::string html(const std::string& ansi) {
    // Conversion comes first so that the loop can work byte by byte: in UTF-8 every byte of a
    // multi-byte character is 0x80 or above and cannot be mistaken for one of the five. Quotes are
    // escaped too because results also go into double-quoted attributes.
    const std::string utf8 = Utf8(ansi);
    std::string out;
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// The frames side by side, left to right, as one picture.
Picture strip(const std::vector<Picture>& frames, LONG width, LONG height) {
    Picture s;
    s.resize(width * (LONG)kPageSteps, height);
    // Pixels take 3 bytes, so frame i starts i * width * 3 bytes into each row; at width 120,
    // frame 2 starts at byte 720. Rows are found by each picture's own stride, since the strip's
    // rows are longer than a frame's. Each frame must be at least width x height; frames beyond
    // kPageSteps are ignored.
    for (size_t i = 0; i < frames.size() && i < kPageSteps; ++i)
        for (LONG y = 0; y < height; ++y)
            memcpy(&s.bits[(size_t)y * s.stride() + i * (size_t)width * 3], &frames[i].bits[(size_t)y * frames[i].stride()],
                   (size_t)width * 3);
    return s;
}

// What a new instance of the effect starts with.
std::vector<std::pair<std::string, std::string>> parameters(CzTxEffect& fx, int effectNo) {
    // The defaults are found by adding a zeroed instance that has only its effect number set and
    // reading back what the library filled in. If the add fails the list stays empty, and the page
    // then shows no table for that effect.
    std::vector<std::pair<std::string, std::string>> p;
    GETEFF instance{};
    instance.nEffectNo = effectNo;
    if (!fx.vxClipAdd(&instance)) return p;
    p.push_back({"param0", std::to_string(instance.dwParam0)});
    p.push_back({"param1", std::to_string(instance.dwParam1)});
    p.push_back({"param2", std::to_string(instance.dwParam2)});
    p.push_back({"f1", Fmt("%g", (double)instance.fParam1)});
    p.push_back({"f2", Fmt("%g", (double)instance.fParam2)});
    p.push_back({"flags", EffectFlagWords(instance.dwEffectFlags)});
    // Only the size of the option data is shown, and the row is left out when there is none.
    if (instance.cbData) p.push_back({"option data", std::to_string(instance.cbData) + " bytes"});
    // Undoes the vxClipAdd above; the values are already copied into strings by now.
    fx.vxClipDelete(&instance);
    return p;
}

bool writeText(const std::string& path, const std::string& text, std::string& error) {
    // CREATE_ALWAYS replaces a page left by an earlier run.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = path + " cannot be made: " + SystemErrorWords(GetLastError());
        return false;
    }
    DWORD put = 0;
    const bool ok = WriteFile(h, text.data(), (DWORD)text.size(), &put, nullptr) && put == text.size();
    // The error text is taken before CloseHandle, which could change the last error.
    if (!ok) error = path + " cannot be written: " + SystemErrorWords(GetLastError());
    CloseHandle(h);
    return ok;
}

// The view clips its content and is the origin for the absolutely placed image, so moving the
// strip left by whole frame widths shows one frame at a time. Without max-width:none the strip
// could be shrunk and the offsets would no longer match.
const char kStyle[] =
    "body{font:14px/1.4 sans-serif;margin:16px;background:#f4f4f4;color:#222}"
    "h1{font-size:20px;margin:0 0 4px}p.lead{margin:0 0 16px;color:#555}"
    "main{display:flex;flex-wrap:wrap;gap:12px}"
    ".fx{background:#fff;border:1px solid #ddd;border-radius:6px;padding:10px}"
    ".view{overflow:hidden;position:relative;background:#000}"
    ".view img{position:absolute;top:0;left:0;max-width:none}"
    ".bar{display:flex;align-items:center;gap:6px;margin:6px 0}"
    ".bar input{flex:1}.bar output{font-variant-numeric:tabular-nums;width:3em}"
    "h2{font-size:15px;margin:4px 0 0}.meta{color:#666;margin:0}.desc{margin:4px 0}"
    "table{border-collapse:collapse;font-size:12px}td{padding:0 8px 0 0;vertical-align:top}"
    "td:first-child{color:#666}";

// Each card plays its strip; moving its slider shows that progress and
// pauses the card (its button plays it again).
const char kScript[] =
    "(function(){\n"
    "var cards=[].slice.call(document.querySelectorAll('.fx'));\n"
    "function show(c,f){var n=+c.dataset.frames,w=+c.dataset.width;f=Math.max(0,Math.min(n-1,f));"
    "c.dataset.frame=f;var img=c.querySelector('img');if(img)img.style.left=(-f*w)+'px';"
    "var p=f/(n-1);c.querySelector('output').textContent=p.toFixed(2);return p;}\n"
    "cards.forEach(function(c){var s=c.querySelector('input'),b=c.querySelector('button');c.playing=true;"
    "s.addEventListener('input',function(){c.playing=false;b.textContent='play';"
    "show(c,Math.round(s.value*(+c.dataset.frames-1)));});"
    "b.addEventListener('click',function(){c.playing=!c.playing;b.textContent=c.playing?'pause':'play';});"
    "show(c,0);});\n"
    "setInterval(function(){cards.forEach(function(c){if(!c.playing)return;"
    "var n=+c.dataset.frames,f=(+c.dataset.frame+1)%n;c.querySelector('input').value=show(c,f);});},120);\n"
    "})();\n";

}  // namespace

std::string GalleryPageHtml(const std::vector<PageEntry>& entries, LONG width, LONG height) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<title>Transitions</title>\n<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
    out += "<h1>" + std::to_string(entries.size()) + " transitions</h1>\n"
           "<p class=\"lead\">Each runs on the default preview pictures; drag its slider to see any progress "
           "from 0 to 1.</p>\n<main>\n";
    // The script reads data-frames, data-width and data-frame from each card, so these names must
    // match the ones it uses. Frame f is shown by moving the image left by f * width, and its
    // progress is f / (frames - 1): frame 5 of 21 shows 0.25. At 120 ms a frame, one loop takes
    // about 2.5 seconds.
    for (const PageEntry& e : entries) {
        // A card as wide as its preview, and wide enough for its words.
        out += Fmt("<section class=\"fx\" style=\"width:%ldpx\" data-file=\"%s\" data-frames=\"%u\" "
                   "data-width=\"%ld\" data-frame=\"0\">\n",
                   (long)(width > 232 ? width : 232), html(e.fileName).c_str(), kPageSteps, (long)width);
        out += Fmt("<div class=\"view\" style=\"width:%ldpx;height:%ldpx\">", (long)width, (long)height);
        // An entry without a strip keeps an empty view of the same size; the script checks for the
        // image before moving it.
        if (!e.strip.empty())
            out += Fmt("<img src=\"%s\" width=\"%ld\" height=\"%ld\" alt=\"%s\">", html(e.strip).c_str(),
                       (long)width * (long)kPageSteps, (long)height, html(e.title).c_str());
        out += "</div>\n";
        // The step is 1 / 20 = 0.05 for 21 frames, so each slider stop falls on exactly one frame.
        out += Fmt("<div class=\"bar\"><input type=\"range\" min=\"0\" max=\"1\" step=\"%g\" value=\"0\" "
                   "aria-label=\"progress of %s\"><output>0.00</output><button type=\"button\">pause</button></div>\n",
                   1.0 / (kPageSteps - 1), html(e.title).c_str());
        out += "<h2>" + html(e.title) + "</h2>\n<p class=\"meta\">" + html(e.group) + " &middot; " +
               html(e.fileName) + "</p>\n";
        if (!e.description.empty()) out += "<p class=\"desc\">" + html(e.description) + "</p>\n";
        if (!e.parameters.empty()) {
            out += "<table>";
            for (const auto& p : e.parameters) out += "<tr><td>" + html(p.first) + "</td><td>" + html(p.second) + "</td></tr>";
            out += "</table>\n";
        }
        out += "</section>\n";
    }
    // The script looks up the cards as soon as it runs, so it has to follow them in the body.
    return out + "</main>\n<script>\n" + kScript + "</script>\n</body>\n</html>\n";
}

bool WriteGalleryPage(CzTxEffect& fx, const std::string& folder, const Picture& a, const Picture& b,
                      Imaging& imaging, std::vector<std::string>& failed, std::string& error) {
    // An existing folder is fine, and its files are overwritten by name. CreateDirectoryA makes
    // only the last part of the path, so the parent must exist.
    if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        error = "the folder " + folder + " cannot be made: " + SystemErrorWords(GetLastError());
        return false;
    }
    // The size of `a` sets the frame size for the strips and the page alike, so the rendered
    // frames must have it too.
    const LONG width = a.header.biWidth, height = a.header.biHeight;
    std::vector<DWORD> which;
    // Steps are numbered from 1, so all of 1 to 21 are asked for.
    for (DWORD n = 1; n <= kPageSteps; ++n) which.push_back(n);
    DSEFFFOLDER* tree = nullptr;
    if (!fx.vxCreateFolderInfo(&tree)) {
        error = "the gallery folder tree could not be built";
        return false;
    }
    std::vector<PageEntry> entries;
    bool ok = true;
    // Both loops test ok, so a failed strip write ends the walk but still reaches the release of
    // the tree below.
    for (WORD f = 0; ok && f < tree->wFolders; ++f) {
        const FOLDERINFO& fi = tree->pFolders[f];
        for (WORD i = 0; ok && i < fi.wItems; ++i) {
            const FOLDERITEM& item = fi.pItems[i];
            if (item.wEffectNo == 0xFFFF) continue;
            PageEntry e;
            // Both buffers start empty, so a title or description that is not filled in becomes an
            // empty string.
            char title[40] = "", description[111] = "";
            fx.vxGetPreviewTitle(item.wEffectNo, title);
            GETEFF eff{};
            eff.nEffectNo = item.wEffectNo;
            fx.vxGetEffDescription(&eff, description);
            e.title = field(title, sizeof title);
            e.description = field(description, sizeof description);
            e.group = field(fi.szName, sizeof fi.szName);
            e.fileName = field(item.szFileName, sizeof item.szFileName);
            e.parameters = parameters(fx, item.wEffectNo);
            std::vector<Picture> frames;
            // An effect that does not render is only noted in `failed` and the walk goes on,
            // whereas a PNG that cannot be written ends the whole run.
            if (RenderProgressFrames(fx, item.wEffectNo, a, b, kPageSteps, which, frames)) {
                // The name is cut at its first dot: "ABC.TXE" gives "ABC.png", and a name without
                // a dot is kept whole. It has no folder part because the page refers to it from
                // the same folder.
                e.strip = e.fileName.substr(0, e.fileName.find('.')) + ".png";
                ok = imaging.writePng(folder + "\\" + e.strip, strip(frames, width, height), error);
            } else {
                failed.push_back(e.fileName);
            }
            entries.push_back(std::move(e));
        }
    }
    // The entries hold their own string copies, so nothing refers to the tree any more.
    fx.vxDeleteFolderInfo(tree);
    return ok && writeText(folder + "\\index.html", GalleryPageHtml(entries, width, height), error);
}

}  // namespace txhost
