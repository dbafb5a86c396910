// The module file list: what the catalog cache file and this start-up know
// about each module file (kept in the catalog state).
#pragma once
#include <windows.h>

namespace zfc {

constexpr int kMaxModuleFiles = 300;

enum ModuleFileState : DWORD {
    kFileNew = 0,        // registered now, not in the cache file under this group
    kFileListed = 1,     // in the cache file, not confirmed (gone or not loading)
    kFileChanged = 2,    // in the cache file, but size or time differ
    kFileConfirmed = 3,  // in the cache file and present again
};

struct EFFFILE {
    char  szFileName[144];
    char  szGroupName[144];
    DWORD dwFileSize;
    WORD  wDosTime;
    WORD  wDosDate;
    DWORD nState;
};
static_assert(sizeof(EFFFILE) == 300, "EFFFILE layout");

// Index of the first record with both texts equal (byte comparison), or -1.
int FindModuleFile(const char* groupName, const char* fileName);

// Index of the first record whose file name equals `fileName`, or -1.
int FindModuleFileByName(const char* fileName);

// Appends a record; false (nothing changed) when the list already holds
// kMaxModuleFiles records.  Texts longer than the fields are cut.
bool AppendModuleFile(const char* fileName, const char* groupName, DWORD size, WORD dosTime,
                      WORD dosDate, DWORD state);

// Notes a module that registration has just added to the effect table.
void NoteRegisteredModule(const char* fileName, const char* groupName);

}  // namespace zfc
