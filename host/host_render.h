// txhost render: one transition rendered frame by frame through the
// manager's vxApplyBegin / vxApply / vxApplyEnd.
//
//   txhost render EFFECT [A B] [--size WxH] [--frames N] [--tiles CxR]
//                 [--reverse] [--mask FILE] [--out FOLDER]
//                 [--sheet FILE.png] [--gif FILE.gif] [--y4m FILE|-]
//                 [--param0 N] [--param1 N] [--param2 N] [--f1 X] [--f2 X]
//                 [--set NAME=VALUE ...]
//                 [--keys "0:0,12:1,24:0" | --at 0,0.25,0.5]
//
// EFFECT is the start of a module file name, as for `info`, or a preset
// name (`txhost presets`), whose values the instance takes first.  --set
// NAME=VALUE sets a described parameter in its unit after the --param
// options; a value out of range or not among the choices exits with 2.  A and B are
// image files for the two sources (what ReadImageFile reads), scaled to
// --size; without them the default preview pictures 0 and 1 are used.  The
// size defaults to A's size, or 720x576 for the default pictures; frames
// default to 25 (or the last key's frame + 1), tiles to 1x1.  The frames go
// to PNG files in --out ("frames") unless a sheet, GIF or Y4M stream is
// asked for without --out.  The --param and --f options set the instance's
// parameters, --keys its key track; --at renders one frame per progress
// value given.  A progress bar goes to stderr when it
// is a terminal.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include <windows.h>
#include "zfctxeff.h"

namespace txhost {

struct RenderOptions {
    std::string effect;
    std::string sourceA, sourceB;   // empty: default pictures
    LONG width = 0, height = 0;     // 0: from the first source
    DWORD frames = 25;
    LONG tilesX = 1, tilesY = 1;
    bool reverse = false;
    std::string mask;               // empty: the instance's own mask source
    std::string outFolder = "frames";
    bool outGiven = false;          // --out named: PNG files also beside other outputs
    std::string sheet, gif, y4m;    // empty: not written; y4m "-" is stdout
    std::optional<DWORD> param0, param1, param2;
    std::optional<float> f1, f2;
    std::vector<TRACKKEY> keys;     // empty: the instance's own track
    std::vector<std::string> sets;  // --set NAME=VALUE, by the module's parameter names
};

// Parses the words after "render"; false with `error` for a bad command line.
bool ParseRenderOptions(const std::vector<std::string>& words, RenderOptions& options,
                        std::string& error);

// Renders; the exit code: 0 done, 1 the manager or an image failed.
int RunRender(const RenderOptions& options);

// The command: parses, then renders; 2 for a bad command line.
int RenderCommand(int argc, char** argv);

}  // namespace txhost
