/*
 * Renders the effects of the gallery tree and their presets as strips of frames side by side, and
 * builds an HTML page around them. WriteGalleryPage drives this: it walks the tree, gathers texts
 * and parameter values into PageEntry records, hands the joined strips to a PNG queue and writes
 * index.html once the queue has finished without an error. GalleryPageHtml turns the records into
 * markup through moduleSection, card and valueTable, with html() escaping the texts. The embedded
 * style and script find their elements by the class names, ids and data attributes in that markup,
 * so these must change together.
 */
#include "gallery_page.h"
#include "common/wide_files.h"
#include <string.h>
#include "gallery_job.h"
#include "common/text.h"
#include "common/whole_file.h"
#include "common/params_view.h"
#include "render/png_queue.h"

namespace txhost {

namespace {


// ANSI text as HTML text (UTF-8, with the five special characters escaped).
std::string html(const std::string& ansi) {
    // The conversion comes first so that the loop can work byte by byte: every byte of a
    // multi-byte UTF-8 character is 0x80 or above and cannot be taken for one of the five
    // characters. Both quote marks are escaped because the result also goes inside quoted
    // attributes.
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
Picture joinFrames(const std::vector<Picture>& frames, LONG width, LONG height) {
    // Rows are copied one at a time because the strides differ: a frame 162 pixels wide has 486
    // bytes of pixels in a 488-byte row, while the strip's row holds 21 * 486 = 10206 bytes,
    // padded to 10208. Copying width * 3 bytes leaves each frame's padding behind.
    Picture s;
    s.resize(width * (LONG)kPageSteps, height);
    // Each frame must be width x height, as its own size is not looked at here. Too few frames
    // leave black columns, since resize clears the picture. Frames and strip store their rows in
    // the same order, so row y goes to row y.
    for (size_t i = 0; i < frames.size() && i < kPageSteps; ++i)
        for (LONG y = 0; y < height; ++y)
            memcpy(&s.bits[(size_t)y * s.stride() + i * (size_t)width * 3], &frames[i].bits[(size_t)y * frames[i].stride()],
                   (size_t)width * 3);
    return s;
}

// What a new instance of the effect starts with, as its fields hold it:
// for a module that does not describe its parameters.
std::vector<PageValue> rawFields(CzTxEffect& fx, int effectNo) {
    std::vector<PageValue> p;
    GETEFF instance{};
    instance.nEffectNo = effectNo;
    // Without an instance there are no fields to read; the empty list makes valueTable leave the
    // table out.
    if (!fx.vxClipAdd(&instance)) return p;
    p.push_back({"param0", std::to_string(instance.dwParam0), ""});
    p.push_back({"param1", std::to_string(instance.dwParam1), ""});
    p.push_back({"param2", std::to_string(instance.dwParam2), ""});
    p.push_back({"f1", Fmt("%g", (double)instance.fParam1), ""});
    p.push_back({"f2", Fmt("%g", (double)instance.fParam2), ""});
    p.push_back({"flags", EffectFlagWords(instance.dwEffectFlags), ""});
    if (instance.cbData) p.push_back({"option data", std::to_string(instance.cbData) + " bytes", ""});
    // The values are already copied into strings, so the instance can be given up here; this call
    // pairs with the successful vxClipAdd above.
    fx.vxClipDelete(&instance);
    return p;
}

// The described parameters by title at their defaults, in their units.
std::vector<PageValue> described(const ParamsInfo& info) {
    std::vector<PageValue> p;
    for (const ParamInfo& q : info.params) p.push_back({q.raw.szTitle, ValueWords(q, q.raw.fDefault), q.raw.szHelp});
    return p;
}

// Lists what PresetValues returns for the preset: each pair holds a pointer to the parameter and
// the preset's value for it, so the title, unit and help text come from the parameter and the
// number from the preset.
std::vector<PageValue> presetSettings(const ParamsInfo& info, const TXEPRESET& preset) {
    std::vector<PageValue> p;
    for (const auto& v : PresetValues(info, preset))
        p.push_back({v.first->raw.szTitle, ValueWords(*v.first, v.second), v.first->raw.szHelp});
    return p;
}

// Writes the text under the part name and lets CommitPart put it in place, so a failed write does
// not leave a half-written file under the final name.
bool writeText(const std::string& path, const std::string& text, std::string& error) {
    HANDLE h = OpenFile(PartName(path), GENERIC_WRITE, 0, CREATE_ALWAYS);
    if (h == INVALID_HANDLE_VALUE) {
        error = path + " cannot be made: " + SystemErrorWords(GetLastError());
        return false;
    }
    DWORD put = 0;
    const bool ok = WriteFile(h, text.data(), (DWORD)text.size(), &put, nullptr) && put == text.size();
    // The error code is read before CloseHandle, which could change it. The handle is closed
    // before the part file is discarded or committed, as an open handle can block both.
    if (!ok) error = path + " cannot be written: " + SystemErrorWords(GetLastError());
    CloseHandle(h);
    if (!ok) DiscardPart(path);
    return ok && CommitPart(path, error);
}

// The view clips an absolutely placed strip, which is what lets the script choose a frame by
// moving the image's left edge; max-width:none keeps the strip from being shrunk. The !important
// on [hidden] makes the find box's hiding win over any display rule.
const char kStyle[] =
    "body{font:14px/1.4 sans-serif;margin:16px;background:#f4f4f4;color:#222}[hidden]{display:none!important}"
    "h1{font-size:20px;margin:0 0 4px}p.lead{margin:0 0 8px;color:#555}"
    ".find{display:flex;align-items:center;gap:8px;margin:0 0 8px}.find input{width:22em;font:inherit;padding:2px 6px}"
    ".find output{color:#666}nav{font-size:12px;margin:0 0 12px}nav a{color:#246;margin-right:8px}"
    ".module{margin:0 0 14px}.module>h2{font-size:16px;margin:0}.module>.meta{margin:0 0 2px}"
    ".module>.desc{margin:0 0 6px}.cards{display:flex;flex-wrap:wrap;gap:12px}"
    ".fx{background:#fff;border:1px solid #ddd;border-radius:6px;padding:10px}.fx.preset{background:#fbfbf7}"
    ".view{overflow:hidden;position:relative;background:#000}"
    ".view img{position:absolute;top:0;left:0;max-width:none}"
    ".bar{display:flex;align-items:center;gap:6px;margin:6px 0}"
    ".bar input{flex:1}.bar output{font-variant-numeric:tabular-nums;width:3em}"
    "h3{font-size:14px;margin:4px 0 0}.meta{color:#666;margin:0}.desc{margin:4px 0}code{font-size:13px}"
    "table{border-collapse:collapse;font-size:12px;margin-top:2px}td{padding:0 8px 0 0;vertical-align:top}"
    "td:first-child{color:#666}";

// Each card plays its strip while it is shown; moving its slider shows that
// progress and pauses the card (its button plays it again).  The box keeps
// the cards whose words hold every word typed, and the modules with one.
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
    "setInterval(function(){cards.forEach(function(c){if(!c.playing||c.hidden||c.parentNode.parentNode.hidden)return;"
    "var n=+c.dataset.frames,f=(+c.dataset.frame+1)%n;c.querySelector('input').value=show(c,f);});},120);\n"
    "var box=document.getElementById('find'),told=document.getElementById('found');\n"
    "function find(){var words=box.value.toLowerCase().split(/\\s+/).filter(Boolean),n=0;"
    "[].forEach.call(document.querySelectorAll('.module'),function(m){var any=false;"
    "[].forEach.call(m.querySelectorAll('.fx'),function(c){var w=c.dataset.words.toLowerCase();"
    "var keep=words.every(function(x){return w.indexOf(x)>=0;});c.hidden=!keep;if(keep){any=true;n++;}});"
    "m.hidden=!any;});told.textContent=n+' of '+cards.length+' cards';}\n"
    "box.addEventListener('input',find);find();\n"
    "})();\n";

// The help text becomes the row's tooltip, and a row without help gets no title attribute. An
// empty list gives no table at all.
std::string valueTable(const std::vector<PageValue>& values) {
    if (values.empty()) return "";
    std::string out = "<table>";
    for (const PageValue& v : values)
        out += (v.help.empty() ? "<tr>" : "<tr title=\"" + html(v.help) + "\">") + "<td>" + html(v.name) +
               "</td><td>" + html(v.value) + "</td></tr>";
    return out + "</table>\n";
}

// One card: the preview of `strip` (none when empty) with its slider, then
// `body`; `data` its own attributes, `words` what the find box looks in.
std::string card(const char* kind, const std::string& data, const std::string& strip, const std::string& label,
                 const std::string& words, const std::string& body, LONG width, LONG height) {
    // A card as wide as its preview, and wide enough for its words.
    std::string out = Fmt("<article class=\"%s\" style=\"width:%ldpx\" %s data-words=\"%s\" data-frames=\"%u\" "
                          "data-width=\"%ld\" data-frame=\"0\">\n",
                          kind, (long)(width > 232 ? width : 232), data.c_str(), html(words).c_str(), kPageSteps,
                          (long)width);
    // The view is one frame wide while the image is kPageSteps frames wide. At width 160 the strip
    // is 3360 pixels wide, and frame 5 is shown by moving it to left = -800, which the script
    // reports as progress 5 / 20 = 0.25.
    out += Fmt("<div class=\"view\" style=\"width:%ldpx;height:%ldpx\">", (long)width, (long)height);
    // A card without a strip keeps its black view and its slider; the script checks for the image
    // before moving it.
    if (!strip.empty())
        out += Fmt("<img src=\"%s\" width=\"%ld\" height=\"%ld\" alt=\"%s\">", html(strip).c_str(),
                   (long)width * (long)kPageSteps, (long)height, html(label).c_str());
    out += "</div>\n";
    // The slider's step is 1 / 20 = 0.05, one step per frame: 21 frames have 20 intervals between
    // them, and the script multiplies the slider's value by the same 20 to get the frame.
    out += Fmt("<div class=\"bar\"><input type=\"range\" min=\"0\" max=\"1\" step=\"%g\" value=\"0\" "
               "aria-label=\"progress of %s\"><output>0.00</output><button type=\"button\">pause</button></div>\n",
               1.0 / (kPageSteps - 1), html(label).c_str());
    // `body` goes in as it is, as does `data` above, so the caller must have escaped the texts
    // inside them; the label, words and strip name are escaped here.
    return out + body + "</article>\n";
}

// Serves both as the section's id and as the target of the navigation link, so the two cannot
// drift apart. The prefix also keeps it different from the ids "find" and "found" that the script
// looks up.
std::string anchor(const PageEntry& e) { return "m-" + e.fileName; }

std::string moduleSection(const PageEntry& e, LONG width, LONG height) {
    // These words go into every card of the module, so typing a module's title or file name keeps
    // its preset cards too. The group and description are added to the defaults card alone.
    const std::string module = e.title + " " + e.fileName;
    std::string out = "<section class=\"module\" id=\"" + html(anchor(e)) + "\">\n<h2>" + html(e.title) +
                      "</h2>\n<p class=\"meta\">" + html(e.group) + " &middot; " + html(e.fileName) + "</p>\n";
    if (!e.description.empty()) out += "<p class=\"desc\">" + html(e.description) + "</p>\n";
    out += "<div class=\"cards\">\n";
    const std::string file = "data-file=\"" + html(e.fileName) + "\"";
    out += card("fx", file, e.strip, e.title, module + " " + e.group + " " + e.description,
                "<h3>Defaults</h3>\n<p class=\"meta\">" + html(e.fileName) + "</p>\n" +
                    valueTable(e.parameters),
                width, height);
    for (const PagePreset& p : e.presets)
        out += card("fx preset", file + " data-preset=\"" + html(p.name) + "\"", p.strip, p.title, p.name + " " + p.title + " " + module,
                    "<h3>" + html(p.title) + "</h3>\n<p class=\"meta\"><code>" + html(p.name) + "</code> &middot; " +
                        html(e.fileName) + "</p>\n" + valueTable(p.settings),
                    width, height);
    return out + "</div>\n</section>\n";
}

}  // namespace

// Builds the navigation and counts the presets in a first pass, because both stand above the
// sections in the page; the second pass writes the sections. Nothing is read from disk: strips
// appear by file name, relative to the page's folder.
std::string GalleryPageHtml(const std::vector<PageEntry>& entries, LONG width, LONG height) {
    size_t presets = 0;
    std::string nav;
    for (const PageEntry& e : entries) {
        presets += e.presets.size();
        nav += "<a href=\"#" + html(anchor(e)) + "\" title=\"" + html(e.fileName) + "\">" + html(e.title) + "</a>";
    }
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<title>Transitions</title>\n<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
    out += Fmt("<h1>%u transitions, %u presets</h1>\n", (unsigned)entries.size(), (unsigned)presets) +
           "<p class=\"lead\">Each module shows its parameters at their defaults, then each of its presets with the "
           "settings it makes; every card runs on the default preview pictures: drag its slider to see any progress "
           "from 0 to 1.</p>\n"
           "<p class=\"find\"><input id=\"find\" type=\"search\" placeholder=\"find: wipe, blur, left...\" "
           "aria-label=\"find transitions and presets\"><output id=\"found\"></output></p>\n<nav>" + nav + "</nav>\n<main>\n";
    for (const PageEntry& e : entries) out += moduleSection(e, width, height);
    // The script stands after the cards because it collects them as soon as it runs.
    return out + "</main>\n<script>\n" + kScript + "</script>\n</body>\n</html>\n";
}

bool WriteGalleryPage(CzTxEffect& fx, const std::string& where, const Picture& a, const Picture& b,
                      Imaging& imaging, std::vector<std::string>& failed, size_t& presets, std::string& error) {
    // The strips are written on other threads while the catalog loads the
    // next modules, which moves the process's current folder for a moment:
    // their paths must not depend on it.
    wchar_t full[MAX_PATH];
    // On success the length excludes the terminating null; when the buffer is too small it is the
    // size needed, including the null. A value of MAX_PATH or more therefore means the path did
    // not fit, and 0 means the call failed.
    const DWORD length = GetFullPathNameW(WideText(where).c_str(), MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH) {
        error = "the folder " + where + " has no full path: " +
                (length ? std::string("it is too long") : SystemErrorWords(GetLastError()));
        return false;
    }
    const std::string folder = Utf8Text(full);
    // A folder that is already there is accepted, so a page can be written again over an earlier
    // one.
    if (!MakeFolder(folder) && GetLastError() != ERROR_ALREADY_EXISTS) {
        error = "the folder " + folder + " cannot be made: " + SystemErrorWords(GetLastError());
        return false;
    }
    // Picture `a` sets the frame size for all strips and for the page.
    const LONG width = a.header.biWidth, height = a.header.biHeight;
    std::vector<DWORD> which;
    // The frame numbers are 1-based, so 1 to 21 asks for every frame of a 21-frame render.
    for (DWORD n = 1; n <= kPageSteps; ++n) which.push_back(n);
    DSEFFFOLDER* tree = nullptr;
    if (!fx.vxCreateFolderInfo(&tree)) {
        error = "the gallery folder tree could not be built";
        return false;
    }
    // The encoder costs more than the rendering: strips are written on
    // threads of their own while the next ones render.
    PngQueue png(imaging, PngWriterCount());
    std::vector<PageEntry> entries;
    presets = 0;
    // Turns false when a strip cannot be queued, which ends both loops but still passes through
    // the clean-up below. A preview that does not render leaves it true.
    bool ok = true;
    for (WORD f = 0; ok && f < tree->wFolders; ++f) {
        const FOLDERINFO& fi = tree->pFolders[f];
        for (WORD i = 0; ok && i < fi.wItems; ++i) {
            const FOLDERITEM& item = fi.pItems[i];
            // Items with this number are passed over: they get no card and do not count as
            // transitions.
            if (item.wEffectNo == 0xFFFF) continue;
            PageEntry e;
            char title[40] = "", description[111] = "";
            fx.vxGetPreviewTitle(item.wEffectNo, title);
            GETEFF eff{};
            eff.nEffectNo = item.wEffectNo;
            fx.vxGetEffDescription(&eff, description);
            e.title = FieldText(title, sizeof title);
            e.description = FieldText(description, sizeof description);
            e.group = FieldText(fi.szName, sizeof fi.szName);
            e.fileName = FieldText(item.szFileName, sizeof item.szFileName);
            const ParamsInfo info = ReadEffectParams(item.wEffectNo);
            // Modules whose parameters could be read show them by title; the others show the plain
            // fields of a new instance.
            e.parameters = info.result == VXPARAMS_OK ? described(info) : rawFields(fx, item.wEffectNo);
            // The name up to its first dot: "WIPE.TXE" gives "WIPE", so its strips are "WIPE.png"
            // and, for a preset named "left", "WIPE.left.png". A name without a dot is kept whole,
            // as find then returns npos.
            const std::string base = e.fileName.substr(0, e.fileName.find('.'));
            // Declared inside the loop, so the pictures of one module at most are held here for
            // comparison.
            std::vector<std::pair<Picture, std::string>> written;   // this module's strips
            // A preview's strip into the folder as `name`, unless this module
            // has one of the same pictures already (a preset that keeps the
            // defaults): then that one.
            auto preview = [&](const std::string& preset, const std::string& name, std::string& strip) {
                std::vector<Picture> frames;
                // The failure is noted and true is returned so that the run goes on; `strip` stays
                // empty, which card shows as a view without an image.
                if (!RenderProgressFrames(fx, item.wEffectNo, a, b, kPageSteps, which, frames, preset)) {
                    failed.push_back(preset.empty() ? e.fileName : preset + " (" + e.fileName + ")");
                    return true;
                }
                Picture s = joinFrames(frames, width, height);
                // Comparing the bytes is enough, since every strip has the same width and height.
                // The comma expression sets the strip's name and then returns true, without
                // queueing a second file.
                for (const auto& w : written)
                    if (w.first.bits == s.bits) return strip = w.second, true;
                strip = name;
                written.push_back({s, name});
                return png.add(folder + "\\" + name, s, error);
            };
            // The defaults come first, so that a preset with the same pictures shares their strip.
            ok = preview("", base + ".png", e.strip);
            for (size_t k = 0; ok && k < info.presets.size(); ++k) {
                const TXEPRESET& s = info.presets[k];
                PagePreset p;
                p.name = FieldText(s.szName, sizeof s.szName);
                p.title = FieldText(s.szTitle, sizeof s.szTitle);
                p.settings = presetSettings(info, s);
                ok = preview(p.name, base + "." + p.name + ".png", p.strip);
                e.presets.push_back(std::move(p));
            }
            presets += e.presets.size();
            entries.push_back(std::move(e));
        }
    }
    // Freed after the loops because `fi` and `item` refer into the tree.
    fx.vxDeleteFolderInfo(tree);
    std::string late;
    // finish stands first in the condition so that it is called even when `ok` is already false;
    // in that case the earlier error is kept and the late one dropped.
    if (!png.finish(late) && ok) {
        error = late;
        ok = false;
    }
    // The page is written last, and not at all after a strip has failed, so a new index.html does
    // not refer to strips that could not be written.
    return ok && writeText(folder + "\\index.html", GalleryPageHtml(entries, width, height), error);
}

}  // namespace txhost
