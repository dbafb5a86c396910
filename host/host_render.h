// txhost render: one transition rendered frame by frame through the
// manager's vxApplyBegin / vxApply / vxApplyEnd, each frame written as a PNG.
//
//   txhost render EFFECT [A B] [--size WxH] [--frames N] [--tiles CxR]
//                 [--reverse] [--mask FILE] [--out FOLDER]
//
// EFFECT is the start of a module file name, as for `info`.  A and B are
// image files for the two sources; without them the default preview
// pictures 0 and 1 are used.  The size defaults to A's size, or 720x576 for
// the default pictures; frames default to 25, tiles to 1x1, the folder to
// "frames".  A progress line goes to stderr.
#pragma once
#include <string>
#include <vector>
#include <windows.h>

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
};

// Parses the words after "render"; false with `error` for a bad command line.
bool ParseRenderOptions(const std::vector<std::string>& words, RenderOptions& options,
                        std::string& error);

// Renders; the exit code: 0 done, 1 the manager or an image failed.
int RunRender(const RenderOptions& options);

// The command: parses, then renders; 2 for a bad command line.
int RenderCommand(int argc, char** argv);

}  // namespace txhost
