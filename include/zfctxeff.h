// zfctxeff.h - the transition-effect manager as the editor sees it.
//
// One CzTxEffect object is created per process (its constructor resets the
// shared catalog state), vxInit is called first and vxEnd last.  Rendering
// goes through the static vxApplyBegin / vxApply / vxApplyEnd, which need no
// object.  Operations return 1 for success and 0 for failure unless the
// comment at the declaration says otherwise; the ones that differ:
//   vxInit                 2: module files were found but none described an effect
//   vxEnd, vxClipDelete    always 1
//   vxGetEffectNo          always 1; *pnEffectNo is written only on a match
//   vxCompareGeteff        1 same transition, 0 different
//   vxPack                 the stream's length (0 for a null record)
//   vxOptionDB             the module's own answer to the options request
//   vxApplyBegin           a handle in the apply pool, 0 on failure
//   vxApplyEnd             always 1
//   vxGetHWDIB             always 0; success shows only in *ppDIB
//   vxGetDefaultDIB        1 and *ppDIB untouched for an index outside 0..5
//   vxGetMask              1 with null for an effect without a mask
//   vxGetDLLHandle         the module handle, null on failure
// Failures are recorded with svcCommon's error record (module 19151); the
// codes, areas and sites are named in zfcerrors.h.
// Nothing here is thread-safe: the editor must not overlap operations.
//
// Ownership: the editor owns every GETEFF's 120 bytes and every record it
// passes in; the manager owns what a GETEFF points to (key track, private
// data) and every DIB it hands out except those of vxGetHWDIB.
#ifndef ZFCTXEFF_H
#define ZFCTXEFF_H

#include <windows.h>
#include "zfcfw.h"
#include "zfctxmodule.h"

#ifdef ZFCTXEFF_BUILD
#define ZFCTXEFF_API __declspec(dllexport)
#else
#define ZFCTXEFF_API __declspec(dllimport)
#endif

#pragma pack(push, 1)

// One key of a key track: frame position and value.
struct TRACKKEY {
    DWORD nFrame;   // 0
    float fValue;   // 4
};

// Key track of an instance: positions 0 .. nFrames-1, keys in a movable
// global block (GMEM_MOVEABLE | GMEM_ZEROINIT) of nKeys * 8 bytes.
struct KEYTRACK {
    DWORD   nFrames;  // 0
    DWORD   nKeys;    // 4
    HGLOBAL hKeys;    // 8
};

// The instance record of a transition on a clip, 120 bytes.
struct GETEFF {
    LONG      nEffectNo;      //   0 -1: no effect (released)
    char      szTitle[20];    //   4
    char      szFileName[13]; //  24
    char      szBaseName[11]; //  37 file name up to its first '.'
    LONG      nDirection;     //  48 non-zero: sources swapped
    LONG      nHostValue1;    //  52
    LONG      nHostValue2;    //  56
    LONG      nTilesX;        //  60
    LONG      nTilesY;        //  64
    DWORD     dwParam1;       //  68
    DWORD     dwParam2;       //  72
    DWORD     dwDescValue1;   //  76
    DWORD     dwEffectFlags;  //  80
    DWORD     dwParam0;       //  84
    DWORD     dwFlags;        //  88
    LONG      nMaskSource;    //  92 0/-16 default mask, 15 mask file (path in pData)
    DWORD     dwDescValue2;   //  96
    float     fParam1;        // 100
    float     fParam2;        // 104
    KEYTRACK* pKeyTrack;      // 108
    DWORD     cbData;         // 112
    void*     pData;          // 116
};

// One gallery item: an installed effect or a placeholder for a module file
// that the last scan did not confirm.
struct FOLDERITEM {
    WORD  wEffectNo;        //  0 0xFFFF for a placeholder
    char  szTitle[25];      //  2
    char  szFileName[13];   // 27
    BYTE  unused40[2];      // 40
    WORD  wTitleLen;        // 42
    DWORD nState;           // 44 0 new, 1 listed, 2 changed, 3 confirmed
    LONG  nHostValue;       // 48 -1 for state 2 and for placeholders
};

