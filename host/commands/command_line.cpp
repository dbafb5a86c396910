/*
 * Turns txhost's command line into a checked command call, with one table of commands and option
 * rows behind the parsing, the checks and the help texts. RunCommandLine takes the leading -q and
 * -n, finds the command and answers help requests, then has ParseWords check each option word
 * against its row and collect values and arguments in a ParsedLine. After that it sets the
 * process-wide quiet and no-overwrite settings, chooses the effect folder and only then runs the
 * command. Values are kept as text under an option's long name, so commands read them back through
 * ParsedLine and ReadSize without checking again. A line that does not fit the table is reported
 * on stderr and ends in kExitBadLine.
 */
#include "command_line.h"
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include "commands.h"
#include "common/exit_codes.h"
#include "common/notes.h"
#include "common/paths.h"
#include "common/text.h"
#include "render/frame_source.h"
#include "render/key_list.h"
#include "session/effect_folder.h"
#include "zfcwire.h"

namespace txhost {

namespace {

// RunCommandLine answers --help and -h itself before any parsing, so this row mainly puts the
// option into the help list and among the names UnknownOption can suggest.
const OptionRow kHelp = FlagRow("--help", "this help", "-h");
const OptionRow kJson = FlagRow("--json", "the same as JSON, for scripts");
const OptionRow kQuiet = FlagRow("--quiet", "no notes on stderr (progress, what was written); failures stay", "-q");
// kOnce makes ParseWords refuse a second --effects, where other options let the last value win.
// takeEffectFolder looks for this row: a command without it ignores the environment's folder as
// well.
const OptionRow kEffects = InputRow("--effects", "FOLDER",
                                    "the modules in FOLDER instead of the installed ones (a catalog cache of its own)",
                                    kOnce);
// Belongs in the rows of those commands whose last table field, writes, is true. RunCommandLine
// goes by that field for a -n before the command, while a -n after it is looked up among the rows,
// so the two have to agree.
const OptionRow kNoOverwrite =
    FlagRow("--no-overwrite", "refuse, before any work, an output that exists (default: replace it)", "-n");

// Only the verdict counts: the parsed keys are dropped, and the command gets the text from
// ParsedLine. Checking here refuses a bad list before the command does any work.
bool checkKeys(const std::string& v, std::string& error) {
    std::vector<TRACKKEY> keys;
    return ParseKeyList(v, keys, error);
}

bool checkProgress(const std::string& v, std::string& error) {
    std::vector<TRACKKEY> keys;
    return ParseProgressList(v, keys, error);
}

// Base 0 lets strtoull read "0x1F" as 31, and also a leading 0 as octal: "010" is 8. A minus sign
// is refused by hand because strtoull would wrap it to a large positive number. A number too big
// for 64 bits comes back as the largest value and fails the 32-bit limit.
bool checkUnsigned32(const std::string& v, std::string& error) {
    char* end = nullptr;
    const unsigned long long n = strtoull(v.c_str(), &end, 0);
    if (!v.empty() && v[0] != '-' && !*end && end != v.c_str() && n <= 0xFFFFFFFFull) return true;
    error = "takes a number from 0 to 4294967295 (or 0x hex)";
    return false;
}

bool checkRate(const std::string& v, std::string& error) {
    unsigned num = 0, den = 0;
    if (ParseRate(v, num, den)) return true;
    error = "takes a rate: 25, 30000/1001 or 29.97 (above 0, up to 1000 frames a second)";
    return false;
}

// Checks the shape only: an equals sign with at least one character before it. "soft=" passes with
// an empty value, and whether the effect has such a parameter is not known at this point.
bool checkSetting(const std::string& v, std::string& error) {
    const size_t eq = v.find('=');
    if (eq != std::string::npos && eq > 0) return true;
    error = "takes NAME=VALUE, e.g. --set soft=0.3 (txhost info EFFECT lists the names)";
    return false;
}

// Each row gives name, synopsis, summary, options, the least and greatest number of arguments, the
// words for those arguments in error messages, an example, the function to run and, where true,
// that the command writes files. Options appear in the help in the order given here. ParseWords
// checks the argument count as a plain range, so render's 1 to 3 also lets an effect with a single
// source through to the command.
std::vector<CommandHelp> makeCommands() {
    const std::vector<OptionRow> plain = {kJson, kQuiet, kHelp};
    const std::vector<OptionRow> plainEffects = {kJson, kEffects, kQuiet, kHelp};
    return {
        {"about", "about [--json]", "versions and paths of the manager's modules", plainEffects, 0, 0, "", "about",
         AboutCommand},
        {"catalog", "catalog [--json] [--retry NAME]", "start the manager and print the gallery tree",
         {kJson, TextRow("--retry", "NAME", "load the set-aside module NAME again first"), kEffects, kQuiet, kHelp}, 0,
         0, "",
         "catalog", CatalogCommand},
        {"info", "info EFFECT [--json]",
         "one effect's descriptor, parameters and presets (EFFECT: file name, title, number or preset)", plainEffects, 1,
         1, "an effect (a file name, title, number or preset)", "info WIPE", InfoCommand},
        {"presets", "presets [--json]", "every preset of the catalog (xfade's names among them) and its module",
         plainEffects, 0, 0, "", "presets", PresetsCommand},
        {"render", "render EFFECT [A B] [options]",
         "frames of a transition from pictures, Y4M streams (- stdin) or image sequences A and B, or the default ones",
         {SizeRow("--size", "WxH", 1, 1, 16384, 16384, "A's size, or 720x576", "frame size"),
          ChoiceRow("--fit", "HOW", "letterbox|crop|stretch", "letterbox", "how a source of another shape fits"),
          CountRow("--frames", "N", 1, 100000, "25, the last key's frame + 1, or the shortest moving source",
                   "how many frames"),
         CustomRow("--fps", "RATE", checkRate,
                   "frame rate of the Y4M stream and GIF where no source states one (default 25)"),
          CustomRow("--at", "P[,P...]", checkProgress, "one frame per progress value: 0.5, or 0,0.25,0.5,1"),
          CustomRow("--keys", "F:V,...", checkKeys, "key track, frame:progress pairs, e.g. \"0:0,12:1,24:0\""),
          SizeRow("--tiles", "CxR", 1, 1, 16384, 16384, "1x1", "render as C x R tiles"),
          FlagRow("--reverse", "run the transition backwards"),
          InputRow("--mask", "FILE", "a mask picture, or a name of the installed pack (see txhost masks)"),
          CustomRow("--param0", "N", checkUnsigned32, "the instance's parameter 0 (decimal or 0x hex)"),
          CustomRow("--param1", "N", checkUnsigned32, "the instance's parameter 1"),
          CustomRow("--param2", "N", checkUnsigned32, "the instance's parameter 2"),
          NumberRow("--f1", "X", -HUGE_VAL, HUGE_VAL, nullptr, "the instance's first number parameter"),
          NumberRow("--f2", "X", -HUGE_VAL, HUGE_VAL, nullptr, "the instance's second number parameter"),
          CustomRow("--set", "NAME=VALUE", checkSetting,
                    "a parameter by its name, in its unit (txhost info EFFECT lists them)", kRepeat),
          FolderRow("--out", "FOLDER", "frames", "PNG files frame0001.png..."),
          OutputRow("--sheet", "FILE.png", "png", "a contact sheet of the frames (at most 48)"),
          OutputRow("--gif", "FILE.gif", "gif", "an animated GIF at the frame rate (--fps)"),
          OutputRow("--y4m", "FILE", "y4m", "a YUV4MPEG2 stream; - writes it to stdout", kStdout),
          FlagRow("--tv-range", "Y4M in TV range (16-235 luma) instead of full range"),
          FlagRow("--json", "a summary of the render as JSON on stdout"), kEffects, kNoOverwrite, kQuiet, kHelp},
         1, 3, "an effect and either no source or two", "render WIPE --at 0,0.5,1 --sheet wipe.png", RenderCommand,
         true},
        {"gallery", "gallery --sheet FILE.png | --html FOLDER [--size WxH] [EFFECT|PRESET ...]",
         "every installed transition on one sheet, or as a page to browse",
         {OutputRow("--sheet", "FILE.png", "png", "every transition at 0.25, 0.5 and 0.75 on one picture"),
          FolderRow("--html", "FOLDER", nullptr, "every transition and preset as an offline page (index.html, "
                                                 "pictures) in FOLDER"),
          SizeRow("--size", "WxH", 16, 16, 1920, 1080, "160x120", "size of each picture"), kEffects, kNoOverwrite,
          kQuiet, kHelp},
         0, 1000, "", "gallery --sheet all.png --size 80x60", GalleryCommand, true},
        {"masks", "masks", "the installed mask pack, for render --mask", {kQuiet, kHelp}, 0, 0, "", "masks",
         MasksCommand},
        {"check", "check MODULE [--json]", "an effect module (a file, or an installed name) against the contract",
         plainEffects, 1, 1, "one module (a file, or an installed effect's name)", "check WIPE", CheckCommand},
        {"inspect", "inspect FILE [--cache | --stream] [--json]",
         "a catalog cache file or a packed instance stream, field by field",
         {FlagRow("--cache", "read FILE as a catalog cache file"),
          FlagRow("--stream", "read FILE as a packed instance stream"), kJson, kQuiet, kHelp},
         1, 1, "a file", "inspect TXCACHE.DAT", InspectCommand},
        {"help", "help [COMMAND]", "this list, or one command's options", {}, 0, 1, "one command", "help render",
         HelpCommand},
    };
}

// Changes ASCII letters only, whatever the locale, so bytes of other characters in a path stay as
// they are.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return s;
}

// Long names only, so a suggestion never offers an alias such as -q.
std::vector<std::string> optionNames(const CommandHelp& c) {
    std::vector<std::string> names;
    for (const OptionRow& o : c.options) names.push_back(o.name);
    return names;
}

// Shortest text that reads back as the same double: "100000", "0.25".
std::string shortNumber(double v) {
    // Whole numbers are printed in full here because %g would turn 100000 into "1e+05" at one
    // digit. The bound keeps the text short and well inside the range where a double holds each
    // whole number exactly.
    if (v == floor(v) && fabs(v) < 1e15) return Fmt("%.0f", v);
    // Adds digits until the text reads back as the same value: 0.25 fails at one digit and comes
    // out as "0.25" at two. Seventeen digits are enough to identify a finite double.
    for (int digits = 1; digits < 18; ++digits) {
        char text[40];
        snprintf(text, sizeof text, "%.*g", digits, v);
        if (strtod(text, nullptr) == v) return text;
    }
    return Fmt("%.17g", v);
}

// "1 to 100000", "letterbox, crop or stretch": what a row allows, in words.
std::string allowed(const OptionRow& o) {
    // An empty answer means there is no range to show, and both checkValue and HelpText then leave
    // the range out. That covers numbers open at both ends, such as --f1, and the kinds that end
    // in the default case.
    switch (o.kind) {
    case OptionKind::Count:
    case OptionKind::Number:
        if (isinf(o.min) && isinf(o.max)) return "";
        return shortNumber(o.min) + " to " + shortNumber(o.max);
    case OptionKind::Size:
        // A height bound of 0 stands for "the same as the width". checkValue and ReadSize apply
        // the same rule, so a change here has to be made there too.
        return shortNumber(o.min) + "x" + shortNumber(o.min2 ? o.min2 : o.min) + " to " + shortNumber(o.max) +
               "x" + shortNumber(o.max2 ? o.max2 : o.max);
    case OptionKind::Choice: {
        std::string words = o.choices, out;
        // Moves one word at a time to `out` and leaves the last in `words`:
        // "letterbox|crop|stretch" gives "letterbox, crop" with "stretch" left over, which the
        // return joins with "or". A single choice comes out as it is.
        size_t bar;
        while ((bar = words.find('|')) != std::string::npos) {
            out += (out.empty() ? "" : ", ") + words.substr(0, bar);
            words = words.substr(bar + 1);
        }
        return out + (out.empty() ? "" : " or ") + words;
    }
    default: return "";
    }
}

// Bars around both the list and the word make only whole entries match: "crop" is found in
// "|letterbox|crop|stretch|", "cro" is not. Letter case counts, which is why extensionOf lowers
// its result first.
bool inChoices(const char* choices, const std::string& word) {
    std::string words = std::string("|") + choices + "|";
    return words.find("|" + word + "|") != std::string::npos;
}

// Lower case and without the dot: "a.PNG" gives "png". A dot before the last separator belongs to
// a folder name, so "out.d/sheet" has no extension.
std::string extensionOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return lower(path.substr(dot + 1));
}

