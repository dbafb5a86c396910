// Files by any name: txhost keeps every path as UTF-8 and makes each file
// call through the wide-character Windows functions, so a name in Cyrillic,
// Greek, Chinese or with an emoji works as any other.  The manager's own
// interface takes ANSI paths: AnsiPath gives it one that names the same
// file.
#pragma once
#include <windows.h>
#include <stdio.h>
#include <string>
#include <vector>

namespace txhost {

// UTF-8 to UTF-16 and back.
std::wstring WideText(const std::string& utf8);
std::string Utf8Text(const std::wstring& wide);
// Text of the ANSI code page (the manager's strings) as UTF-8, and UTF-8
// that is not valid UTF-8 taken as ANSI: for JSON and HTML.
std::string AnsiToUtf8(const std::string& ansi);
std::string AsUtf8(const std::string& text);
// A path the manager's ANSI calls can open: the path itself when the code
// page holds every character, else its short (8.3) form.
std::string AnsiPath(const std::string& utf8);
// An ANSI path from the manager as UTF-8.
inline std::string FromAnsiPath(const std::string& ansi) { return AnsiToUtf8(ansi); }

DWORD FileAttributes(const std::string& path);
bool FileInfo(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& info);
HANDLE OpenFile(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags = 0);
FILE* OpenStdio(const std::string& path, const char* mode);
bool MakeFolder(const std::string& path);
bool RemoveFile(const std::string& path);
bool MoveOnto(const std::string& from, const std::string& to);
bool SetAttributes(const std::string& path, DWORD attributes);
// The names (not paths) of `folder`'s entries that fit `pattern` ("*.png"),
// files only.
std::vector<std::string> FilesIn(const std::string& folder, const std::string& pattern);
// The whole file into a moveable global block (what the service libraries
// take), or null with GetLastError set.
HGLOBAL ReadWholeFile(const std::string& path);
// GetModuleFileName as UTF-8.
std::string ModulePath(HMODULE module);

}  // namespace txhost
