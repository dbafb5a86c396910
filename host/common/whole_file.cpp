/*
 * Carries an output from its temporary name to its final one. A writer takes the name from
 * PartName, writes and closes that file, then ends with CommitPart or DiscardPart for the same
 * path. The names in between sit in one set behind one mutex, which DiscardAllParts empties from
 * whichever thread calls it.
 */
#include "whole_file.h"
#include "wide_files.h"
#include <windows.h>
#include <mutex>
#include <set>
#include "text.h"

namespace txhost {

namespace {

std::mutex& partsLock() {
    static std::mutex lock;
    return lock;
}

std::set<std::string>& parts() {
    static std::set<std::string> inFlight;
    return inFlight;
}

LONGLONG fileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!FileInfo(path, a) || (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined.
    return ((LONGLONG)a.nFileSizeHigh << 32) | a.nFileSizeLow;
}

}  // namespace

std::string PartName(const std::string& path) {
    const std::string part = path + "." + std::to_string(GetCurrentProcessId()) + ".part";
    std::lock_guard<std::mutex> hold(partsLock());
    // Recorded before the caller creates the file, so an interrupt at any later moment finds it.
    parts().insert(part);
    return part;
}

bool CommitPart(const std::string& path, std::string& error) {
    // Must be built exactly as in PartName, or the erase below misses the entry.
    const std::string part = path + "." + std::to_string(GetCurrentProcessId()) + ".part";
    const LONGLONG size = fileSize(part);
    bool ok = size > 0;
    if (!ok) error = path + " was not written whole (" + (size < 0 ? "its temporary file is gone" : "it is empty") + ")";
    if (ok && !MoveOnto(part, path)) {
        error = path + " cannot be put in place: " + SystemErrorWords(GetLastError());
        ok = false;
    }
    // Claimed only when it is there with every byte written: a folder that
    // was removed meanwhile, or a full disk, is a failure, not "written".
    if (ok && fileSize(path) != size) {
        error = path + " is not there after writing it (was its folder removed?)";
        ok = false;
    }
    // After a move that succeeded there is no part file left, and this call simply fails.
    if (!ok) RemoveFile(part);
    std::lock_guard<std::mutex> hold(partsLock());
    parts().erase(part);
    return ok;
}

void DiscardPart(const std::string& path) {
    const std::string part = path + "." + std::to_string(GetCurrentProcessId()) + ".part";
    RemoveFile(part);
    std::lock_guard<std::mutex> hold(partsLock());
    parts().erase(part);
}

void DiscardAllParts() {
    std::lock_guard<std::mutex> hold(partsLock());
    // The lock is held throughout, so no other thread changes the set during the loop.
    for (const std::string& part : parts()) RemoveFile(part);
    parts().clear();
}

bool IsWholeFile(const std::string& path) { return fileSize(path) > 0; }

}  // namespace txhost