std::string upperText(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    return s;
}

// The value of `o` checked against its row; false with the reason.
bool checkValue(const OptionRow& o, const std::string& v, std::string& error) {
    // `error` has to be empty on entry, because the "-" branch below takes any text in it as a
    // refusal.
    const std::string name = o.name;
    // A lone "-" means a standard stream and passes only where the row's flags allow one. For
    // files and folders without the flag it is refused, so that no file named "-" gets made. Other
    // kinds go on to the switch, where "-" is checked like any other value.
    if (v == "-") {
        if (o.flags & (kStdout | kStdin)) return true;
        if (o.kind == OptionKind::Output || o.kind == OptionKind::Folder)
            error = name + " - : " + (o.kind == OptionKind::Folder ? "a folder" : "this output") +
                    " cannot go to standard output; name a file (only --y4m - writes to stdout)";
        else if (o.kind == OptionKind::Input)
            error = name + " - : this input cannot come from standard input; name a file";
        if (!error.empty()) return false;
    }
    switch (o.kind) {
    case OptionKind::Flag: return true;
    case OptionKind::Text:
    case OptionKind::Input:
    case OptionKind::Folder:
        if (!v.empty()) return true;
        error = name + " needs a value (" + o.value + ")";
        return false;
    case OptionKind::Output: {
        if (v.empty()) {
            error = name + " needs a file name";
            return false;
        }
        // A name without an extension is accepted, and so is any name if the row lists no
        // extensions. Otherwise the extension has to be in the list: "--sheet a.jpg" is refused
        // with "writes PNG, not JPG", naming the first extension of the list as the one to use.
        const std::string ext = extensionOf(v);
        if (!o.choices || ext.empty() || inChoices(o.choices, ext)) return true;
        std::string first = o.choices;
        first = first.substr(0, first.find('|'));
        error = name + " writes " + upperText(first) + ", not " + upperText(ext) + ": name the file ." + first +
                " (" + v + ")";
        return false;
    }
    case OptionKind::Count: {
        char* end = nullptr;
        // Read as a double so that one pair of bounds serves Count and Number. "1e3" therefore
        // counts as 1000, while "25.5" fails the floor test, and an empty value or trailing
        // letters fail the tests on `end`.
        const double n = strtod(v.c_str(), &end);
        if (end != v.c_str() && !*end && n == floor(n) && n >= o.min && n <= o.max) return true;
        error = name + " takes a whole number from " + allowed(o) + " (not " + v + ")";
        return false;
    }
    case OptionKind::Number: {
        char* end = nullptr;
        const double n = strtod(v.c_str(), &end);
        // isfinite matters for rows with open bounds: "inf", or "1e999" which overflows to
        // infinity, would otherwise lie within -HUGE_VAL to HUGE_VAL.
        if (end != v.c_str() && !*end && isfinite(n) && n >= o.min && n <= o.max) return true;
        const std::string range = allowed(o);
        error = name + " takes a finite number" + (range.empty() ? ", e.g. 0.5" : " from " + range) + " (not " +
                v + ")";
        return false;
    }
    case OptionKind::Size: {
        // The parsed size is thrown away here; ReadSize parses the stored text again with the same
        // bounds when the command asks for it.
        LONG w = 0, h = 0;
        return ParseSize(v, o.name, (LONG)o.min, (LONG)(o.min2 ? o.min2 : o.min), (LONG)o.max,
                         (LONG)(o.max2 ? o.max2 : o.max), w, h, error, o.value);
    }
    case OptionKind::Choice:
        if (inChoices(o.choices, v)) return true;
        error = name + " takes " + allowed(o) + " (not " + v + ")";
        return false;
    case OptionKind::Custom:
        if (o.check(v, error)) return true;
        // Puts the option's name in front of the reason, unless the check has already begun its
        // message with it.
        if (error.compare(0, name.size(), name) != 0) error = name + " " + error;
        return false;
    }
    return true;
}

