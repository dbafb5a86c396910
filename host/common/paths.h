// Paths as a person means them: relative ones from the folder txhost was
// started in (the installation is found from txhost.exe itself), outputs
// checked before any work is done, and every output's full path shown.
#pragma once
#include <windows.h>
#include <string>

namespace txhost {

// The folder of txhost.exe, with a closing backslash: the installation.
std::string InstallFolder();

// `path` made absolute against the current folder.
std::string FullPath(const std::string& path);
// The full path as the person knows it: under Wine the host system's path
// (/home/me/s.png), elsewhere the Windows one.
std::string ShownPath(const std::string& path);

// -n / --no-overwrite: CheckOutputFile refuses a file that is there.
void SetNoOverwrite(bool refuse);
bool NoOverwrite();

// An output file can be made or replaced: its folder exists and takes a new
// file, and the file, if there, is neither a folder nor read-only.  False
// with the reason in words.
bool CheckOutputFile(const std::string& path, std::string& error);
// An output folder exists and takes new files, or can be made (its parent
// does).  False with the reason in words.
bool CheckOutputFolder(const std::string& folder, std::string& error);

}  // namespace txhost
