// Catalog queries by effect number, group and title or module file name,
// and an effect module's own current title.  Each answers as the editor's
// operation of the same purpose does (see the host object's members).
#pragma once
#include <windows.h>
#include "zfctxeff.h"

namespace zfc {

int GetPreviewTitle(int nEffectNo, char* pszTitle);
int GetEffectDescription(GETEFF* pEff, char* pszText);
int GetTEType(GETEFF* pEff, int* pnType);
// 1 always; *pnEffectNo is set only when group and title are found.
int FindEffectNo(int* pnEffectNo, char* pszGroup, char* pszTitle);
int FindEffectByFileName(int* pnEffectNo, char* pszName);
// The module's title up to its first "-"; the stored title when the module
// cannot be asked.
int GetModuleTitle(GETEFF* pEff, char* pszTitle);
// The module's title joined with its group.
int GetJoinedTitle(GETEFF* pEff, char* pszTitle, char* pszGroup);

// The host object's module handle cache, as arrays of `capacity` entries of
// which `count` are used.
struct ModuleHandleCache {
    HMODULE* handles;
    LONG* effectNos;
    LONG& count;
    LONG capacity;
};

// The effect's module, from the cache or loaded (and kept in the cache while
// it has room).  Null for an effect number outside the table or a module
// that cannot be loaded.
HMODULE GetEffectModuleHandle(int nEffectNo, ModuleHandleCache& cache);

}  // namespace zfc
