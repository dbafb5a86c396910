// txhost render's command line read into a render job's options: the words
// go through the command table's parser (command_line.h), then the rules
// that tie options together (--at without --frames and --keys, one stdout,
// one stdin).
#pragma once
#include <string>
#include <vector>
#include "render/render_job.h"

namespace txhost {

class ParsedLine;

// The parsed words of "render" as options; false with `error` for a bad
// command line.
bool ReadRenderOptions(const ParsedLine& line, RenderOptions& options, std::string& error);
// The words after "render", parsed and read; false with `error`.
bool ParseRenderOptions(const std::vector<std::string>& words, RenderOptions& options, std::string& error);

}  // namespace txhost
