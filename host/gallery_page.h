// txhost gallery --html FOLDER: every installed transition as a page that
// works offline in any browser, from one folder of files (index.html and
// one picture strip per transition): an animated preview on the default
// preview pictures, a slider that scrubs progress from 0 to 1, and the
// title, group, file name, description and parameters of each.
#pragma once
#include <string>
#include <vector>
#include "host_images.h"
#include "zfctxeff.h"

namespace txhost {

// Frames per strip: progress 0, 0.05, ... 1 on the default key track.
constexpr unsigned kPageSteps = 21;

struct PageEntry {
    std::string title, group, fileName, description;
    std::vector<std::pair<std::string, std::string>> parameters;   // name, value
    std::string strip;   // the strip's file name in the folder
};

// The page's HTML for the entries, each strip `width` x `height` per frame.
std::string GalleryPageHtml(const std::vector<PageEntry>& entries, LONG width, LONG height);

// Renders every transition of the started catalog on `a` and `b` and
// writes the page into `folder` (made when missing).  Transitions that do
// not render go into `failed` and stay on the page without a preview.
bool WriteGalleryPage(CzTxEffect& fx, const std::string& folder, const Picture& a, const Picture& b,
                      Imaging& imaging, std::vector<std::string>& failed, std::string& error);

}  // namespace txhost
