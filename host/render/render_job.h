// txhost render: one transition rendered frame by frame through the
// manager's vxApplyBegin / vxApply / vxApplyEnd.  The options come from the
// command table (commands/render_options.h reads them; `txhost help render`
// lists them).  EFFECT is a file name, title, number or preset name, as for
// `info` (effect_names.h); a preset's values go into the instance first,
// then the --param options, then each --set.  Outputs are checked, and the
// memory of the frames estimated, before the first frame is rendered.
//
// A and B may move (render/frame_source.h): a Y4M stream (a file, a named
// pipe, or "-" for standard input, one of the two at most) or an image
// sequence; frame n uses frame n of each.  Without --frames, --keys or --at
// the render has as many frames as the shortest moving source (a pipe's
// length is not known before its end: it needs one of them).  The first
// moving source's rate and pixel aspect go to the Y4M stream and the GIF,
// --fps where none states one.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include <windows.h>
#include "imaging/picture_fit.h"
#include "zfctxeff.h"

namespace txhost {

struct RenderOptions {
    std::string effect;
    std::string sourceA, sourceB;   // empty: default pictures; stills, Y4M streams or sequences
    unsigned fpsNum = 0, fpsDen = 0;  // --fps: the rate where no moving source states one
    bool framesSet = false;         // --frames, --keys or --at chose the frame count
    LONG width = 0, height = 0;     // 0: from the first source
    DWORD frames = 25;
    LONG tilesX = 1, tilesY = 1;
    bool reverse = false;
    std::string mask;               // empty: the instance's own mask source
    std::string outFolder = "frames";
    bool outGiven = false;          // --out named: PNG files also beside other outputs
    std::string sheet, gif, y4m;    // empty: not written; y4m "-" is stdout
    bool tvRange = false;           // --tv-range: the Y4M stream in TV range
    std::optional<DWORD> param0, param1, param2;
    std::optional<float> f1, f2;
    std::vector<TRACKKEY> keys;     // empty: the instance's own track
    Fit fit = Fit::Letterbox;
    bool json = false;              // a summary on stdout
    std::vector<std::string> sets;  // --set NAME=VALUE, by the module's parameter names
};

// The bytes a render of `o` (at its width and height) needs at its peak,
// and the most a 32-bit process can be expected to find for it.  Measured
// under Wine: 8192x8192 with a sheet (estimate 1809 MB) ran out at 1.2 GB
// resident; 7000x7000 with a sheet and a GIF (1470 MB) and 8192x8192 as PNG
// files (1407 MB) ran, at 1.0 and 0.8 GB resident.
unsigned long long RenderMemoryBytes(const RenderOptions& o);
constexpr unsigned long long kMemoryBudget = 1500ull << 20;

// Renders; the exit code: 0 done, 1 the manager or an image failed.
int RunRender(const RenderOptions& options);

}  // namespace txhost
