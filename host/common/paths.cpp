/*
 * Makes paths absolute, words them for the user and tests whether an output can be written before
 * the work starts. The two Check functions go through FullPath first, then look at attributes, and
 * finally try the real thing by opening the file or making a probe file, since attributes alone do
 * not show access rights. The no-overwrite flag is process-wide and must be set before
 * CheckOutputFile is called.
 */
#include "paths.h"
#include "wide_files.h"
#include "text.h"

namespace txhost {

namespace {

bool refuseExisting = false;

bool isFolder(const std::string& path) {
    const DWORD a = FileAttributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Expects an absolute path: "C:\out\s.png" gives "C:\out", and "C:\s.png" has its cut at 2 and
// keeps three characters.
std::string parentOf(const std::string& full) {
    const size_t cut = full.find_last_of("\\/");
    if (cut == std::string::npos) return ".";
    // "C:\" keeps its backslash: "C:" alone is the drive's current folder.
    return full.substr(0, cut == 2 && full[1] == ':' ? 3 : cut);
}

// A file can be made in `folder`: made and removed at once.
bool folderTakesFiles(const std::string& folder, std::string& error) {
    // The process id keeps two copies of txhost from using the same probe name in one folder.
    const std::string probe = folder + "\\txhost-" + std::to_string(GetCurrentProcessId()) + ".tmp";
    // CREATE_NEW fails rather than touch a file that is already there, and the delete-on-close
    // flag makes CloseHandle remove the probe.
    HANDLE h = OpenFile(probe, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
    if (h == INVALID_HANDLE_VALUE) {
        error = "the folder " + ShownPath(folder) + " takes no new file: " + SystemErrorWords(GetLastError());
        return false;
    }
    CloseHandle(h);
    return true;
}

}  // namespace

void SetNoOverwrite(bool refuse) { refuseExisting = refuse; }

bool NoOverwrite() { return refuseExisting; }

std::string InstallFolder() {
    const std::string folder = ModulePath(nullptr);
    // The + 1 keeps the closing backslash, so callers can append a name directly.
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string FullPath(const std::string& path) {
    wchar_t full[MAX_PATH];
    // A result of 0 is a failure, and one of MAX_PATH or more is the size that would have been
    // needed, with `full` not filled. Both cases give the path back as it came.
    const DWORD n = GetFullPathNameW(WideText(path).c_str(), MAX_PATH, full, nullptr);
    return n > 0 && n < MAX_PATH ? Utf8Text(full) : path;
}

std::string ShownPath(const std::string& path) {
    const std::string full = FullPath(path);
    typedef char*(CDECL * ToUnix)(const WCHAR*);
    // Looked up once per run. Windows has no such export, so the pointer is null there and the
    // Windows path is shown.
    static const auto toUnix =
        reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return full;
    char* unix = toUnix(WideText(full).c_str());
    if (!unix) return full;
    std::string shown = unix;
    // Wine allocates the name on the process heap and leaves freeing it to the caller, so it is
    // copied into `shown` first.
    HeapFree(GetProcessHeap(), 0, unix);
    return shown;
}

bool CheckOutputFile(const std::string& path, std::string& error) {
    const std::string full = FullPath(path);
    const std::string folder = parentOf(full);
    if (!isFolder(folder)) {
        error = "the folder " + ShownPath(folder) + " does not exist (make it first)";
        return false;
    }
    const DWORD a = FileAttributes(full);
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) {
        error = ShownPath(full) + " is a folder, not a file";
        return false;
    }
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY)) {
        // Refused even where the system would let this user write it (root).
        error = ShownPath(full) + " is read-only";
        return false;
    }
    // Comes after the folder and read-only tests, so those reasons are given even when -n is set.
    if (a != INVALID_FILE_ATTRIBUTES && refuseExisting) {
        error = ShownPath(full) + " exists and -n (--no-overwrite) keeps it; name another file or leave out -n";
        return false;
    }
    if (a != INVALID_FILE_ATTRIBUTES) {
        // The file is there: it must open for writing (without changing it).
        HANDLE h = OpenFile(full, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
        if (h == INVALID_HANDLE_VALUE) {
            error = ShownPath(full) + " cannot be replaced: " + SystemErrorWords(GetLastError());
            return false;
        }
        CloseHandle(h);
        return true;
    }
    // Reached only when no file is there yet; an existing one was tested by opening it.
    return folderTakesFiles(folder, error);
}

// Makes nothing that stays. For a missing folder the parent is probed instead, so just one level
// may be missing.
bool CheckOutputFolder(const std::string& folder, std::string& error) {
    const std::string full = FullPath(folder);
    if (isFolder(full)) return folderTakesFiles(full, error);
    if (FileAttributes(full) != INVALID_FILE_ATTRIBUTES) {
        error = ShownPath(full) + " is a file, not a folder";
        return false;
    }
    const std::string parent = parentOf(full);
    if (!isFolder(parent)) {
        error = "the folder " + ShownPath(parent) + " does not exist (make it first)";
        return false;
    }
    return folderTakesFiles(parent, error);
}

}  // namespace txhost
