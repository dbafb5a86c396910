// txhost's commands and their options as one table: each command's handler
// (commands.h), the help texts and the checks that name an unknown command or
// option and the nearest known one ("did you mean render?") come from it.
#pragma once
#include <string>
#include <vector>

namespace txhost {

struct OptionHelp {
    const char* name;    // "--size"
    const char* value;   // "WxH"; null for a flag
    const char* help;    // one line
};

struct CommandHelp {
    const char* name;       // "render"
    const char* synopsis;   // "render EFFECT [A B] [options]"
    const char* summary;    // one line
    std::vector<OptionHelp> options;
    int (*run)(const CommandHelp& command, int argc, char** argv);
};

const std::vector<CommandHelp>& Commands();
// txhost's whole command line (argv[0] the program): the command named
// first runs with the words after it.  No word runs about, a first "--json"
// about --json, a first "--help" or "-h" help; either of those after a
// command shows that command's options instead of running it.
int RunCommandLine(int argc, char** argv);
// The command named exactly `name`, or null.
const CommandHelp* FindCommand(const std::string& name);
// The option `word` of `command`, or null.
const OptionHelp* FindOption(const CommandHelp& command, const std::string& word);

// "txhost help": every command with its summary.  With a command: its
// synopsis and every option on a line of its own.
std::string HelpText(const CommandHelp* command);
// "--help" or "-h".
bool IsHelpWord(const std::string& word);
bool HasHelpWord(int argc, char** argv);

// The known name nearest to `word` (letter case ignored; an edit distance
// of at most a third of its length, or at least 2), or "" when none is close.
std::string Nearest(const std::string& word, const std::vector<std::string>& known);

// "txhost: unknown command "rendr"; did you mean render?" and how to list
// the commands, on stderr; 2, the exit code of a bad command line.
int UnknownCommand(const std::string& word);
// "unknown option --sheeet; did you mean --sheet?"
std::string UnknownOption(const CommandHelp& command, const std::string& word);
// "txhost CMD: <message>", the command's synopsis and where its options are
// listed, on stderr; 2.
int BadCommandLine(const CommandHelp& command, const std::string& message);

// The words of a command whose only options are --json and catalog's
// --retry NAME; the others are its arguments.
struct PlainWords {
    bool json = false;
    const char* retry = nullptr;
    std::vector<const char*> arguments;
};
// 0 when read; else a bad command line said on stderr and its exit code (2).
// Any argument is one unless `takesArguments`.
int ReadPlainWords(const CommandHelp& command, int argc, char** argv, PlainWords& out,
                   bool takesArguments = false);

}  // namespace txhost
