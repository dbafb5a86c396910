/*
 * Lists the image files of a mask folder with their format and size, and finds one of them by
 * name. ListMasks filters by extension, lets describe read the first bytes of each file and sorts
 * the result. FindPackMask walks that same list, so each look-up reads the folder afresh. The
 * folder is joined to the name as it stands and must end in a separator.
 */
#include "mask_pack.h"
#include "wide_files.h"
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include "paths.h"

namespace txhost {

namespace {

// Format and size from the first bytes: PGM's text header, PNG's IHDR, BMP's
// info header; other files by their extension only.
MaskFile describe(const std::string& path, const std::string& name) {
    MaskFile m;
    m.name = name;
    unsigned char head[64] = {};
    DWORD got = 0;
    HANDLE h = OpenFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (h != INVALID_HANDLE_VALUE) {
        // One byte fewer than the buffer, so the zero at its end stops sscanf.
        ReadFile(h, head, sizeof head - 1, &got, nullptr);
        CloseHandle(h);
    }
    if (got > 2 && head[0] == 'P' && (head[1] == '5' || head[1] == '2')) {
        long maxValue = 0;
        // A # comment before the numbers leaves fewer than three, and the format is then plain
        // "PGM".
        if (sscanf(reinterpret_cast<const char*>(head) + 2, "%ld %ld %ld", &m.width, &m.height, &maxValue) == 3)
            m.format = maxValue > 255 ? "16-bit PGM" : "8-bit PGM";
        else
            m.format = "PGM";
    } else if (got >= 24 && memcmp(head, "\x89PNG", 4) == 0) {
        // PNG stores the high byte first: 00 00 02 80 is 640.
        m.width = (long)((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19]);
        m.height = (long)((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23]);
        m.format = "PNG";
    } else if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
        m.width = (long)(head[18] | (head[19] << 8) | (head[20] << 16) | ((unsigned)head[21] << 24));
        // A BMP stored top-down has a negative height; -480 is listed as 480.
        m.height = labs((long)(head[22] | (head[23] << 8) | (head[24] << 16) | ((unsigned)head[25] << 24)));
        m.format = "BMP";
    } else {
        const size_t dot = name.rfind('.');
        m.format = dot == std::string::npos ? "file" : name.substr(dot + 1);
    }
    return m;
}

bool isImageName(const std::string& name) {
    static const char* const kExtensions[] = {".PGM", ".PPM", ".PNG", ".BMP", ".TIF", ".TIFF", ".JPG", ".JPEG", ".GIF"};
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    for (const char* e : kExtensions)
        if (_stricmp(name.c_str() + dot, e) == 0) return true;
    return false;
}

}  // namespace

std::vector<MaskFile> ListMasks(const std::string& folder) {
    std::vector<MaskFile> masks;
    for (const std::string& name : FilesIn(folder, "*"))
        if (isImageName(name.c_str())) masks.push_back(describe(folder + name, name));
    // Also settles which file FindPackMask takes for a shared stem: A.BMP comes before A.PNG.
    std::sort(masks.begin(), masks.end(), [](const MaskFile& a, const MaskFile& b) { return a.name < b.name; });
    return masks;
}

std::string FindPackMask(const std::string& folder, const std::string& name) {
    // Refusing separators and colons keeps the look-up to plain names in the folder.
    if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return "";
    for (const MaskFile& m : ListMasks(folder)) {
        const size_t dot = m.name.rfind('.');
        const std::string stem = dot == std::string::npos ? m.name : m.name.substr(0, dot);
        if (_stricmp(m.name.c_str(), name.c_str()) == 0 || _stricmp(stem.c_str(), name.c_str()) == 0)
            return folder + m.name;
    }
    return "";
}

}  // namespace txhost