struct FOLDERINFO {
    WORD        wIndex;      //  0
    WORD        wItems;      //  2
    char        szName[32];  //  4 the group name
    FOLDERITEM* pItems;      // 36
};

// Header of the gallery tree built by vxCreateFolderInfo.
struct DSEFFFOLDER {
    WORD        wFolders;    // 0
    BYTE        unused2[2];  // 2
    FOLDERINFO* pFolders;    // 4
    DWORD       dwNoCache;   // 8 1: the catalog cache file could not be opened
};

// OPTIONDATA, the editor's options record, is declared in zfctxmodule.h:
// an effect module receives it with the options command.

// Settings handed to hardware rendering, filled by the second call of
// vxFillInHWEffectData.
struct HWPARAMS {
    DWORD dwForward;       //  0 1 when nDirection is 0
    DWORD dwParam0;        //  4
    DWORD dwFlags;         //  8
    LONG  nTilesX;         // 12
    LONG  nTilesY;         // 16
    DWORD dwParam1;        // 20
    DWORD dwParam2;        // 24
    float fParam1;         // 28
    float fParam2;         // 32
    char  szFileName[13];  // 36
};

// The editor's hardware-data record; pKeys null selects the sizing call.
struct HWOPTION {
    DWORD     dwHost;    //  0 untouched
    HWPARAMS* pParams;   //  4
    DWORD     cbData;    //  8 out, first call
    void*     pData;     // 12 in, second call
    DWORD     nKeys;     // 16 out, first call
    TRACKKEY* pKeys;     // 20
};

// Extra values of the extended render overloads.
struct VXAPPLYEXTRA {
    DWORD dwExtra1;  // 0
    DWORD dwExtra2;  // 4
};

// Effect modules set aside.  An effect module that ends the process while
// vxInit's scan loads it, calls its info entry or frees it is set aside by
// the next vxInit: it is not loaded again while its file keeps its size and
// DOS date and time (a new version of the file is tried again), and every
// other module registers as usual.  A vxInit that passes over a set-aside
// module records (0, 4030, 0, 19151, 3, 4) and still returns 1, or 2 when no
// other module gave an effect.  The set-aside modules are listed in the file
// TXASIDE_FILE_NAME in the folder of the catalog cache file (little-endian):
//   0   12  header: TXASIDE_FILE_NAME, NUL
//   12   4  count, at most TXASIDE_MAX
//   16      count TXASIDE records
// Removing a record (or the whole file) lets the next scan load that module
// again; txhost's "catalog --retry NAME" does so.
#define TXASIDE_FILE_NAME "TXASIDE.DAT"
#define TXASIDE_MAX 300

// What the scan was doing with the module when the process ended.
enum TXASIDE_STEP {
    TXASIDE_LOADING = 1,   // loading the library (its start-up code)
    TXASIDE_INFO_1 = 2,    // info entry, call 1 (null: does the module answer)
    TXASIDE_INFO_2 = 3,    // info entry, call 2 (scratch record: interface version)
    TXASIDE_INFO_3 = 4,    // info entry, call 3 (filling its descriptor)
    TXASIDE_FREEING = 5,   // freeing the library (its shutdown code)
};

struct TXASIDE {
    char  szFileName[13];  //  0 module file name, upper-case, NUL-terminated
    BYTE  bStep;           // 13 a TXASIDE_STEP
    WORD  wDosTime;        // 14 the file's last write, local time
    WORD  wDosDate;        // 16
    WORD  wUnused;         // 18 0
    DWORD dwFileSize;      // 20 low 32 bits of the file's size
};

#pragma pack(pop)

class ZFCTXEFF_API CzTxEffect : public CObject {
    FW_DECLARE_DYNCREATE(CzTxEffect)
public:
    CzTxEffect();
    ~CzTxEffect() override;

    // Catalog start-up and shutdown: 1 ok, 2 module files but no effect, 0 failure.
    int vxInit(char* pszFolder, int nOption);
    int vxEnd();