// A lone "-" is not an option, so it can stand as an argument, as render's "-" for stdin does.
// "-5" does count as one: as an argument it needs a "--" before it, but as an option's value it is
// taken without this test.
bool isOptionWord(const std::string& w) { return w.size() > 1 && w[0] == '-'; }

// --effects FOLDER (or the environment's folder, taken the same way so that
// its catalog cache is its own too) chosen before the command runs
// (effect_folder.h).  0, or 1 for a folder that cannot be used, said on
// stderr.
int takeEffectFolder(const CommandHelp& command, const ParsedLine& line) {
    // The option wins over the environment variable, and when both are empty the installed folder
    // stays in use.
    if (!FindOption(command, kEffects.name)) return 0;
    std::string folder = line.text(kEffects.name);
    if (folder.empty()) {
        const char* variable = getenv(TXE_EFFECTS_DIR_VARIABLE);
        folder = variable ? variable : "";
    }
    std::string error;
    if (!folder.empty() && !UseEffectFolder(folder, error)) {
        fprintf(stderr, "txhost %s: %s\n", command.name, error.c_str());
        return kExitFailed;
    }
    return 0;
}

}  // namespace

// Leaves kind and value at OptionRow's defaults; the missing value is what keeps HelpText from
// printing a placeholder after the name.
OptionRow FlagRow(const char* name, const char* help, const char* alias) {
    OptionRow r;
    r.name = name;
    r.alias = alias;
    r.help = help;
    return r;
}

