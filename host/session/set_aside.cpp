/*
 * Reads, edits and describes the manager's list of modules that ended the process during a scan.
 * The file is a 12-byte header, a count and that many TXASIDE records; reading accepts it whole or
 * gives no entries, and a retry rewrites it without one record. The scan marker is a separate file
 * holding a single such record, from which a crash report names the module being scanned. Both
 * kinds of text share the same wording for the step reached.
 */
#include "set_aside.h"
#include "common/wide_files.h"
#include <stdio.h>
#include <string.h>
#include "svcCommon.h"

namespace txhost {

namespace {

constexpr DWORD kHeaderSize = 12;

const char* stepWords(BYTE step) {
    switch (step) {
    case TXASIDE_LOADING: return "while it was being loaded (its start-up code)";
    case TXASIDE_INFO_1: return "in its info entry, call 1 of 3 (does the module answer)";
    case TXASIDE_INFO_2: return "in its info entry, call 2 of 3 (interface version)";
    case TXASIDE_INFO_3: return "in its info entry, call 3 of 3 (filling its descriptor)";
    case TXASIDE_FREEING: return "while it was being freed (its shutdown code)";
    default: return "at a step this txhost does not know";
    }
}

std::string upperCased(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    return s;
}

bool writeList(const std::string& path, const std::vector<TXASIDE>& entries) {
    // An empty list is stored as no file at all, which ReadSetAside also reads as no entries.
    if (entries.empty()) return RemoveFile(path);
    // CREATE_ALWAYS empties an existing file, and share mode 0 keeps others from opening it half
    // written.
    HANDLE h = CreateFileW(WideText(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    char header[kHeaderSize] = {};
    // sizeof counts the closing NUL, so the name and its NUL must fit in 12 bytes; the rest of the
    // header stays zero.
    memcpy(header, TXASIDE_FILE_NAME, sizeof TXASIDE_FILE_NAME);
    DWORD count = static_cast<DWORD>(entries.size()), put = 0;
    DWORD bytes = count * sizeof(TXASIDE);
    // Each write must also report its full size, and the first one that falls short stops the
    // chain.
    bool ok = WriteFile(h, header, sizeof header, &put, nullptr) && put == sizeof header &&
              WriteFile(h, &count, sizeof count, &put, nullptr) && put == sizeof count &&
              WriteFile(h, entries.data(), bytes, &put, nullptr) && put == bytes;
    CloseHandle(h);
    return ok;
}

}  // namespace

std::string SetAsideListPath() {
    char folder[MAX_PATH] = "";
    GetAppDataFolder(folder, sizeof folder, 0, 0);
    return FromAnsiPath(folder) + TXASIDE_FILE_NAME;
}

std::vector<TXASIDE> ReadSetAside(const std::string& path) {
    std::vector<TXASIDE> entries;
    HANDLE h = CreateFileW(WideText(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return entries;
    // The extra zero byte ends the text for strcmp even if all 12 bytes read are non-zero.
    char header[kHeaderSize + 1] = {};
    DWORD count = 0, got = 0;
    bool ok = ReadFile(h, header, kHeaderSize, &got, nullptr) && got == kHeaderSize &&
              strcmp(header, TXASIDE_FILE_NAME) == 0 &&
              ReadFile(h, &count, sizeof count, &got, nullptr) && got == sizeof count &&
              count <= TXASIDE_MAX;
    // The count has been checked against TXASIDE_MAX by now, so a damaged file cannot ask for a
    // huge allocation.
    if (ok && count) {
        entries.resize(count);
        DWORD bytes = count * sizeof(TXASIDE);
        ok = ReadFile(h, entries.data(), bytes, &got, nullptr) && got == bytes;
    }
    CloseHandle(h);
    // A short read leaves partly filled records, so none of them is kept.
    if (!ok) entries.clear();
    // Forces an end on each name, because the callers use it as a C string.
    for (TXASIDE& e : entries) e.szFileName[sizeof e.szFileName - 1] = 0;
    return entries;
}

bool RetrySetAside(const std::string& path, const std::string& name) {
    std::vector<TXASIDE> entries = ReadSetAside(path);
    const std::string wanted = upperCased(name);
    for (size_t i = 0; i < entries.size(); ++i)
        if (upperCased(entries[i].szFileName) == wanted) {
            // Only the first match is removed, and the loop ends here because erasing shifts the
            // later entries. Removing the last remaining entry makes writeList delete the file.
            entries.erase(entries.begin() + static_cast<long>(i));
            return writeList(path, entries);
        }
    return false;
}

std::string SetAsideText(const std::vector<TXASIDE>& entries) {
    if (entries.empty()) return "";
    std::string out =
        "\nset aside (each ended the process while a start-up scanned it; not loaded\n"
        "again while its file keeps its size and time, a new version is tried):\n";
    for (const TXASIDE& e : entries) {
        char line[256];
        // Date and time are packed DOS words. A time of 0x6C35 gives 13 from its top 5 bits, 33
        // from the middle 6 and 21 from the low 5; seconds are stored halved, so it prints
        // 13:33:42.
        snprintf(line, sizeof line,
                 "  %-12s %lu bytes, written %04u-%02u-%02u %02u:%02u:%02u\n"
                 "      the process ended %s\n"
                 "      to try it again: txhost catalog --retry %s\n",
                 e.szFileName, (unsigned long)e.dwFileSize, 1980u + (e.wDosDate >> 9),
                 (e.wDosDate >> 5) & 15u, e.wDosDate & 31u, e.wDosTime >> 11,
                 (e.wDosTime >> 5) & 63u, (e.wDosTime & 31u) * 2, stepWords(e.bStep),
                 e.szFileName);
        out += line;
    }
    return out;
}

std::string ModuleInHand() {
    char folder[MAX_PATH] = "";
    GetAppDataFolder(folder, sizeof folder, 0, 0);
    // The scan holds the marker open for writing: read it beside that.
    HANDLE h = CreateFileW(WideText(FromAnsiPath(folder) + "TXSCAN.DAT").c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    // No marker file means no scan is under way, so there is no module to name.
    if (h == INVALID_HANDLE_VALUE) return "";
    TXASIDE record{};
    DWORD got = 0;
    const bool read = ReadFile(h, &record, sizeof record, &got, nullptr) && got == sizeof record;
    CloseHandle(h);
    // Terminated before the first character is tested and the name is joined into text; a short
    // read or an empty name both count as no module in hand.
    record.szFileName[sizeof record.szFileName - 1] = 0;
    if (!read || !record.szFileName[0]) return "";
    return std::string("the effect module ") + record.szFileName + " ended the process " + stepWords(record.bStep) +
           " while the catalog scanned it; the next start-up sets it aside (txhost catalog --retry " +
           record.szFileName + " tries it again)";
}

}  // namespace txhost