    // Catalog queries.
    int vxGetPreviewTitle(int nEffectNo, char* pszTitle);
    int vxGetEffDescription(GETEFF* pEff, char* pszText);
    int vxGetTEType(GETEFF* pEff, int* pnType);
    int vxGetEffectNo(int* pnEffectNo, char* pszGroup, char* pszTitle);   // always 1
    int vxGetEffectIDByName(int* pnEffectNo, char* pszName);
    int vxGetString(GETEFF* pEff, char* pszText);
    int vxGetEffectTitle(GETEFF* pEff, char* pszTitle, char* pszGroup);

    // Gallery folder tree.
    int vxCreateFolderInfo(DSEFFFOLDER** ppFolder);
    int vxDeleteFolderInfo(DSEFFFOLDER* pFolder);

    // Instance records.
    int vxClipAdd(GETEFF* pEff);
    int vxClipDelete(GETEFF* pEff);
    int vxCompareGeteff(GETEFF* pFirst, GETEFF* pSecond);   // 1 same, 0 different
    int vxGetDirection(GETEFF* pEff, int* pnDirection);
    int vxSetDirection(GETEFF* pEff, int nDirection);
    int vxPack(GETEFF* pEff, BYTE* pBuffer);          // the stream length
    int vxUnpack(GETEFF* pEff, BYTE* pBuffer, int cbBuffer);

    // Options and hardware effects.
    int vxOptionDB(GETEFF* pEff, OPTIONDATA* pOption);   // the module's answer
    int vxIsHWVFX(GETEFF* pEff, unsigned long* pdwHWEffect);
    int vxFillInHWEffectData(GETEFF* pEff, unsigned long nFrames, HWOPTION* pOption);

    // Rendering (no object needed).  vxApplyBegin answers an apply handle
    // (0 on failure), vxApply 1 when every tile was rendered, vxApplyEnd 1.
    static int vxApplyBegin(GETEFF* pEff, unsigned long nFrames);
    static int vxApplyBegin(GETEFF* pEff, unsigned long nFrames, VXAPPLYEXTRA* pExtra);
    static int vxApply(int hApply, BITMAPINFOHEADER* pTargetHeader, void* pTargetBits,
                       BITMAPINFOHEADER* pSrc1Header, void* pSrc1Bits,
                       BITMAPINFOHEADER* pSrc2Header, void* pSrc2Bits,
                       unsigned long nFrames, unsigned long nFrame, int nHostValue,
                       unsigned long dwHostValue, unsigned long* pdwHostResult);
    static int vxApply(int hApply, BITMAPINFOHEADER* pTargetHeader, void* pTargetBits,
                       BITMAPINFOHEADER* pSrc1Header, void* pSrc1Bits,
                       BITMAPINFOHEADER* pSrc2Header, void* pSrc2Bits,
                       unsigned long nFrames, unsigned long nFrame, int nHostValue,
                       unsigned long dwHostValue, unsigned long* pdwHostResult,
                       VXAPPLYEXTRA* pExtra);
    static int vxApplyEnd(int hApply);
    static int vxApplyEnd(int hApply, VXAPPLYEXTRA* pExtra);

    // Preview pictures and masks.
    int vxGetDefaultDIB(int nIndex, BITMAPINFOHEADER** ppDIB);
    // Always 0: the new DIB in *ppDIB, which the editor then owns, is the result.
    int vxGetHWDIB(GETEFF* pEff, BITMAPINFOHEADER** ppDIB);
    // *ppMask is always written: null for an effect without a mask.
    static int vxGetMask(GETEFF* pEff, void** ppMask);

protected:
    // The effect's module (kept in the cache below), null on failure.
    HMODULE vxGetDLLHandle(int nEffectNo);

public:
    enum { kModuleCacheSize = 300 };

    // The module handle cache: effect modules kept loaded for the object's life.
    HMODULE m_hModules[kModuleCacheSize];
    LONG m_nModuleEffectNo[kModuleCacheSize];
    LONG m_nModules;
};