// The base of the other rows that take a value: each builder starts from this one and changes the
// kind, which selects the check in checkValue. `value` has to be non-null, since error messages
// append it to a string.
OptionRow TextRow(const char* name, const char* value, const char* help, unsigned flags) {
    OptionRow r;
    r.name = name, r.kind = OptionKind::Text, r.value = value, r.help = help, r.flags = flags;
    return r;
}

OptionRow InputRow(const char* name, const char* value, const char* help, unsigned flags) {
    OptionRow r = TextRow(name, value, help, flags);
    r.kind = OptionKind::Input;
    return r;
}

// The extensions go into `choices`, separated by bars, in lower case and without dots, because
// checkValue compares them with extensionOf's result. The first one is what error messages
// suggest.
OptionRow OutputRow(const char* name, const char* value, const char* extensions, const char* help, unsigned flags) {
    OptionRow r = TextRow(name, value, help, flags);
    r.kind = OptionKind::Output;
    r.choices = extensions;
    return r;
}

// `fallback` is wording for the help only. ParseWords does not store it, so a command has to apply
// its own default, and a change to one needs the other changed too. The same goes for the other
// builders that take a fallback.
OptionRow FolderRow(const char* name, const char* value, const char* fallback, const char* help) {
    OptionRow r = TextRow(name, value, help);
    r.kind = OptionKind::Folder;
    r.fallback = fallback;
    return r;
}

