/*
 * Turns the words of a render command into a RenderOptions in two steps: single options are copied
 * over first, then the combinations that one table row cannot express are checked. The frame count
 * is settled last, because without --frames it is derived from the keys. The first broken rule
 * ends the reading with a message in `error`, and the options may then be partly filled.
 */
#include "render_options.h"
#include <stdlib.h>
#include "command_line.h"
#include "render/frame_source.h"
#include "render/key_list.h"

namespace txhost {

bool ReadRenderOptions(const ParsedLine& line, RenderOptions& o, std::string& error) {
    const CommandHelp& command = *FindCommand("render");
    // Values were checked against their rows already.
    o.effect = line.arguments[0];
    // Two words would be an effect with only one source. The row holds just a least and a greatest
    // count, so this gap between them is refused here.
    if (line.arguments.size() == 2) {
        error = std::string("render takes ") + command.arguments;
        return false;
    }
    if (line.arguments.size() == 3) o.sourceA = line.arguments[1], o.sourceB = line.arguments[2];
    ReadSize(command, line, "--size", o.width, o.height);
    ReadSize(command, line, "--tiles", o.tilesX, o.tilesY);
    const bool framesGiven = line.has("--frames");
    if (framesGiven) o.frames = (DWORD)line.number("--frames");
    if (line.has("--fit")) ParseFit(line.text("--fit"), o.fit);
    if (line.has("--fps")) ParseRate(line.text("--fps"), o.fpsNum, o.fpsDen);
    o.reverse = line.has("--reverse");
    o.json = line.has("--json");
    o.tvRange = line.has("--tv-range");
    o.mask = line.text("--mask");
    o.outGiven = line.has("--out");
    // The folder already in `o` is its own fallback, so it stays when --out is absent; outGiven
    // keeps apart whether one was named.
    o.outFolder = line.text("--out", o.outFolder);
    o.sheet = line.text("--sheet");
    o.gif = line.text("--gif");
    o.y4m = line.text("--y4m");
    // Base 0 lets the prefix choose the notation: 16 and 0x10 both give 16, while 010 is octal and
    // gives 8.
    auto unsigned32 = [&](const char* name) { return (DWORD)strtoull(line.text(name).c_str(), nullptr, 0); };
    if (line.has("--param0")) o.param0 = unsigned32("--param0");
    if (line.has("--param1")) o.param1 = unsigned32("--param1");
    if (line.has("--param2")) o.param2 = unsigned32("--param2");
    if (line.has("--f1")) o.f1 = (float)line.number("--f1");
    if (line.has("--f2")) o.f2 = (float)line.number("--f2");
    o.sets = line.all("--set");
    const bool keysGiven = line.has("--keys"), atGiven = line.has("--at");
    // Both list parsers fill o.keys and report through `error`, which is tested just below. The
    // caller must therefore pass `error` in empty, or old text there would count as a failure.
    if (keysGiven) ParseKeyList(line.text("--keys"), o.keys, error);
    if (atGiven) ParseProgressList(line.text("--at"), o.keys, error);
    if (!error.empty()) return false;
    // --at names each frame's progress itself: one frame per value.
    if (atGiven && (framesGiven || keysGiven)) {
        error = "--at gives one frame per value: it goes without --frames and --keys";
        return false;
    }
    // Standard input is one stream, so it cannot supply two sources.
    if (o.sourceA == "-" && o.sourceB == "-") {
        error = "only one source can be standard input (-); give the other as a file or a named pipe";
        return false;
    }
    if (o.json && o.y4m == "-") {
        error = "--json and --y4m - both want stdout: write the stream to a file";
        return false;
    }
    const bool oneValue = atGiven && line.text("--at").find(',') == std::string::npos;
    // Without --frames the last key decides the length: frames count from 0, so a last key at
    // frame 47 makes 48 frames. A single --at value, one without a comma, makes exactly one frame.
    if (!o.keys.empty() && !framesGiven) o.frames = oneValue ? 1 : o.keys.back().nFrame + 1;
    // Otherwise a moving source's length may set the count.
    o.framesSet = framesGiven || !o.keys.empty();
    // A last key at frame 99999 makes 100000 frames and passes; one at 100000 is refused.
    if (o.frames > 100000) {
        error = "--keys: the last key's frame + 1 makes " + std::to_string(o.frames) +
                " frames; a render has 1 to 100000 (give --frames)";
        return false;
    }
    return true;
}

// The options are read only after the words have passed the parser, because ReadRenderOptions
// takes the first argument and the values as already checked.
bool ParseRenderOptions(const std::vector<std::string>& words, RenderOptions& options, std::string& error) {
    ParsedLine line;
    return ParseWords(*FindCommand("render"), words, line, error) && ReadRenderOptions(line, options, error);
}

}  // namespace txhost
