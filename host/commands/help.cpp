// txhost help [COMMAND]: every command with its summary, or one command's
// options, from the command table.
#include <stdio.h>
#include "command_line.h"
#include "commands.h"

namespace txhost {

int HelpCommand(const CommandHelp&, const ParsedLine& line) {
    if (line.arguments.empty()) {
        fputs(HelpText(nullptr).c_str(), stdout);
        return 0;
    }
    const CommandHelp* named = FindCommand(line.arguments[0]);
    if (!named) return UnknownCommand(line.arguments[0]);
    fputs(HelpText(named).c_str(), stdout);
    return 0;
}

}  // namespace txhost