OptionRow CountRow(const char* name, const char* value, double min, double max, const char* fallback,
                   const char* help) {
    OptionRow r = TextRow(name, value, help);
    r.kind = OptionKind::Count, r.min = min, r.max = max, r.fallback = fallback;
    return r;
}

OptionRow NumberRow(const char* name, const char* value, double min, double max, const char* fallback,
                    const char* help) {
    OptionRow r = CountRow(name, value, min, max, fallback, help);
    r.kind = OptionKind::Number;
    return r;
}

// Widths are kept in min and max, heights in min2 and max2.
OptionRow SizeRow(const char* name, const char* value, LONG minW, LONG minH, LONG maxW, LONG maxH,
                  const char* fallback, const char* help) {
    OptionRow r = CountRow(name, value, minW, maxW, fallback, help);
    r.kind = OptionKind::Size, r.min2 = minH, r.max2 = maxH;
    return r;
}

OptionRow ChoiceRow(const char* name, const char* value, const char* choices, const char* fallback,
                    const char* help) {
    OptionRow r = TextRow(name, value, help);
    r.kind = OptionKind::Choice, r.choices = choices, r.fallback = fallback;
    return r;
}

// `check` gets the value's text and, when it returns false, leaves the reason in the error string;
// checkValue adds the option's name. It is called without a null test, so a row of this kind needs
// one.
OptionRow CustomRow(const char* name, const char* value, bool (*check)(const std::string&, std::string&),
                    const char* help, unsigned flags) {
    OptionRow r = TextRow(name, value, help, flags);
    r.kind = OptionKind::Custom, r.check = check;
    return r;
}

// Gives the last value stored. Values are kept under the long name, so asking for an alias finds
// nothing. A flag that was given is stored as an empty string and returns that, not the fallback.
std::string ParsedLine::text(const std::string& name, const std::string& fallback) const {
    const auto it = values.find(name);
    return it == values.end() || it->second.empty() ? fallback : it->second.back();
}

// The shared empty list lets this return a reference when the option was not given. A reference to
// real values lasts only as long as this ParsedLine and its entry.
const std::vector<std::string>& ParsedLine::all(const std::string& name) const {
    static const std::vector<std::string> none;
    const auto it = values.find(name);
    return it == values.end() ? none : it->second;
}

// No error test is needed for a Count or Number option, since checkValue has already accepted the
// whole text as a number.
double ParsedLine::number(const std::string& name, double fallback) const {
    return has(name) ? strtod(text(name).c_str(), nullptr) : fallback;
}