extern "C" {
ZFCTXEFF_API int vxApplyBegin(GETEFF* pEff, unsigned long nFrames);
ZFCTXEFF_API int vxApply(int hApply, BITMAPINFOHEADER* pTargetHeader, void* pTargetBits,
                         BITMAPINFOHEADER* pSrc1Header, void* pSrc1Bits,
                         BITMAPINFOHEADER* pSrc2Header, void* pSrc2Bits,
                         unsigned long nFrames, unsigned long nFrame, int nHostValue,
                         unsigned long dwHostValue, unsigned long* pdwHostResult);
ZFCTXEFF_API int vxApplyEnd(int hApply);
}

// Additions to the editor's interface: parameter descriptions and presets.
//
// A module may describe its parameters and carry named presets (TXEPARAMS in
// zfctxmodule.h).  These plain exports hand that to the editor.  Results:
#define VXPARAMS_OK         1    // done
#define VXPARAMS_FAILED     0    // no such effect, or its module cannot be loaded (recorded)
#define VXPARAMS_NONE      (-1)  // the module has no description (it works as before)
#define VXPARAMS_MALFORMED (-2)  // the module's description is refused (see vxCheckEffectParams)
#define VXPARAMS_SMALL     (-3)  // the buffer is too small; *pcbNeeded says how big
#define VXPARAMS_UNKNOWN   (-4)  // no preset of that name
//
// An editor's view, building a property panel for an instance:
//   1. vxGetEffectParams(eff.nEffectNo, NULL, 0, &cb) answers VXPARAMS_SMALL
//      and the size; allocate cb bytes and call again (VXPARAMS_OK).  The block
//      has been checked: counts, sizes, texts and ranges may be trusted.
//   2. For each TXEPARAM: a label from szTitle, a tooltip from szHelp, and a
//      control by nKind: CHOICE a drop-down of its TXECHOICE titles; FLAGS a
//      check box per choice; INTEGER a spin box fMin..fMax; FRACTION and ANGLE
//      a slider fMin..fMax in its unit; COLOUR a colour picker, storing the
//      channels in nColourOrder.  The control's value comes from the field:
//      DWORD fields (bits >> nFirstBit) & mask, times fStep; float fields as
//      they are.  Writing puts value / fStep back into its bits, keeps the
//      field's other bits and sets dwSetBits.
//   3. A preset menu from the TXEPRESET titles; picking one calls
//      vxApplyPreset, which changes only the fields the preset names.
// A module without a description (VXPARAMS_NONE) keeps the editor's generic
// numeric fields.
struct VXPRESET {
    LONG  nEffectNo;       //  0 the effect that carries the preset
    char  szName[24];      //  4
    char  szTitle[40];     // 28
    DWORD dwFields;        // 68 TXE_PRESET_* bits: the fields it sets
    DWORD dwParam0;        // 72
    DWORD dwParam1;        // 76
    DWORD dwParam2;        // 80
    float fParam1;         // 84
    float fParam2;         // 88
};

extern "C" {
// The description of effect nEffectNo's module copied into pBuffer
// (cbBuffer bytes; NULL with 0 asks the size).  *pcbNeeded (may be NULL) gets
// the description's size whenever the module has a well-formed one.
ZFCTXEFF_API int vxGetEffectParams(int nEffectNo, void* pBuffer, unsigned long cbBuffer,
                                   unsigned long* pcbNeeded);
// The preset named pszName (exact, lower case) of any effect in the catalog.
// When two modules claim one name the effect with the lower number (the one
// earlier in the catalog) wins.
ZFCTXEFF_API int vxFindPreset(const char* pszName, VXPRESET* pPreset);
// Sets the fields that the preset pszName of the instance's own effect names;
// every other field of *pEff stays as it was.  VXPARAMS_UNKNOWN when the
// instance's module has no such preset.
ZFCTXEFF_API int vxApplyPreset(GETEFF* pEff, const char* pszName);
// Checks a description block as the manager does before serving it:
// VXPARAMS_OK or VXPARAMS_MALFORMED with the first fault in words in pszWhy
// (cchWhy bytes, terminated; may be NULL).  Reads no byte past cbParams.
ZFCTXEFF_API int vxCheckEffectParams(const void* pParams, unsigned long cbParams, char* pszWhy,
                                     unsigned long cchWhy);
}

