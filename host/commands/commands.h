// One handler per txhost command, each in its own file here.  A handler is
// given its row of the command table (command_line.h) and the words after
// the command's name as the table's parser read them; it returns the exit
// code (common/exit_codes.h).
#pragma once

namespace txhost {

struct CommandHelp;
class ParsedLine;

int AboutCommand(const CommandHelp& command, const ParsedLine& line);
int CatalogCommand(const CommandHelp& command, const ParsedLine& line);
int InfoCommand(const CommandHelp& command, const ParsedLine& line);
int PresetsCommand(const CommandHelp& command, const ParsedLine& line);
int RenderCommand(const CommandHelp& command, const ParsedLine& line);
int GalleryCommand(const CommandHelp& command, const ParsedLine& line);
int MasksCommand(const CommandHelp& command, const ParsedLine& line);
int CheckCommand(const CommandHelp& command, const ParsedLine& line);
int InspectCommand(const CommandHelp& command, const ParsedLine& line);
int HelpCommand(const CommandHelp& command, const ParsedLine& line);

}  // namespace txhost
