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
// Every pointer argument is checked: a null one fails with the failure
// value zfctx.h states per operation, as the plain export does.  Text
// buffers hold zfctx.h's VX_*_SIZE bytes.
// Failures are recorded with svcCommon's error record (module 19151); the
// codes, areas and sites are named in zfcerrors.h.
// One operation at a time: the editor must never overlap two operations,
// from any threads (zfctx.h says more).  Effect modules are instance safe.
//
// Ownership: the editor owns every GETEFF's 120 bytes and every record it
// passes in; the manager owns what a GETEFF points to (key track, private
// data) and every DIB it hands out except those of vxGetHWDIB.
#ifndef ZFCTXEFF_H
#define ZFCTXEFF_H

#include <windows.h>
#include "zfcfw.h"
#include "zfctxmodule.h"
// The records the editor exchanges with the manager, and the same
// operations as plain C functions.
#include "zfctx.h"

#ifdef ZFCTXEFF_BUILD
#define ZFCTXEFF_API __declspec(dllexport)
#else
#define ZFCTXEFF_API __declspec(dllimport)
#endif

#pragma pack(push, 1)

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

static_assert(sizeof(TXASIDE) == 24, "");
static_assert(offsetof(TXASIDE, bStep) == 13, "");
static_assert(offsetof(TXASIDE, wDosTime) == 14, "");
static_assert(offsetof(TXASIDE, wDosDate) == 16, "");
static_assert(offsetof(TXASIDE, dwFileSize) == 20, "");

#endif  // ZFCTXEFF_H
