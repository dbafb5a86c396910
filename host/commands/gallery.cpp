// txhost gallery --sheet FILE.png | --html FOLDER [--size WxH] [NAME ...]:
// every installed transition (or the named ones) on one sheet, or as a page
// to browse.
#include <stdio.h>
#include <string>
#include "command_line.h"
#include "commands.h"
#include "gallery/gallery_job.h"

namespace txhost {

int GalleryCommand(const CommandHelp& command, const ParsedLine& line) {
    GalleryOptions o;
    o.names = line.arguments;
    o.sheet = line.text("--sheet");
    o.html = line.text("--html");
    std::string error;
    ReadSize(command, line, "--size", o.width, o.height);
    if (o.sheet.empty() && o.html.empty()) error = "gallery needs --sheet FILE.png or --html FOLDER";
    if (!error.empty()) return BadCommandLine(command, error);
    return RunGallery(o);
}

}  // namespace txhost
