/*
 * Names the PNG frames of a render and keeps the list that tells a later run which files it may
 * delete. WriteFrameManifest and FirstExistingFrame rebuild names from the frame number and the
 * total, so they need the same total the files were named with.
 */
#include "frame_folder.h"
#include "common/wide_files.h"
#include <stdio.h>
#include <string.h>
#include <vector>
#include "common/text.h"
#include "common/whole_file.h"

namespace txhost {

namespace {

const char kHeading[] = "# frame files txhost render wrote into this folder; the next render here removes them\n";

// A listed name is a plain file name of this folder, nothing else.
bool plainName(const std::string& name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name != "." && name != "..";
}

}  // namespace

std::string FrameFileName(DWORD n, DWORD frames) {
    int digits = 4;
    // Each further power of ten adds a digit: 12000 frames give five, so frame 7 is frame00007.png
    // and names sort in frame order.
    for (DWORD f = frames; f >= 10000; f /= 10) ++digits;
    char name[40];
    snprintf(name, sizeof name, "frame%0*lu.png", digits, (unsigned long)n);
    return name;
}

unsigned RemoveListedFrames(const std::string& folder) {
    const std::string manifest = folder + "\\" + kFrameManifest;
    FILE* f = OpenStdio(manifest, "rb");
    if (!f) return 0;
    unsigned removed = 0;
    char line[512];
    while (fgets(line, sizeof line, f)) {
        std::string name = line;
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        // Entries with a separator or colon are skipped, which keeps the deletion to names in this
        // folder.
        if (name.empty() || name[0] == '#' || !plainName(name)) continue;
        if (RemoveFile(folder + "\\" + name)) ++removed;
    }
    fclose(f);
    RemoveFile(manifest);
    return removed;
}

bool WriteFrameManifest(const std::string& folder, DWORD written, DWORD frames, std::string& error) {
    const std::string manifest = folder + "\\" + kFrameManifest;
    FILE* f = OpenStdio(PartName(manifest), "wb");
    bool ok = f && fputs(kHeading, f) >= 0;
    for (DWORD n = 1; ok && n <= written; ++n) ok = fprintf(f, "%s\n", FrameFileName(n, frames).c_str()) > 0;
    // The file is closed even after a failed write, and a failing close counts too, since buffered
    // text may reach the disk only then.
    if (f) ok = fclose(f) == 0 && ok;
    if (!ok) {
        DiscardPart(manifest);
        error = "the list of frame files " + manifest + " cannot be written";
        return false;
    }
    return CommitPart(manifest, error);
}

std::string FirstExistingFrame(const std::string& folder, DWORD frames) {
    for (DWORD n = 1; n <= frames; ++n) {
        const std::string path = folder + "\\" + FrameFileName(n, frames);
        if (FileAttributes(path) != INVALID_FILE_ATTRIBUTES) return path;
    }
    return "";
}

}  // namespace txhost