// Built at the first call and unchanged afterwards, so pointers from FindCommand and FindOption
// stay valid. The table copies kJson, kEffects and the other shared rows, so it should not be
// asked for before this file's own globals are initialised.
const std::vector<CommandHelp>& Commands() {
    static const std::vector<CommandHelp> commands = makeCommands();
    return commands;
}

const CommandHelp* FindCommand(const std::string& name) {
    for (const CommandHelp& c : Commands())
        if (name == c.name) return &c;
    return nullptr;
}

// An alias leads to the same row as the long name, and callers go on with the row's name: "-q"
// ends up stored as "--quiet".
const OptionRow* FindOption(const CommandHelp& command, const std::string& word) {
    for (const OptionRow& o : command.options)
        if (word == o.name || (o.alias && word == o.alias)) return &o;
    return nullptr;
}

// On failure width and height keep their old values and `error` says which sizes are allowed.
// Signs are refused by hand because strtol would take them.
bool ParseSize(const std::string& text, const char* option, LONG minW, LONG minH, LONG maxW, LONG maxH,
               LONG& width, LONG& height, std::string& error, const char* form) {
    const char* p = text.c_str();
    char* end = nullptr;
    // Base 10 is needed: with base 0, "0x10" would be read as one hexadecimal number. For
    // "720x576" this stops at the x with 720, and the second call reads 576 up to the end of the
    // text. Numbers too large for a long come back as its limit and fail the range test.
    const long x = strtol(p, &end, 10);
    bool ok = end != p && (*end == 'x' || *end == 'X') && *p != '-' && *p != '+';
    long y = 0;
    if (ok) {
        const char* second = end + 1;
        y = strtol(second, &end, 10);
        ok = end != second && !*end && *second != '-' && *second != '+';
    }
    if (ok && x >= minW && x <= maxW && y >= minH && y <= maxH) {
        width = x, height = y;
        return true;
    }
    error = Fmt("%s takes %s from %ldx%ld to %ldx%ld (not %s)", option, form, (long)minW, (long)minH, (long)maxW,
                (long)maxH, text.c_str());
    return false;
}

// Without the option the caller's width and height stay as they were, so callers set their
// defaults first. The error is dropped because checkValue has already accepted this text against
// the same row.
void ReadSize(const CommandHelp& command, const ParsedLine& line, const char* option, LONG& width, LONG& height) {
    const OptionRow* row = FindOption(command, option);
    if (!row || !line.has(option)) return;
    std::string ignored;
    ParseSize(line.text(option), row->name, (LONG)row->min, (LONG)(row->min2 ? row->min2 : row->min), (LONG)row->max,
              (LONG)(row->max2 ? row->max2 : row->max), width, height, ignored, row->value);
}

// On failure `out` may hold the words taken before the bad one, so it is to be used only after a
// true result.
bool ParseWords(const CommandHelp& command, const std::vector<std::string>& words, ParsedLine& out,
                std::string& error) {
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (optionsEnded || !isOptionWord(w)) {
            out.arguments.push_back(w);
            continue;
        }
        if (w == "--") {
            optionsEnded = true;
            continue;
        }
        // "--opt=value" is "--opt value".
        const size_t eq = w.compare(0, 2, "--") == 0 ? w.find('=') : std::string::npos;
        // Splits at the first equals sign, so "--set=soft=0.3" gives the name "--set" and the
        // value "soft=0.3". Words with a single dash are not split: "-q=1" is looked up whole and
        // is unknown.
        const std::string name = eq == std::string::npos ? w : w.substr(0, eq);
        const OptionRow* o = FindOption(command, name);
        if (!o) {
            error = UnknownOption(command, name);
            return false;
        }
        std::string value;
        if (o->kind == OptionKind::Flag) {
            if (eq != std::string::npos) {
                error = std::string(o->name) + " takes no value";
                return false;
            }
        } else if (eq != std::string::npos) {
            value = w.substr(eq + 1);
        } else if (i + 1 < words.size()) {
            // The next word is the value whatever it looks like, which is what makes "--f1 -3"
            // work. The increment keeps the loop from reading it again as an option.
            value = words[++i];
        } else {
            error = std::string(o->name) + " needs a value (" + o->value + ")";
            return false;
        }
        if (!checkValue(*o, value, error)) return false;
        std::vector<std::string>& kept = out.values[o->name];
        // The row's flags decide about repeats: kOnce refuses a second value, kRepeat keeps them
        // all in order, and with neither the last one replaces the earlier ones.
        if ((o->flags & kOnce) && !kept.empty()) {
            error = std::string(o->name) + " is given twice";
            return false;
        }
        if (!(o->flags & kRepeat)) kept.clear();
        kept.push_back(value);
    }
    const int n = (int)out.arguments.size();
    if (n < command.minArguments) {
        error = std::string(command.name) + " needs " + command.arguments;
        return false;
    }
    if (n > command.maxArguments) {
        // Commands that take no arguments have an empty description of them, so the message names
        // the first stray word instead.
        error = command.maxArguments == 0 ? "unexpected argument " + out.arguments[0]
                                          : std::string(command.name) + " takes " + command.arguments;
        return false;
    }
    return true;
}

