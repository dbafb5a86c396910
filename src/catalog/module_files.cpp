/*
 * Looks up and updates the module file records in g_catalog by linear search on exact bytes.
 * Registration goes through NoteRegisteredModule, which searches by file name, then by group and
 * file name, and appends a record only when neither finds one.
 */
#include "module_files.h"
#include "catalog_state.h"
#include <string.h>

namespace zfc {

int FindModuleFile(const char* groupName, const char* fileName) {
    for (LONG i = 0; i < g_catalog.nModuleFiles; ++i) {
        const EFFFILE& f = g_catalog.moduleFiles[i];
        if (strcmp(f.szGroupName, groupName) == 0 && strcmp(f.szFileName, fileName) == 0) return i;
    }
    return -1;
}

int FindModuleFileByName(const char* fileName) {
    for (LONG i = 0; i < g_catalog.nModuleFiles; ++i)
        if (strcmp(g_catalog.moduleFiles[i].szFileName, fileName) == 0) return i;
    return -1;
}

bool AppendModuleFile(const char* fileName, const char* groupName, DWORD size, WORD dosTime,
                      WORD dosDate, DWORD state) {
    if (g_catalog.nModuleFiles >= kMaxModuleFiles) return false;
    EFFFILE& f = g_catalog.moduleFiles[g_catalog.nModuleFiles++];
    memset(&f, 0, sizeof f);
    // lstrcpynA terminates even a cut text, which the strcmp searches need.
    lstrcpynA(f.szFileName, fileName, sizeof f.szFileName);
    lstrcpynA(f.szGroupName, groupName, sizeof f.szGroupName);
    f.dwFileSize = size;
    f.wDosTime = dosTime;
    f.wDosDate = dosDate;
    f.nState = state;
    return true;
}

void NoteRegisteredModule(const char* fileName, const char* groupName) {
    int byName = FindModuleFileByName(fileName);
    // A changed record keeps that state as long as its group still matches.
    if (byName >= 0 && g_catalog.moduleFiles[byName].nState != kFileChanged)
        g_catalog.moduleFiles[byName].nState = kFileConfirmed;
    // A file listed under group A that now registers under B was confirmed just above, but finds
    // no match here, so its record is moved to B and set to new.
    if (FindModuleFile(groupName, fileName) >= 0) return;
    if (byName >= 0) {
        // The file moved to another group: the record follows it as new.
        EFFFILE& f = g_catalog.moduleFiles[byName];
        lstrcpynA(f.szGroupName, groupName, sizeof f.szGroupName);
        f.nState = kFileNew;
        return;
    }
    AppendModuleFile(fileName, groupName, 0, 0, 0, kFileNew);   // a full list stays as it is
}

}  // namespace zfc
