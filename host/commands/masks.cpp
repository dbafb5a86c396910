// txhost masks: the installation's mask pack on stdout, and how render
// takes one; 1 when it is missing or empty.
#include <stdio.h>
#include <string>
#include <vector>
#include "command_line.h"
#include "commands.h"
#include "common/mask_pack.h"
#include "common/paths.h"

namespace txhost {

// The listing goes to stdout and the empty-pack message to stderr; the empty list returns early
// because the closing example takes its file name from masks.front().
int MasksCommand(const CommandHelp&, const ParsedLine&) {
    const std::string folder = InstallFolder() + "MASKS\\";
    const std::vector<MaskFile> masks = ListMasks(folder);
    const std::string shown = ShownPath(folder);
    if (masks.empty()) {
        fprintf(stderr, "txhost: no mask pack is installed: %s holds no mask picture\n", shown.c_str());
        return 1;
    }
    printf("Mask pack  %s  (%u files; dark areas change first)\n\n", shown.c_str(), (unsigned)masks.size());
    for (const MaskFile& m : masks) {
        // A mask whose width is zero is listed by name and format only, with no size columns.
        if (m.width) printf("  %-14s %-11s %ld x %ld\n", m.name.c_str(), m.format.c_str(), m.width, m.height);
        else printf("  %-14s %s\n", m.name.c_str(), m.format.c_str());
    }
    // The example path keeps the style of the shown folder: a backslash if it contains one, else a
    // slash. The separator is added only when the folder does not already end in one, since the
    // mask's name is joined straight on.
    const std::string sep = shown.find('\\') != std::string::npos ? "\\" : "/";
    std::string example = shown;
    if (!example.empty() && example.back() != '/' && example.back() != '\\') example += sep;
    printf("\nA mask transition takes one: txhost render MASKLUMA --mask %s%s\n", example.c_str(),
           masks.front().name.c_str());
    return 0;
}

}  // namespace txhost
