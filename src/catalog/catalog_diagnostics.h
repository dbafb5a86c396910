// Diagnostics export of zfctxeff.dll: a read-only view of the catalog's
// process-wide state (the effect table, the module file list and its flags,
// the default DIBs, the paths), for the project's own tests.  Not part of the
// editor's interface; the editor's header does not declare it.
#pragma once
#include <windows.h>
#include "module_files.h"

#pragma pack(push, 4)
struct ZFCCATALOGSTATE {
    DWORD cbSize;                   // set by the caller: sizeof(ZFCCATALOGSTATE)
    WORD  nEffects;
    HGLOBAL hEffectTable;           // lock it to read the descriptors
    LONG  nModuleFiles;
    const zfc::EFFFILE* pModuleFiles;
    DWORD dwNoCache;
    DWORD dwListActive;
    LONG  nRenderCacheEffect;
    HMODULE hRenderCacheModule;
    BITMAPINFOHEADER* pDefaultDIB[6];
    BITMAPINFOHEADER* pDefaultMask;
    const BYTE* pLuminance;
    LONG  nPools;
    LONG  nApplyPoolCapacity;       // -1 when pool 300 is not registered
    char  szEffectFolder[144];
    char  szEffectFolderBare[144];
    char  szSearchPattern[144];
    char  szCachePath[260];
    char  szHostFolder[144];
    LONG  nHostOption;
};
#pragma pack(pop)

// 1 and the state filled in, 0 when cbSize does not match.
extern "C" typedef int (__cdecl* ZFC_CATALOG_STATE_FN)(ZFCCATALOGSTATE* pState);
