/*
 * Converts text between UTF-8, UTF-16 and the ANSI code page, and wraps the Windows file calls so
 * that callers pass UTF-8 paths only. Paths are widened by WideText just before the call, and
 * names that come back go through Utf8Text. The wrappers report failure as the system call does,
 * with GetLastError for the reason.
 */
#include "wide_files.h"

namespace txhost {

namespace {

bool validUtf8(const std::string& s) {
    // The strict flag makes the call return 0 at the first malformed sequence. It also returns 0
    // for a length of zero, hence the separate test for empty text.
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), (int)s.size(), nullptr, 0) > 0 || s.empty();
}

std::wstring convert(UINT page, const std::string& s) {
    if (s.empty()) return std::wstring();
    // The first call measures, the second fills. With an explicit length no closing NUL is
    // counted, so n is the exact string size.
    const int n = MultiByteToWideChar(page, 0, s.data(), (int)s.size(), nullptr, 0);
    std::wstring w(n > 0 ? n : 0, L'\0');
    if (n > 0) MultiByteToWideChar(page, 0, s.data(), (int)s.size(), &w[0], n);
    return w;
}

}  // namespace

std::wstring WideText(const std::string& utf8) { return convert(CP_UTF8, utf8); }

std::string Utf8Text(const std::wstring& w) {
    if (w.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), &s[0], n, nullptr, nullptr);
    return s;
}

std::string AnsiToUtf8(const std::string& ansi) { return Utf8Text(convert(CP_ACP, ansi)); }

// ANSI text whose bytes happen to form valid UTF-8 is passed on unchanged; plain ASCII is the same
// in both.
std::string AsUtf8(const std::string& text) { return validUtf8(text) ? text : AnsiToUtf8(text); }

std::string AnsiPath(const std::string& utf8) {
    const std::wstring w = WideText(utf8);
    BOOL lost = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a letter could turn into a lookalike with `lost` still false,
    // and the path would name another file.
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.c_str(), -1, nullptr, 0, nullptr, &lost);
    std::string ansi(n > 0 ? n : 1, '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.c_str(), -1, &ansi[0], n, nullptr, &lost);
    // The length -1 made n count the NUL: n = 10 means 9 characters of path.
    ansi.resize(n > 0 ? n - 1 : 0);
    if (!lost) return ansi;
    wchar_t shortPath[MAX_PATH];
    const DWORD s = GetShortPathNameW(w.c_str(), shortPath, MAX_PATH);
    // 0 is a failure; a value of MAX_PATH or more is the size the buffer would have needed.
    if (s == 0 || s >= MAX_PATH) return ansi;   // no short form: the call will say it cannot find it
    // Two bytes for each UTF-16 unit, enough for double-byte code pages.
    std::string out(MAX_PATH * 2, '\0');
    const int m = WideCharToMultiByte(CP_ACP, 0, shortPath, -1, &out[0], (int)out.size(), nullptr, nullptr);
    out.resize(m > 0 ? m - 1 : 0);
    return out;
}

DWORD FileAttributes(const std::string& path) { return GetFileAttributesW(WideText(path).c_str()); }

bool FileInfo(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& info) {
    return GetFileAttributesExW(WideText(path).c_str(), GetFileExInfoStandard, &info) != 0;
}

HANDLE OpenFile(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    // Nonzero flags replace FILE_ATTRIBUTE_NORMAL, they are not added to it.
    return CreateFileW(WideText(path).c_str(), access, share, nullptr, disposition, flags ? flags : FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

FILE* OpenStdio(const std::string& path, const char* mode) {
    return _wfopen(WideText(path).c_str(), WideText(mode).c_str());
}

bool MakeFolder(const std::string& path) { return CreateDirectoryW(WideText(path).c_str(), nullptr) != 0; }

bool RemoveFile(const std::string& path) { return DeleteFileW(WideText(path).c_str()) != 0; }

bool MoveOnto(const std::string& from, const std::string& to) {
    // No copying is allowed, so a move to another volume fails. CommitPart's files lie beside
    // their targets and do not meet this.
    return MoveFileExW(WideText(from).c_str(), WideText(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
           0;
}

bool SetAttributes(const std::string& path, DWORD attributes) {
    return SetFileAttributesW(WideText(path).c_str(), attributes) != 0;
}

std::vector<std::string> FilesIn(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    std::string base = folder;
    // An empty folder gets no backslash: "*.png" searches the current directory, "\*.png" would
    // search the root of the drive.
    if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(WideText(base + pattern).c_str(), &found);
    // A missing folder and one without matches both give an empty list.
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(Utf8Text(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

HGLOBAL ReadWholeFile(const std::string& path) {
    HANDLE f = OpenFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    if (f == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size{};
    HGLOBAL block = nullptr;
    // The 1 GiB limit keeps the size within the DWORD that ReadFile takes.
    if (GetFileSizeEx(f, &size) && size.QuadPart < (1ll << 30)) {
        // An empty file still gets one byte, since a moveable block of size 0 cannot be locked.
        // The caller owns the block and frees it with GlobalFree.
        block = GlobalAlloc(GMEM_MOVEABLE, size.QuadPart ? (SIZE_T)size.QuadPart : 1);
        void* p = block ? GlobalLock(block) : nullptr;
        DWORD got = 0;
        const bool ok = p && (size.QuadPart == 0 || (ReadFile(f, p, (DWORD)size.QuadPart, &got, nullptr) &&
                                                     got == (DWORD)size.QuadPart));
        if (p) GlobalUnlock(block);
        if (!ok && block) GlobalFree(block), block = nullptr;
    }
    // Kept across CloseHandle, which may change it.
    const DWORD error = GetLastError();
    CloseHandle(f);
    SetLastError(error);
    return block;
}

std::string ModulePath(HMODULE module) {
    wchar_t path[MAX_PATH];
    // A path that does not fit returns the buffer size itself, so n == MAX_PATH means it was cut
    // and gives "".
    const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
    return n && n < MAX_PATH ? Utf8Text(path) : std::string();
}

}  // namespace txhost
