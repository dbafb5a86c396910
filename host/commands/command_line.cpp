#include "command_line.h"
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include "commands.h"

namespace txhost {

namespace {

const OptionHelp kHelp = {"--help", nullptr, "this help (also -h)"};
const OptionHelp kJson = {"--json", nullptr, "the same as JSON, for scripts"};

std::vector<CommandHelp> makeCommands() {
    return {
        {"about", "about [--json]", "versions and paths of the manager's modules", {kJson, kHelp}, AboutCommand},
        {"catalog", "catalog [--json] [--retry NAME]", "start the manager and print the gallery tree",
         {kJson, {"--retry", "NAME", "load the set-aside module NAME again first"}, kHelp}, CatalogCommand},
        {"info", "info EFFECT [--json]",
         "one effect's descriptor, parameters and presets (EFFECT: file name, title, number or preset)",
         {kJson, kHelp}, InfoCommand},
        {"presets", "presets [--json]", "every preset of the catalog (xfade's names among them) and its module",
         {kJson, kHelp}, PresetsCommand},
        {"render", "render EFFECT [A B] [options]",
         "frames of a transition from pictures, Y4M streams (- stdin) or image sequences A and B, or the default ones",
         {{"--size", "WxH", "frame size (default: A's size, or 720x576)"},
          {"--fit", "HOW", "another shape: letterbox (default), crop or stretch"},
          {"--frames", "N", "1 to 100000 (default 25, the last key's frame + 1, or the shortest moving source)"},
          {"--fps", "RATE", "frame rate of the Y4M stream and GIF where no source states one (default 25)"},
          {"--at", "P[,P...]", "one frame per progress value: 0.5, or 0,0.25,0.5,1"},
          {"--keys", "F:V,...", "key track, frame:progress pairs, e.g. \"0:0,12:1,24:0\""},
          {"--tiles", "CxR", "render as C x R tiles (default 1x1)"},
          {"--reverse", nullptr, "run the transition backwards"},
          {"--mask", "FILE", "a mask picture for a mask transition (see txhost masks)"},
          {"--param0", "N", "the instance's parameter 0 (decimal or 0x hex)"},
          {"--param1", "N", "the instance's parameter 1"},
          {"--param2", "N", "the instance's parameter 2"},
          {"--f1", "X", "the instance's first number parameter"},
          {"--f2", "X", "the instance's second number parameter"},
          {"--set", "NAME=VALUE", "a parameter by its name, in its unit (txhost info EFFECT lists them)"},
          {"--out", "FOLDER", "PNG files frame0001.png... (default folder: frames)"},
          {"--sheet", "FILE.png", "a contact sheet of the frames (at most 48)"},
          {"--gif", "FILE.gif", "an animated GIF at 25 frames per second"},
          {"--y4m", "FILE", "a YUV4MPEG2 stream; - writes it to stdout"},
          {"--tv-range", nullptr, "Y4M in TV range (16-235 luma) instead of full range"},
          {"--json", nullptr, "a summary of the render as JSON on stdout"},
          kHelp}, RenderCommand},
        {"gallery", "gallery --sheet FILE.png | --html FOLDER [--size WxH] [EFFECT|PRESET ...]",
         "every installed transition on one sheet, or as a page to browse",
         {{"--sheet", "FILE.png", "every transition at 0.25, 0.5 and 0.75 on one picture"},
          {"--html", "FOLDER", "every transition and preset as an offline page (index.html, pictures) in FOLDER"},
          {"--size", "WxH", "size of each picture, 16x16 to 1920x1080 (default 160x120)"},
          kHelp}, GalleryCommand},
        {"masks", "masks", "the installed mask pack, for render --mask", {kHelp}, MasksCommand},
        {"check", "check MODULE.TXE [--json]",
         "an effect module (a file, or an installed name) against the contract",
         {kJson, kHelp}, CheckCommand},
        {"inspect", "inspect FILE [--cache | --stream] [--json]",
         "a catalog cache file or a packed instance stream, field by field",
         {{"--cache", nullptr, "read FILE as a catalog cache file"},
          {"--stream", nullptr, "read FILE as a packed instance stream"},
          kJson, kHelp}, InspectCommand},
        {"help", "help [COMMAND]", "this list, or one command's options", {}, HelpCommand},
    };
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return s;
}

size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

std::vector<std::string> optionNames(const CommandHelp& c) {
    std::vector<std::string> names;
    for (const OptionHelp& o : c.options) names.push_back(o.name);
    return names;
}

}  // namespace

const std::vector<CommandHelp>& Commands() {
    static const std::vector<CommandHelp> commands = makeCommands();
    return commands;
}

const CommandHelp* FindCommand(const std::string& name) {
    for (const CommandHelp& c : Commands())
        if (name == c.name) return &c;
    return nullptr;
}

const OptionHelp* FindOption(const CommandHelp& command, const std::string& word) {
    for (const OptionHelp& o : command.options)
        if (word == o.name) return &o;
    return nullptr;
}

std::string HelpText(const CommandHelp* command) {
    std::string out;
    if (!command) {
        out = "usage: txhost COMMAND [arguments]   (txhost help COMMAND, or COMMAND --help, for its options)\n\n";
        for (const CommandHelp& c : Commands()) {
            std::string line = std::string("  ") + c.name;
            line += std::string(line.size() < 11 ? 11 - line.size() : 1, ' ') + c.summary;
            out += line + "\n";
        }
        out += "\nRelative paths are taken from the folder txhost was started in. Exit codes: 0 done,\n"
               "1 failed, 2 bad command line.\n";
        return out;
    }
    out = std::string("usage: txhost ") + command->synopsis + "\n" + command->summary + "\n";
    if (!command->options.empty()) out += "\n";
    for (const OptionHelp& o : command->options) {
        std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        left += std::string(left.size() < 22 ? 22 - left.size() : 1, ' ');
        out += left + o.help + "\n";
    }
    return out;
}

int RunCommandLine(int argc, char** argv) {
    const CommandHelp& about = *FindCommand("about");
    if (argc < 2) return about.run(about, 0, argv + 1);
    const std::string first = argv[1];
    if (first == "help" || IsHelpWord(first)) {
        const CommandHelp& help = *FindCommand("help");
        return help.run(help, argc - 2, argv + 2);
    }
    const CommandHelp* command = FindCommand(first);
    if (!command) return first == "--json" ? about.run(about, 1, argv + 1) : UnknownCommand(first);
    if (HasHelpWord(argc - 2, argv + 2)) {
        fputs(HelpText(command).c_str(), stdout);
        return 0;
    }
    return command->run(*command, argc - 2, argv + 2);
}

bool IsHelpWord(const std::string& word) { return word == "--help" || word == "-h"; }

bool HasHelpWord(int argc, char** argv) {
    for (int i = 0; i < argc; ++i)
        if (IsHelpWord(argv[i])) return true;
    return false;
}

std::string Nearest(const std::string& word, const std::vector<std::string>& known) {
    const std::string w = lower(word);
    std::string best;
    size_t bestDistance = (size_t)-1;
    for (const std::string& k : known) {
        const std::string lk = lower(k);
        // A start of the name is as nearest as a one-letter slip.
        size_t d = lk.compare(0, w.size(), w) == 0 && w.size() >= 2 ? 1 : editDistance(w, lk);
        if (d < bestDistance) bestDistance = d, best = k;
    }
    const size_t allowed = std::max<size_t>(2, w.size() / 3);
    return bestDistance <= allowed ? best : "";
}

int UnknownCommand(const std::string& word) {
    std::vector<std::string> names;
    for (const CommandHelp& c : Commands()) names.push_back(c.name);
    const std::string nearest = Nearest(word, names);
    fprintf(stderr, "txhost: unknown command \"%s\"%s\n  txhost help lists the commands\n", word.c_str(),
            nearest.empty() ? "" : ("; did you mean " + nearest + "?").c_str());
    return 2;
}

std::string UnknownOption(const CommandHelp& command, const std::string& word) {
    const std::string nearest = Nearest(word, optionNames(command));
    return "unknown option " + word + (nearest.empty() ? "" : "; did you mean " + nearest + "?");
}

int BadCommandLine(const CommandHelp& command, const std::string& message) {
    fprintf(stderr, "txhost %s: %s\nusage: txhost %s\n  txhost help %s lists its options\n", command.name,
            message.c_str(), command.synopsis, command.name);
    return 2;
}

int ReadPlainWords(const CommandHelp& command, int argc, char** argv, PlainWords& out, bool takesArguments) {
    for (int i = 0; i < argc; ++i) {
        const std::string w = argv[i];
        const bool known = FindOption(command, w) != nullptr;
        if (w == "--json" && known) out.json = true;
        else if (w == "--retry" && known && i + 1 < argc) out.retry = argv[++i];
        else if (w == "--retry" && known) return BadCommandLine(command, "--retry needs a module file name");
        else if (w.size() > 1 && w[0] == '-') return BadCommandLine(command, UnknownOption(command, w));
        else out.arguments.push_back(argv[i]);
    }
    if (takesArguments || out.arguments.empty()) return 0;
    return BadCommandLine(command, std::string("unexpected argument ") + out.arguments[0]);
}

}  // namespace txhost
