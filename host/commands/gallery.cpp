// txhost gallery --sheet FILE.png | --html FOLDER [--size WxH] [NAME ...]:
// every installed transition (or the named ones) on one sheet, or as a page
// to browse.
#include <stdio.h>
#include <string>
#include "command_line.h"
#include "commands.h"
#include "gallery/gallery_job.h"

namespace txhost {

// Words that do not start with "-" gather as transition names; an option that takes a value
// consumes the next word too. The loop stops at the first error, so that is the one reported.
int GalleryCommand(const CommandHelp& command, int argc, char** argv) {
    GalleryOptions o;
    std::string error;
    for (int i = 0; i < argc && error.empty(); ++i) {
        const std::string w = argv[i];
        const OptionHelp* option = FindOption(command, w);
        if (!option && !w.empty() && w[0] != '-') {
            o.names.push_back(w);
        } else if (!option || !option->value) {
            // A lone "-" and an empty word also end here, as unexpected arguments.
            error = w.size() > 1 && w[0] == '-' ? UnknownOption(command, w) : "unexpected argument " + w;
        } else if (i + 1 >= argc) {
            error = w + " needs a value (" + option->value + ")";
        } else {
            const std::string v = argv[++i];
            if (w == "--sheet") o.sheet = v;
            if (w == "--html") o.html = v;
            long x = 0, y = 0;
            char tail = 0;
            // The trailing %c catches leftovers: "640x360" converts two fields and passes,
            // "640x360p" converts three and is refused.
            if (w == "--size" && (sscanf(v.c_str(), "%ldx%ld%c", &x, &y, &tail) != 2 || x < 16 || y < 16 ||
                                  x > 1920 || y > 1080))
                error = "--size takes WxH from 16x16 to 1920x1080";
            if (w == "--size") o.width = x, o.height = y;
        }
    }
    // --sheet and --html may be given together; at least one is required.
    if (error.empty() && o.sheet.empty() && o.html.empty()) error = "gallery needs --sheet FILE.png or --html FOLDER";
    if (!error.empty()) return BadCommandLine(command, error);
    return RunGallery(o);
}

}  // namespace txhost