// For callers that end on a bad line: the reason and the usage are already on stderr when this
// returns non-zero.
int ParseWords(const CommandHelp& command, const std::vector<std::string>& words, ParsedLine& out) {
    std::string error;
    return ParseWords(command, words, out, error) ? 0 : BadCommandLine(command, error);
}

std::string HelpText(const CommandHelp* command) {
    std::string out;
    if (!command) {
        out = "usage: txhost COMMAND [arguments]   (txhost help COMMAND, or COMMAND --help, for its options)\n\n";
        for (const CommandHelp& c : Commands()) {
            std::string line = std::string("  ") + c.name;
            // Pads to column 11 so the summaries line up: "  info" is 6 characters and gets 5
            // spaces. A longer name still gets one space. The option list below does the same with
            // column 22.
            line += std::string(line.size() < 11 ? 11 - line.size() : 1, ' ') + c.summary;
            out += line + "\n";
        }
        out += "\n  --version  the manager's version\n"
               "\nOptions take their value as --opt VALUE or --opt=VALUE; -- ends the options. Relative\n"
               "paths are taken from the folder txhost was started in; paths are shown as the host\n"
               "system writes them. An existing output is replaced unless -n is given.\n"
               "Exit codes: " + ExitCodeWords() + ".\n";
        return out;
    }
    out = std::string("usage: txhost ") + command->synopsis + "\n" + command->summary + "\n";
    if (!command->options.empty()) out += "\n";
    for (const OptionRow& o : command->options) {
        std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        if (o.alias) left += std::string(", ") + o.alias;
        left += std::string(left.size() < 22 ? 22 - left.size() : 1, ' ');
        std::string help = o.help;
        const std::string range = allowed(o);
        // Collects range, default and repeat note, joined by semicolons. "--frames" gets "1 to
        // 100000; default 25, ...", while "--set", whose help already ends in a bracket, gets ";
        // may be given more than once" inserted before it.
        std::string extra;
        if (!range.empty() && o.kind != OptionKind::Custom) extra = range;
        if (o.fallback) extra += std::string(extra.empty() ? "" : "; ") + "default " + o.fallback;
        if (o.flags & kRepeat) extra += std::string(extra.empty() ? "" : "; ") + "may be given more than once";
        // One pair of brackets: a help line that ends in its own gets the
        // range and default inside them.
        if (!extra.empty() && !help.empty() && help.back() == ')') help.insert(help.size() - 1, "; " + extra);
        else if (!extra.empty()) help += " (" + extra + ")";
        out += left + help + "\n";
    }
    out += std::string("\nexample: txhost ") + command->example + "\n";
    return out;
}

// Stays "unknown" when the file has no version resource, or none under the one language and code
// page block asked for.
std::string ManagerVersion() {
    std::string version = "unknown";
    wchar_t path[MAX_PATH];
    if (!GetModuleFileNameW(GetModuleHandleA("zfctxeff.dll"), path, MAX_PATH)) return version;
    DWORD handle = 0, n = GetFileVersionInfoSizeW(path, &handle);
    if (!n) return version;
    std::vector<BYTE> data(n);
    char* text = nullptr;
    UINT len = 0;
    // `text` points into `data`, so it has to be copied into the string before the function
    // returns. A length of 0 means an empty entry and leaves "unknown".
    if (GetFileVersionInfoW(path, 0, n, data.data()) &&
        VerQueryValueA(data.data(), "\\StringFileInfo\\040904b0\\FileVersion", (void**)&text, &len) && len)
        version = text;
    return version;
}

