// The mask pack installed beside EFFECTS (MASKS\): each file with its
// format and size, for txhost masks.
#pragma once
#include <string>
#include <vector>

namespace txhost {

struct MaskFile {
    std::string name;     // "CLOCK.PGM"
    std::string format;   // "8-bit PGM", "16-bit PGM", "PNG", ...
    long width = 0, height = 0;   // 0: not read from the header
};

// The image files of `folder` (with a closing backslash), by name.
std::vector<MaskFile> ListMasks(const std::string& folder);

// The pack's file that `name` names, by file name or by its name without
// the extension, in any letter case ("clouds" -> "...\\MASKS\\CLOUDS.PGM"),
// or "" when none does.
std::string FindPackMask(const std::string& folder, const std::string& name);

}  // namespace txhost