#include <stddef.h>
static_assert(sizeof(TRACKKEY) == 8, "");
static_assert(sizeof(KEYTRACK) == 12, "");
static_assert(offsetof(KEYTRACK, hKeys) == 8, "");
static_assert(sizeof(GETEFF) == 120, "GETEFF is 120 bytes");
static_assert(offsetof(GETEFF, szTitle) == 4, "");
static_assert(offsetof(GETEFF, szFileName) == 24, "");
static_assert(offsetof(GETEFF, szBaseName) == 37, "");
static_assert(offsetof(GETEFF, nDirection) == 48, "");
static_assert(offsetof(GETEFF, nHostValue1) == 52, "");
static_assert(offsetof(GETEFF, nHostValue2) == 56, "");
static_assert(offsetof(GETEFF, nTilesX) == 60, "");
static_assert(offsetof(GETEFF, nTilesY) == 64, "");
static_assert(offsetof(GETEFF, dwParam1) == 68, "");
static_assert(offsetof(GETEFF, dwParam2) == 72, "");
static_assert(offsetof(GETEFF, dwDescValue1) == 76, "");
static_assert(offsetof(GETEFF, dwEffectFlags) == 80, "");
static_assert(offsetof(GETEFF, dwParam0) == 84, "");
static_assert(offsetof(GETEFF, dwFlags) == 88, "");
static_assert(offsetof(GETEFF, nMaskSource) == 92, "");
static_assert(offsetof(GETEFF, dwDescValue2) == 96, "");
static_assert(offsetof(GETEFF, fParam1) == 100, "");
static_assert(offsetof(GETEFF, fParam2) == 104, "");
static_assert(offsetof(GETEFF, pKeyTrack) == 108, "");
static_assert(offsetof(GETEFF, cbData) == 112, "");
static_assert(offsetof(GETEFF, pData) == 116, "");
static_assert(sizeof(FOLDERITEM) == 52, "");
static_assert(offsetof(FOLDERITEM, szTitle) == 2, "");
static_assert(offsetof(FOLDERITEM, szFileName) == 27, "");
static_assert(offsetof(FOLDERITEM, wTitleLen) == 42, "");
static_assert(offsetof(FOLDERITEM, nState) == 44, "");
static_assert(offsetof(FOLDERITEM, nHostValue) == 48, "");
static_assert(sizeof(FOLDERINFO) == 40, "");
static_assert(offsetof(FOLDERINFO, szName) == 4, "");
static_assert(offsetof(FOLDERINFO, pItems) == 36, "");
static_assert(sizeof(DSEFFFOLDER) == 12, "");
static_assert(offsetof(DSEFFFOLDER, pFolders) == 4, "");
static_assert(offsetof(DSEFFFOLDER, dwNoCache) == 8, "");
static_assert(sizeof(HWPARAMS) == 49, "");
static_assert(offsetof(HWPARAMS, fParam2) == 32, "");
static_assert(offsetof(HWPARAMS, szFileName) == 36, "");
static_assert(offsetof(HWOPTION, pParams) == 4, "");
static_assert(offsetof(HWOPTION, cbData) == 8, "");
static_assert(offsetof(HWOPTION, pData) == 12, "");
static_assert(offsetof(HWOPTION, nKeys) == 16, "");
static_assert(offsetof(HWOPTION, pKeys) == 20, "");
static_assert(sizeof(VXAPPLYEXTRA) == 8, "");
static_assert(sizeof(TXASIDE) == 24, "");
static_assert(sizeof(VXPRESET) == 92, "");
static_assert(offsetof(VXPRESET, dwFields) == 68, "");
static_assert(offsetof(VXPRESET, fParam2) == 88, "");
static_assert(offsetof(TXASIDE, bStep) == 13, "");
static_assert(offsetof(TXASIDE, wDosTime) == 14, "");
static_assert(offsetof(TXASIDE, wDosDate) == 16, "");
static_assert(offsetof(TXASIDE, dwFileSize) == 20, "");

#endif  // ZFCTXEFF_H