int RunCommandLine(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    // -q and -n may come before the command as well as after it.
    size_t first = 0;
    // Only remembered here, because whether the command accepts them is not known until it has
    // been found.
    bool quiet = false, noOverwrite = false;
    for (; first < words.size(); ++first) {
        const std::string& w = words[first];
        if (w == "-q" || w == "--quiet") quiet = true;
        else if (w == "-n" || w == "--no-overwrite") noOverwrite = true;
        else break;
    }
    if (first == words.size()) {   // no command: about (-q and -n alone too)
        const CommandHelp& about = *FindCommand("about");
        return about.run(about, ParsedLine());
    }
    const std::string head = first < words.size() ? words[first] : "";
    if (head == "--version") {
        printf("txhost %s\n", ManagerVersion().c_str());
        return kExitDone;
    }
    // An empty first word counts as a request for help too. The words after it go through the help
    // command's own row, which allows at most one, the command to explain.
    if (head == "help" || head == "--help" || head == "-h" || head.empty()) {
        const CommandHelp& help = *FindCommand("help");
        ParsedLine line;
        if (int bad = ParseWords(help, std::vector<std::string>(words.begin() + std::min(first + 1, words.size()),
                                                                words.end()), line))
            return bad;
        return help.run(help, line);
    }
    const CommandHelp* command = FindCommand(head);
    // Catches a line such as "txhost --json", where a list of similar command names would not
    // help. A lone "-" is not an option word and goes on to UnknownCommand.
    if (!command && isOptionWord(head)) {
        fprintf(stderr, "txhost: %s is an option of a command: name the command first (e.g. txhost about %s)\n"
                        "  txhost help lists the commands\n",
                head.c_str(), head.c_str());
        return kExitBadLine;
    }
    if (!command) return UnknownCommand(head);
    std::vector<std::string> rest(words.begin() + first + 1, words.end());
    // --help anywhere among the options shows the command's help instead.
    for (const std::string& w : rest) {
        if (w == "--") break;
        if (w == "--help" || w == "-h") {
            fputs(HelpText(command).c_str(), stdout);
            return kExitDone;
        }
    }
    ParsedLine line;
    if (int bad = ParseWords(*command, rest, line)) return bad;
    // Only a -n before the command needs this test; one after it has already been looked up in the
    // command's rows by ParseWords.
    if (noOverwrite && !command->writes) {
        return BadCommandLine(*command, std::string("-n applies to a command that writes files; ") + command->name +
                                            " writes none");
    }
    // Stored as if given after the command, so code that asks the ParsedLine sees no difference
    // between the two positions.
    if (noOverwrite) line.values["--no-overwrite"].push_back("");
    if (quiet) line.values["--quiet"].push_back("");
    // Both settings have to be in place before the effect folder is chosen and the command runs,
    // since they apply to the whole process and not just to this ParsedLine.
    SetQuiet(line.has("--quiet"));
    SetNoOverwrite(line.has("--no-overwrite"));
    if (int failed = takeEffectFolder(*command, line)) return failed;
    return command->run(*command, line);
}

int UnknownCommand(const std::string& word) {
    std::vector<std::string> names;
    for (const CommandHelp& c : Commands()) names.push_back(c.name);
    const std::string nearest = Nearest(word, names);
    // The temporary string behind c_str() lives until the end of the whole fprintf call, so the
    // text has to be used within this one statement.
    fprintf(stderr, "txhost: unknown command \"%s\"%s\n  txhost help lists the commands\n", word.c_str(),
            nearest.empty() ? "" : ("; did you mean " + nearest + "?").c_str());
    return kExitBadLine;
}

// Compares with this command's own options only, so an option that belongs to another command is
// reported as unknown here. The text is returned, not printed, because ParseWords passes it on as
// its error.
std::string UnknownOption(const CommandHelp& command, const std::string& word) {
    const std::string nearest = Nearest(word, optionNames(command));
    return "unknown option " + word + (nearest.empty() ? "" : "; did you mean " + nearest + "?");
}

// Prints and returns the exit code in one step, so that a command can end with "return
// BadCommandLine(...)" for mistakes the table cannot express.
int BadCommandLine(const CommandHelp& command, const std::string& message) {
    fprintf(stderr, "txhost %s: %s\nusage: txhost %s\n  txhost help %s lists its options\n", command.name,
            message.c_str(), command.synopsis, command.name);
    return kExitBadLine;
}

}  // namespace txhost
