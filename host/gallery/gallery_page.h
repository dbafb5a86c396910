// txhost gallery --html FOLDER: every installed transition and every preset
// of the catalog as a page that works offline in any browser, from one
// folder of files (index.html and one picture strip per preview): a section
// per module with its title, group, file name and description, a card with
// the module's parameters at their defaults, and a card per preset with the
// settings it makes; each card plays its preview on the default preview
// pictures with a slider that scrubs progress from 0 to 1.  A box at the top
// keeps only the cards whose words contain what is typed.
#pragma once
#include <string>
#include <vector>
#include "imaging/images.h"
#include "zfctxeff.h"

namespace txhost {

// Frames per strip: progress 0, 0.05, ... 1 on the default key track.
constexpr unsigned kPageSteps = 21;

struct PageValue {
    std::string name, value, help;   // help: a tooltip, may be empty
};

struct PagePreset {
    std::string name, title;
    std::vector<PageValue> settings;   // the parameters it sets, by title
    std::string strip;
};

struct PageEntry {
    std::string title, group, fileName, description;
    std::vector<PageValue> parameters;   // by title at their defaults, else the raw fields
    std::string strip;                   // the strip's file name in the folder; empty: none
    std::vector<PagePreset> presets;
};

// The page's HTML for the entries, each strip `width` x `height` per frame.
std::string GalleryPageHtml(const std::vector<PageEntry>& entries, LONG width, LONG height);

// Renders every transition of the started catalog and every preset on `a`
// and `b` and writes the page into `folder` (made when missing); `presets`
// says how many presets it shows.  Transitions and presets that do not
// render go into `failed` and stay on the page without a preview.
bool WriteGalleryPage(CzTxEffect& fx, const std::string& folder, const Picture& a, const Picture& b,
                      Imaging& imaging, std::vector<std::string>& failed, size_t& presets, std::string& error);

}  // namespace txhost
