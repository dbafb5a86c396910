// txhost's commands and their options as one table: the help texts come
// from it, and so do the checks that name an unknown command or option and
// the nearest known one ("did you mean render?").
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
};

const std::vector<CommandHelp>& Commands();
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

}  // namespace txhost
