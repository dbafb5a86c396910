// txhost render EFFECT [A B] [options]: frames of a transition (PNG files,
// a sheet, a GIF, a Y4M stream); 2 for a bad command line.
#include <string>
#include <vector>
#include "command_line.h"
#include "commands.h"
#include "render_options.h"

namespace txhost {

int RenderCommand(const CommandHelp& command, const ParsedLine& line) {
    RenderOptions o;
    std::string error;
    if (!ReadRenderOptions(line, o, error)) return BadCommandLine(command, error);
    return RunRender(o);
}

}  // namespace txhost
