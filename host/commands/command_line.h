// txhost's commands and their options as one table: each command's handler
// (commands.h), its options as rows, the help texts, the one parser every
// command's words go through and the checks that name an unknown command or
// option and the nearest known one ("did you mean render?") come from it.
//
// An option is a row: its name, kind, value word, range or choices, default
// as help says it, help line and flags.  The parser checks a value against
// its row (a count or number in its range, a size in its bounds, a choice
// among its words, an output file's extension against the format written,
// "-" only where the row takes standard output) and keeps it under the
// option's name in a ParsedLine, the destination every command reads from.
// A new option is a new row, plus the line of its command that reads it.
#pragma once
#include <windows.h>
#include <map>
#include <string>
#include <vector>

namespace txhost {

enum class OptionKind {
    Flag,     // no value
    Text,     // any word
    Input,    // a file or folder read
    Output,   // a file written; `choices` the extensions of the format written
    Folder,   // a folder written into
    Count,    // a whole number in [min, max]
    Number,   // a finite number in [min, max]
    Size,     // WxH, each way in [min, max] (height in [min2, max2] when max2 is set)
    Choice,   // one of the words of `choices`, "letterbox|crop|stretch"
    Custom,   // checked by `check`
};

enum OptionFlags : unsigned {
    kRepeat = 1,   // may be given more than once; every value is kept, in order
    kStdout = 2,   // "-" is standard output
    kStdin = 4,    // "-" is standard input
    kOnce = 8,     // given twice is refused (not the last one taken)
};

struct OptionRow {
    const char* name = "";          // "--size"
    const char* alias = nullptr;    // "-q"
    OptionKind kind = OptionKind::Flag;
    const char* value = nullptr;    // "WxH", as help shows it; null for a flag
    double min = 0, max = 0;        // Count, Number, Size
    double min2 = 0, max2 = 0;      // Size: the height's bounds when they differ
    const char* choices = nullptr;  // Choice: the words; Output: the extensions ("png")
    const char* fallback = nullptr; // the default as help says it
    const char* help = "";
    unsigned flags = 0;
    // Custom: true when `value` is good, else false with the reason.
    bool (*check)(const std::string& value, std::string& error) = nullptr;
};

// Row builders, so that a table reads as a list of options.
OptionRow FlagRow(const char* name, const char* help, const char* alias = nullptr);
OptionRow TextRow(const char* name, const char* value, const char* help, unsigned flags = 0);
OptionRow InputRow(const char* name, const char* value, const char* help, unsigned flags = 0);
OptionRow OutputRow(const char* name, const char* value, const char* extensions, const char* help,
                    unsigned flags = 0);
OptionRow FolderRow(const char* name, const char* value, const char* fallback, const char* help);
OptionRow CountRow(const char* name, const char* value, double min, double max, const char* fallback,
                   const char* help);
OptionRow NumberRow(const char* name, const char* value, double min, double max, const char* fallback,
                    const char* help);
OptionRow SizeRow(const char* name, const char* value, LONG minW, LONG minH, LONG maxW, LONG maxH,
                  const char* fallback, const char* help);
OptionRow ChoiceRow(const char* name, const char* value, const char* choices, const char* fallback,
                    const char* help);
OptionRow CustomRow(const char* name, const char* value, bool (*check)(const std::string&, std::string&),
                    const char* help, unsigned flags = 0);

// The words of one command as the parser read them.
class ParsedLine {
public:
    std::vector<std::string> arguments;                       // the words that are not options
    std::map<std::string, std::vector<std::string>> values;   // by option name, every value in order

    bool has(const std::string& name) const { return values.count(name) != 0; }
    // The last value given, or `fallback`.
    std::string text(const std::string& name, const std::string& fallback = "") const;
    const std::vector<std::string>& all(const std::string& name) const;
    // A Count or Number row's last value (checked by the parser).
    double number(const std::string& name, double fallback = 0) const;
};

struct CommandHelp {
    const char* name;       // "render"
    const char* synopsis;   // "render EFFECT [A B] [options]"
    const char* summary;    // one line
    std::vector<OptionRow> options;
    int minArguments, maxArguments;   // the words that are not options
    const char* arguments;  // what they are, for a wrong number: "an effect and either no source or two"
    const char* example;    // one command line that works on an installation, run by the tests
    int (*run)(const CommandHelp& command, const ParsedLine& line);
    bool writes = false;    // takes -n / --no-overwrite
};

const std::vector<CommandHelp>& Commands();
// txhost's whole command line (argv[0] the program), in UTF-8.  No word runs
// about; "--help" or "-h" first is help, "--version" the version; -q and -n
// may come before the command too.  Any other option before a command is
// refused: it belongs to a command.
int RunCommandLine(int argc, char** argv);
// The command named exactly `name`, or null.
const CommandHelp* FindCommand(const std::string& name);
// The option `word` (its name or alias) of `command`, or null.
const OptionRow* FindOption(const CommandHelp& command, const std::string& word);

// The words after a command's name checked against its rows.  0 when read;
// else a bad command line said on stderr and its exit code (2).
int ParseWords(const CommandHelp& command, const std::vector<std::string>& words, ParsedLine& out);
// The same, with the message in `error` instead of on stderr.
bool ParseWords(const CommandHelp& command, const std::vector<std::string>& words, ParsedLine& out,
                std::string& error);

// "txhost help": every command with its summary.  With a command: its
// synopsis, every option on a line of its own with its range or choices and
// default, and its example.
std::string HelpText(const CommandHelp* command);

// "txhost: unknown command "rendr"; did you mean render?" and how to list
// the commands, on stderr; 2, the exit code of a bad command line.
int UnknownCommand(const std::string& word);
// "unknown option --sheeet; did you mean --sheet?"
std::string UnknownOption(const CommandHelp& command, const std::string& word);
// "txhost CMD: <message>", the command's synopsis and where its options are
// listed, on stderr; 2.
int BadCommandLine(const CommandHelp& command, const std::string& message);

// "WxH" (or "WXH") with each way in [minW..maxW] and [minH..maxH]; false
// with the reason naming `option` otherwise.  The one size parser.
bool ParseSize(const std::string& text, const char* option, LONG minW, LONG minH, LONG maxW, LONG maxH,
               LONG& width, LONG& height, std::string& error, const char* form = "WxH");
// A Size row's value of `line` into width and height (checked already).
void ReadSize(const CommandHelp& command, const ParsedLine& line, const char* option, LONG& width, LONG& height);

// The version of the manager txhost runs with, "1.2.3.4", or "unknown".
std::string ManagerVersion();

}  // namespace txhost
