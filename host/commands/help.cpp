// txhost help [COMMAND]: every command with its summary, or one command's
// options, from the command table.
#include <stdio.h>
#include "command_line.h"
#include "commands.h"

namespace txhost {

int HelpCommand(const CommandHelp& command, int argc, char** argv) {
    if (argc == 0) {
        fputs(HelpText(nullptr).c_str(), stdout);
        return 0;
    }
    if (argc > 1) return BadCommandLine(command, "help takes one command");
    const CommandHelp* named = FindCommand(argv[0]);
    if (!named) return UnknownCommand(argv[0]);
    fputs(HelpText(named).c_str(), stdout);
    return 0;
}

}  // namespace txhost
