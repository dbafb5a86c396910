// txhost gallery --sheet FILE.png [--size WxH] [NAME ...]: every installed
// transition at progress 0.25, 0.5 and 0.75 on the default preview
// pictures, one row each with its group, title and file name, in the
// gallery tree's order; or only the effects or presets named, in the order
// given.
#pragma once
#include <string>
#include <vector>
#include <windows.h>

namespace txhost {

struct GalleryOptions {
    std::string sheet;
    LONG width = 160, height = 120;   // of each picture
    std::vector<std::string> names;   // effects (file name starts) or presets; empty: all
};

int RunGallery(const GalleryOptions& options);
int GalleryCommand(int argc, char** argv);

}  // namespace txhost
