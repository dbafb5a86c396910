/*
 * Formats the view records as text for people and as JSON for scripts. The builders return strings
 * and ask no module for anything; ReportError is the one function here that writes to a stream.
 * Text and JSON of a view share their helpers, such as StateName, CacheSummary and DescribeError,
 * so that both say the same thing. Strings put into JSON go through JsonString, which also does
 * the conversion to UTF-8.
 */
#include "report.h"
#include <stdio.h>
#include "error_words.h"
#include "text.h"
#include "zfcwire.h"

namespace txhost {

namespace {

// Words wrapped to `width` columns, continuation lines indented by `indent`.
std::string wrap(const std::string& text, size_t indent, size_t width) {
    // `width` counts the text without the indent, and the first line gets no indent because the
    // caller has already written a label there.
    std::string out, line;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(pos, end - pos);
        // The 1 is the space before the word: with width 62, a line of 58 and a word of 4 make 63
        // and break. The empty-line test lets a word longer than `width` stand on its own line
        // uncut, without a blank line before it.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        pos = end + 1;
    }
    return out + line;
}

// Placeholders are left out: they stand for modules that are in the cache file but no longer
// there, and have no effect number to show.
size_t effectCount(const CatalogView& v) {
    size_t n = 0;
    for (const FolderView& f : v.folders)
        for (const ItemView& i : f.items) n += i.placeholder ? 0 : 1;
    return n;
}

struct StateCounts {
    size_t fresh = 0, changed = 0, gone = 0, confirmed = 0;
};

StateCounts countStates(const CatalogView& v) {
    StateCounts c;
    for (const FolderView& f : v.folders)
        for (const ItemView& i : f.items) {
            // Tested before the state, so a missing module counts as gone whatever its state says.
            // State 1 is not counted at all.
            if (i.placeholder) ++c.gone;
            else if (i.state == 0) ++c.fresh;
            else if (i.state == 2) ++c.changed;
            else if (i.state == 3) ++c.confirmed;
        }
    return c;
}

std::string plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string StateName(DWORD state) {
    switch (state) {
    case 0: return "new";
    case 1: return "listed";
    case 2: return "changed";
    case 3: return "confirmed";
    // An unknown state keeps its number in the output, so a new value shows up instead of being
    // hidden under a wrong name.
    default: return "state " + std::to_string(state);
    }
}

std::string CacheSummary(const CatalogView& v) {
    // A first start-up has no cache file yet: that is no failure.
    if (v.noCache && v.firstStart) return "none yet (a first start-up): every module was loaded, the file is written "
                                          "for the next";
    if (v.noCache) return "none could be opened: every module was loaded";
    // From here on the cache file was opened. Only new, changed and gone modules make it out of
    // date; confirmed ones do not matter for the summary.
    StateCounts c = countStates(v);
    if (!c.fresh && !c.changed && !c.gone) return "read: every module matched it";
    std::string parts;
    auto add = [&](size_t n, const char* what) {
        // Zero counts are skipped, so 2 new and 1 gone read "2 new, 1 gone" with no "0 changed"
        // between them.
        if (n) parts += (parts.empty() ? "" : ", ") + std::to_string(n) + " " + what;
    };
    add(c.fresh, "new");
    add(c.changed, "changed");
    add(c.gone, "gone");
    return "read, out of date: " + parts;
}

std::string CatalogText(const CatalogView& v) {
    std::string out;
    out += "Effect folder  " + v.effectFolder + "\n";
    out += "Cache file     " + v.cacheFile + "\n";
    out += "               " + CacheSummary(v) + "\n";
    // The effect count leaves out placeholders, so it can be lower than the number of rows printed
    // below.
    out += "Catalog        " + plural(effectCount(v), "effect", "effects") + " in " +
           plural(v.folders.size(), "folder", "folders") + "\n";
    for (const FolderView& f : v.folders) {
        out += "\n" + f.name + "\n";
        for (const ItemView& i : f.items) {
            std::string no = i.placeholder ? "-" : std::to_string(i.effectNo);
            std::string title = i.placeholder ? "(module gone)" : i.title;
            std::string state = i.placeholder ? "gone" : StateName(i.state);
            // The widths are minimums: a title over 24 characters is printed whole and pushes the
            // rest of its row to the right.
            out += Fmt("%6s  %-24s  %-12s  %s\n", no.c_str(), title.c_str(), i.fileName.c_str(),
                          state.c_str());
        }
    }
    // The prefix of a row is 2 + 12 + 2 = 16 columns, which is the indent given to wrap so that
    // further lines of a reason start under the first.
    if (!v.rejected.empty()) {
        out += "\nNot registered\n";
        for (const RejectedView& r : v.rejected)
            out += Fmt("  %-12s  ", r.fileName.c_str()) + wrap(r.reason, 16, 62) + "\n";
    }
    if (!v.folders.empty())
        out += "\nStates: new = first seen now, confirmed = as in the cache file,\n"
               "changed = differs from the cache file, gone = in the cache file only.\n";
    return out;
}

// Gives the effects twice for two uses: "effects" is flat and without placeholders, while
// "folders" mirrors the tree and keeps them. The number in "effectCount" belongs to the flat list.
std::string CatalogJson(const CatalogView& v) {
    std::string out = "{\n";
    out += "  \"effectFolder\": " + JsonString(v.effectFolder) + ",\n";
    out += "  \"cacheFile\": {\"path\": " + JsonString(v.cacheFile) +
           ", \"opened\": " + (v.noCache ? "false" : "true") +
           ", \"summary\": " + JsonString(CacheSummary(v)) + "},\n";
    out += "  \"startResult\": " + std::to_string(v.startResult) + ",\n";
    // Every effect once, in the tree's order: a list a script can walk.
    std::string effects;
    for (const FolderView& f : v.folders)
        for (const ItemView& i : f.items)
            if (!i.placeholder)
                effects += std::string(effects.empty() ? "\n" : ",\n") + "    {\"effectNo\": " +
                           std::to_string(i.effectNo) + ", \"fileName\": " + JsonString(i.fileName) +
                           ", \"title\": " + JsonString(i.title) + ", \"folder\": " + JsonString(f.name) + "}";
    out += "  \"effectCount\": " + std::to_string(effectCount(v)) + ",\n";
    out += "  \"effects\": [" + effects + (effects.empty() ? "]" : "\n  ]") + ",\n";
    out += "  \"folders\": [";
    for (size_t n = 0; n < v.folders.size(); ++n) {
        const FolderView& f = v.folders[n];
        out += n ? ",\n" : "\n";
        // The index is the folder's position in the view, so it changes when folders are added or
        // reordered.
        out += "    {\"index\": " + std::to_string(n) + ", \"name\": " + JsonString(f.name) +
               ", \"items\": [";
        for (size_t k = 0; k < f.items.size(); ++k) {
            const ItemView& i = f.items[k];
            out += k ? ",\n" : "\n";
            // A placeholder gets null here, so a script cannot mistake a leftover number for an
            // effect it could load.
            out += "      {\"effectNo\": " + (i.placeholder ? std::string("null") : std::to_string(i.effectNo)) +
                   ", \"title\": " + JsonString(i.title) + ", \"fileName\": " + JsonString(i.fileName) +
                   ", \"state\": " + std::to_string(i.state) + ", \"stateName\": " +
                   JsonString(i.placeholder ? "gone" : StateName(i.state)) +
                   ", \"placeholder\": " + (i.placeholder ? "true" : "false") +
                   "}";
        }
        out += f.items.empty() ? "]}" : "\n    ]}";
    }
    out += v.folders.empty() ? "]" : "\n  ]";
    out += ",\n  \"notRegistered\": [";
    for (size_t n = 0; n < v.rejected.size(); ++n)
        out += std::string(n ? ",\n" : "\n") + "    {\"fileName\": " + JsonString(v.rejected[n].fileName) +
               ", \"reason\": " + JsonString(v.rejected[n].reason) + "}";
    // Both endings put the outer brace at the start of its own line; WithEffectParams searches for
    // exactly that to insert its member, so the two must change together.
    out += v.rejected.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

std::string EffectText(const EffectView& v) {
    std::string out;
    out += v.fileName + "  (effect " + std::to_string(v.effectNo) + ", " + StateName(v.state) + ")\n";
    out += "  Title        " + v.title + "\n";
    // The indent of 15 is the width of the label before it, which lines up the wrapped text.
    out += "  Description  " + wrap(v.description, 15, 63) + "\n";
    out += "  Group        " + v.group + "\n";
    out += "  Type         " + std::to_string(v.type) + "\n";
    // Flags, option size and hardware value are known only from an instance. Without one they are
    // called unknown, since printing zeros would look like real values.
    if (v.instanceValues) {
        out += "  Flags        " + EffectFlagWords(v.flags) + "\n";
        out += "  Option size  " + plural(v.optionSize, "byte", "bytes") + "\n";
        // The value is printed even without TXE_EF_HARDWARE, with a note that it does not make
        // this a hardware effect.
        out += "  Hardware     " + Hex32(v.hardwareValue) +
               ((v.flags & TXE_EF_HARDWARE) ? "" : " (not a hardware effect)") + "\n";
    } else {
        out += "  Flags, option size, hardware value: unknown (no instance could be made)\n";
    }
    // The parameter part arrives as finished text and is appended unchanged; it may be empty.
    return out + v.paramsText;
}

std::string EffectJson(const EffectView& v) {
    std::string out = "{\n";
    out += "  \"effectNo\": " + std::to_string(v.effectNo) + ",\n";
    out += "  \"fileName\": " + JsonString(v.fileName) + ",\n";
    out += "  \"state\": " + std::to_string(v.state) + ",\n";
    out += "  \"title\": " + JsonString(v.title) + ",\n";
    out += "  \"description\": " + JsonString(v.description) + ",\n";
    out += "  \"group\": " + JsonString(v.group) + ",\n";
    out += "  \"type\": " + std::to_string(v.type) + ",\n";
    // ParamsJsonMembers ends without a comma, so it is added here. The test for empty text avoids
    // a comma with no member before it.
    if (!v.paramsJson.empty()) out += v.paramsJson + ",\n";
    if (v.instanceValues) {
        out += "  \"flags\": " + std::to_string(v.flags) + ",\n";
        out += "  \"optionSize\": " + std::to_string(v.optionSize) + ",\n";
        out += "  \"hardwareValue\": " + std::to_string(v.hardwareValue) + "\n";
    } else {
        // The keys stay in place with null, so a script finds the same members whether or not an
        // instance could be made.
        out += "  \"flags\": null,\n  \"optionSize\": null,\n  \"hardwareValue\": null\n";
    }
    return out + "}\n";
}

std::string ErrorText(const ErrorView& v) {
    std::string out = "txhost: " + v.what + "\n";
    if (!v.detail.empty()) out += "  " + wrap(v.detail, 2, 76) + "\n";
    // Code, area and site are used only for a recorded error; otherwise the message and detail are
    // the whole report.
    if (v.recorded) {
        ErrorWords w = DescribeError(v.code, v.area, v.site, v.module, v.flag);
        out += Fmt("  error %lu (%s)\n", (unsigned long)v.code, w.code.c_str());
        out += Fmt("  in %s, site %lu: %s\n", w.area.c_str(), (unsigned long)v.site, w.site.c_str());
        // The hint is left out when DescribeError has none. The label takes 14 columns, hence the
        // indent.
        if (!w.hint.empty()) out += "  what to do: " + wrap(w.hint, 14, 64) + "\n";
    }
    return out;
}

std::string ErrorJson(const ErrorView& v) {
    std::string out = "{\n  \"error\": {\n";
    out += "    \"message\": " + JsonString(v.what) + ",\n";
    // No comma follows, because the recorded members below bring their own in front and may be
    // missing.
    out += "    \"detail\": " + JsonString(v.detail);
    if (v.recorded) {
        ErrorWords w = DescribeError(v.code, v.area, v.site, v.module, v.flag);
        out += ",\n    \"code\": " + std::to_string(v.code) + ", \"codeText\": " + JsonString(w.code);
        out += ",\n    \"flag\": " + std::to_string(v.flag) + ", \"module\": " + std::to_string(v.module);
        out += ",\n    \"area\": " + std::to_string(v.area) + ", \"areaText\": " + JsonString(w.area);
        out += ",\n    \"site\": " + std::to_string(v.site) + ", \"siteText\": " + JsonString(w.site);
        out += ",\n    \"hint\": " + JsonString(w.hint);
    }
    return out + "\n  }\n}\n";
}

int ReportError(const ErrorView& v, bool json) {
    // The reason is on stderr in any case; JSON asks for it on stdout too.
    if (json) fputs(ErrorJson(v).c_str(), stdout);
    // stdout is buffered and stderr is not, so without the flush earlier results could appear
    // after the error when both go to one terminal.
    fflush(stdout);
    fputs(ErrorText(v).c_str(), stderr);
    // The result is 1 for any error, so a caller can return it directly as its own failure code.
    return 1;
}

// Returns the text with its quotes, ready to be placed in JSON. The conversion comes before the
// escaping, so the loop sees UTF-8 bytes.
std::string JsonString(const std::string& ansi) {
    const std::string utf8 = Utf8(ansi);
    std::string out = "\"";
    // The bytes must be unsigned: as signed char, 0xC3 would be negative, fall under 0x20 and be
    // escaped as a control character.
    for (unsigned char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) out += Fmt("\\u%04x", c);
            else out += (char)c;
        }
    }
    return out + "\"";
}

}  // namespace txhost
