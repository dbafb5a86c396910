// One handler per txhost command, each in its own file here.  A handler is
// given its row of the command table (command_line.h) and the words after
// the command's name; it returns the exit code.
#pragma once

namespace txhost {

struct CommandHelp;

int AboutCommand(const CommandHelp& command, int argc, char** argv);
int CatalogCommand(const CommandHelp& command, int argc, char** argv);
int InfoCommand(const CommandHelp& command, int argc, char** argv);
int PresetsCommand(const CommandHelp& command, int argc, char** argv);
int RenderCommand(const CommandHelp& command, int argc, char** argv);
int GalleryCommand(const CommandHelp& command, int argc, char** argv);
int MasksCommand(const CommandHelp& command, int argc, char** argv);
int CheckCommand(const CommandHelp& command, int argc, char** argv);
int InspectCommand(const CommandHelp& command, int argc, char** argv);
int HelpCommand(const CommandHelp& command, int argc, char** argv);

}  // namespace txhost
