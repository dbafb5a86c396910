// txhost gallery --sheet FILE.png [--size WxH] [NAME ...]: every installed
// transition at progress 0.25, 0.5 and 0.75 on the default preview
// pictures, one row each with its group, title and file name, in the
// gallery tree's order; or only the effects or presets named, in the order
// given.  --html FOLDER writes the same transitions as a page
// (gallery_page.h).
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "imaging/images.h"
#include "zfctxeff.h"

namespace txhost {

struct GalleryOptions {
    std::string sheet;                // empty: no sheet
    std::string html;                 // empty: no page; else its folder
    LONG width = 160, height = 120;   // of each picture
    std::vector<std::string> names;   // effects or presets, named as for info; empty: all
};

int RunGallery(const GalleryOptions& options);

// Frames `which` (1-based) of a render of `frames` frames of the effect on
// the default key track (with a preset's values when `preset` names one),
// at the sources' size, into `out`; false when one does not render (the
// pictures before it are kept).
bool RenderProgressFrames(CzTxEffect& fx, int effectNo, const Picture& a, const Picture& b, DWORD frames,
                          const std::vector<DWORD>& which, std::vector<Picture>& out,
                          const std::string& preset = "");

}  // namespace txhost
