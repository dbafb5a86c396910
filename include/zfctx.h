/* zfctx.h - the transition-effect manager as plain C functions.
 *
 * Every operation of the class CzTxEffect (zfctxeff.h) is also a plain
 * export of zfctxeff.dll, for an editor that cannot use the class: one built
 * by another C++ compiler (other name decoration, `this` passing, virtual
 * tables and exceptions), or written in C, Delphi, C# or a language with a
 * foreign-function interface.  Each function is the member of the same name
 * (the overloads with VXAPPLYEXTRA end in Ex): it takes the host object
 * first where the member is not static, then the member's arguments, calls
 * that member and answers its result, so zfctxeff.h's notes on results,
 * ownership and errors hold here too.  A null host object fails (0, or
 * null) and calls nothing.  The header compiles as C89 and as C++.
 *
 * Calling convention: __cdecl for every function (the caller removes the
 * arguments): every C compiler's default, what foreign-function interfaces
 * assume first, and the convention of the three render exports the editor
 * has always had.  The names are exported bare, without decoration (a
 * __stdcall export would be named vxInit@12 unless a .def file renamed it);
 * the SDK's import library libzfctxeff.dll.a serves either compiler's
 * linker.
 *
 * Across this interface pass only the plain records below, texts, integers
 * and pointers: no C++ type and no exception.  Memory the manager hands out
 * is given back to it, never to a C runtime: vxDeleteFolderInfo for the
 * gallery tree, vxClipDelete for what vxClipAdd and vxUnpack attach to a
 * GETEFF, vxReleaseDIB for vxGetHWDIB's DIB.  Every other DIB stays the
 * manager's.
 *
 * The host object.  The members that are not static belong to one CzTxEffect
 * object, which holds the module handle cache (vxGetDLLHandle) and whose
 * constructor and destructor reset and release the shared catalog state (the
 * effect table, the default pictures, the mask cache).  A C editor makes that
 * object with vxCreateHost and ends it with vxDestroyHost; in between the
 * session is the class's: vxInit first, vxEnd last.  ZFCTXHOST is the object
 * itself: C sees an opaque type, C++ sees CzTxEffect, so an editor that
 * derives its own object from the class can pass that object to these
 * functions.  One object at a time, as for the class: making a second resets
 * the shared table under the first.  The render functions and vxGetMask need
 * no object.
 *
 * ONE OPERATION AT A TIME.  The manager takes no lock and starts no
 * thread: an editor must never overlap two calls of this interface (these
 * functions or the class's members) from two threads, not even on two
 * instances or two renders; above all vxInit and vxEnd overlap nothing.
 * The one exception is vxReleaseDIB, which keeps its own record under a
 * lock.  Effect modules themselves are instance safe (zfctxmodule.h): an
 * editor that renders previews by calling a module's render entry
 * directly may do so from several threads at once.
 *
 * Results: VX_OK (1) for success and VX_FAILED (0) for failure unless the
 * declaration says otherwise.  Every pointer argument is checked: a null
 * one, where the declaration does not allow it, fails with the function's
 * failure value (the same as the class's member gives) and nothing is
 * written through the others.  A failure the manager records (svcCommon's
 * error record, module 19151) carries one of the VXERR_ codes and VXAREA_
 * areas below; the sites are zfcerrors.h's.
 *
 * Texts.  Input texts are NUL-terminated and only read.  Output texts are
 * written into the caller's buffer, which must hold the VX_*_SIZE bytes
 * named at the call, NUL included: the manager cannot know the buffer's
 * size and writes up to that many.
 */
#ifndef ZFCTX_H
#define ZFCTX_H

#include <windows.h>
#include "zfctxmodule.h"

#ifdef ZFCTXEFF_BUILD
#define ZFCTX_API __declspec(dllexport)
#else
#define ZFCTX_API __declspec(dllimport)
#endif
#define ZFCTX_CALL __cdecl

/* Results. */
#define VX_OK              1
#define VX_FAILED          0
#define VX_INIT_NO_EFFECTS 2   /* vxInit: module files were found but none described an effect */

/* Sizes of the caller's text buffers, NUL included. */
#define VX_TITLE_SIZE         40   /* vxGetPreviewTitle, vxGetString: a title */
#define VX_DESCRIPTION_SIZE  111   /* vxGetEffDescription */
#define VX_JOINED_TITLE_SIZE  68   /* vxGetEffectTitle's title: 39 + "-" + 27 characters */
#define VX_GROUP_SIZE         28   /* vxGetEffectTitle's group */
#define VX_MASK_PATH_SIZE    260   /* a mask file path (GETEFF.pData) is shorter than this */

/* The error record's codes (what went wrong) and areas (which operation). */
#define VXERR_BAD_ARGUMENT     1000
#define VXERR_NO_MEMORY        1001
#define VXERR_BAD_CALL         3000
#define VXERR_NO_BITMAP        3002
#define VXERR_BAD_MASK_SOURCE  3200
#define VXERR_OPEN_FILE        4003
#define VXERR_MODULE_LOAD      4029
#define VXERR_MODULE_SET_ASIDE 4030
#define VXERR_MODULE_OVERRUN   4031   /* a module wrote past the buffer it was given; refused */
#define VXERR_MODULE_PATH      5000
#define VXERR_MASK_CONVERT     40027
#define VXAREA_INIT            2    /* vxInit */
#define VXAREA_MODULE_LOAD     3    /* effect module loading, registration, descriptions */
#define VXAREA_APPLY_BEGIN     6
#define VXAREA_APPLY           7
#define VXAREA_APPLY_EXTRA     8    /* the Ex forms, and the key track rescale */
#define VXAREA_FOLDER_TREE     11
#define VXAREA_CLIP_ADD        14
#define VXAREA_HW_DIB          17
#define VXAREA_UNPACK          19
#define VXAREA_GET_MASK        20
#define VXAREA_IS_HW           21
#define VXAREA_IMAGE           26   /* image operations, file stamps, handle pools */

#pragma pack(push, 1)

/* One key of a key track: frame position and value. */
typedef struct TRACKKEY {
    DWORD nFrame;   /* 0 */
    float fValue;   /* 4 */
} TRACKKEY;

/* Key track of an instance: positions 0 .. nFrames-1, keys in a movable
 * global block (GMEM_MOVEABLE | GMEM_ZEROINIT) of nKeys * 8 bytes. */
typedef struct KEYTRACK {
    DWORD   nFrames;  /* 0 */
    DWORD   nKeys;    /* 4 */
    HGLOBAL hKeys;    /* 8 */
} KEYTRACK;

/* The instance record of a transition on a clip, 120 bytes.
 *
 * A mask file for a mask transition (dwFlags has TXE_IF_MASK): nMaskSource
 * 15, pData a NUL-terminated path shorter than VX_MASK_PATH_SIZE bytes,
 * cbData its length with the NUL.  The path's block then belongs to the
 * record: allocate it from the process heap (HeapAlloc(GetProcessHeap(),
 * 0, cbData)), as vxUnpack does; vxClipDelete frees it there (HeapFree)
 * and sets nMaskSource back to -16.  An editor that keeps the path in
 * memory of its own puts pData, cbData and nMaskSource back (null, 0, -16)
 * before vxClipDelete. */
typedef struct GETEFF {
    LONG      nEffectNo;      /*   0 -1: no effect (released) */
    char      szTitle[20];    /*   4 */
    char      szFileName[13]; /*  24 */
    char      szBaseName[11]; /*  37 file name up to its first '.' */
    LONG      nDirection;     /*  48 non-zero: sources swapped */
    LONG      nHostValue1;    /*  52 */
    LONG      nHostValue2;    /*  56 */
    LONG      nTilesX;        /*  60 */
    LONG      nTilesY;        /*  64 */
    DWORD     dwParam1;       /*  68 */
    DWORD     dwParam2;       /*  72 */
    DWORD     dwDescValue1;   /*  76 */
    DWORD     dwEffectFlags;  /*  80 */
    DWORD     dwParam0;       /*  84 */
    DWORD     dwFlags;        /*  88 */
    LONG      nMaskSource;    /*  92 0/-16 default mask, 15 mask file (path in pData, below) */
    DWORD     dwDescValue2;   /*  96 */
    float     fParam1;        /* 100 */
    float     fParam2;        /* 104 */
    KEYTRACK* pKeyTrack;      /* 108 */
    DWORD     cbData;         /* 112 */
    void*     pData;          /* 116 */
} GETEFF;

/* One gallery item: an installed effect or a placeholder for a module file
 * that the last scan did not confirm. */
typedef struct FOLDERITEM {
    WORD  wEffectNo;        /*  0 0xFFFF for a placeholder */
    char  szTitle[25];      /*  2 */
    char  szFileName[13];   /* 27 */
    BYTE  unused40[2];      /* 40 */
    WORD  wTitleLen;        /* 42 */
    DWORD nState;           /* 44 0 new, 1 listed, 2 changed, 3 confirmed */
    LONG  nHostValue;       /* 48 -1 for state 2 and for placeholders */
} FOLDERITEM;

typedef struct FOLDERINFO {
    WORD        wIndex;      /*  0 */
    WORD        wItems;      /*  2 */
    char        szName[32];  /*  4 the group name */
    FOLDERITEM* pItems;      /* 36 */
} FOLDERINFO;

/* Header of the gallery tree built by vxCreateFolderInfo. */
typedef struct DSEFFFOLDER {
    WORD        wFolders;    /* 0 */
    BYTE        unused2[2];  /* 2 */
    FOLDERINFO* pFolders;    /* 4 */
    DWORD       dwNoCache;   /* 8 1: the catalog cache file could not be opened */
} DSEFFFOLDER;

/* OPTIONDATA, the editor's options record, is declared in zfctxmodule.h:
 * an effect module receives it with the options command. */

/* Settings handed to hardware rendering, filled by the second call of
 * vxFillInHWEffectData. */
typedef struct HWPARAMS {
    DWORD dwForward;       /*  0 1 when nDirection is 0 */
    DWORD dwParam0;        /*  4 */
    DWORD dwFlags;         /*  8 */
    LONG  nTilesX;         /* 12 */
    LONG  nTilesY;         /* 16 */
    DWORD dwParam1;        /* 20 */
    DWORD dwParam2;        /* 24 */
    float fParam1;         /* 28 */
    float fParam2;         /* 32 */
    char  szFileName[13];  /* 36 */
} HWPARAMS;

/* The editor's hardware-data record; pKeys null selects the sizing call. */
typedef struct HWOPTION {
    DWORD     dwHost;    /*  0 untouched */
    HWPARAMS* pParams;   /*  4 */
    DWORD     cbData;    /*  8 out, first call */
    void*     pData;     /* 12 in, second call */
    DWORD     nKeys;     /* 16 out, first call */
    TRACKKEY* pKeys;     /* 20 */
} HWOPTION;

/* Extra values of the extended render calls. */
typedef struct VXAPPLYEXTRA {
    DWORD dwExtra1;  /* 0 */
    DWORD dwExtra2;  /* 4 */
} VXAPPLYEXTRA;

#pragma pack(pop)

#ifdef __cplusplus
class CzTxEffect;
typedef CzTxEffect ZFCTXHOST;
extern "C" {
#else
typedef struct ZFCTXHOST ZFCTXHOST;
#endif

/* The host object: a new CzTxEffect, or null when memory is short. */
ZFCTX_API ZFCTXHOST* ZFCTX_CALL vxCreateHost(void);
/* Runs the object's destructor and frees it; 0 for null. */
ZFCTX_API int ZFCTX_CALL vxDestroyHost(ZFCTXHOST* pHost);

/* Catalog start-up and end.  vxInit: VX_INIT_NO_EFFECTS when module files
 * were found but none described an effect; 0 when started already (the
 * folder text may be null).  vxEnd: always 1. */
ZFCTX_API int ZFCTX_CALL vxInit(ZFCTXHOST* pHost, const char* pszFolder, int nOption);
ZFCTX_API int ZFCTX_CALL vxEnd(ZFCTXHOST* pHost);

/* Catalog queries.  Failure value 0 unless said; on failure the output
 * buffers stay as they were.
 *   vxGetPreviewTitle  the effect's title into VX_TITLE_SIZE bytes; 0 for no
 *                      such effect or a null buffer.
 *   vxGetEffDescription  its description into VX_DESCRIPTION_SIZE bytes; 0 for
 *                      an instance of no effect, a null record or buffer.
 *   vxGetTEType        its transition type (TXE_TYPE_*); 0 and *pnType -1 for
 *                      no such effect or a null record; 0 for a null pnType.
 *   vxGetEffectNo      always 1: *pnEffectNo written only when an effect has
 *                      that group and title (lstrcmpA); null arguments match
 *                      nothing.
 *   vxGetEffectIDByName  the first effect whose module file name begins with
 *                      pszName, byte for byte (at most 9 bytes compared, "" any);
 *                      0 and *pnEffectNo -1 for none or a null name, 0 for a
 *                      null pnEffectNo.
 *   vxGetString        the module's current title up to its first '-' (or the
 *                      instance's stored one) into VX_TITLE_SIZE bytes; 0 for
 *                      a null record or buffer.
 *   vxGetEffectTitle   title "-" group into VX_JOINED_TITLE_SIZE bytes and the
 *                      group into VX_GROUP_SIZE; 0 for an instance of an effect
 *                      the catalog does not have, or a null argument.
 *   vxGetDLLHandle     the effect's module, kept in the host object's cache
 *                      for its life; null on failure. */
ZFCTX_API int ZFCTX_CALL vxGetPreviewTitle(ZFCTXHOST* pHost, int nEffectNo, char* pszTitle);
ZFCTX_API int ZFCTX_CALL vxGetEffDescription(ZFCTXHOST* pHost, GETEFF* pEff, char* pszText);
ZFCTX_API int ZFCTX_CALL vxGetTEType(ZFCTXHOST* pHost, GETEFF* pEff, int* pnType);
ZFCTX_API int ZFCTX_CALL vxGetEffectNo(ZFCTXHOST* pHost, int* pnEffectNo, const char* pszGroup,
                                       const char* pszTitle);
ZFCTX_API int ZFCTX_CALL vxGetEffectIDByName(ZFCTXHOST* pHost, int* pnEffectNo, const char* pszName);
ZFCTX_API int ZFCTX_CALL vxGetString(ZFCTXHOST* pHost, GETEFF* pEff, char* pszText);
ZFCTX_API int ZFCTX_CALL vxGetEffectTitle(ZFCTXHOST* pHost, GETEFF* pEff, char* pszTitle,
                                          char* pszGroup);
ZFCTX_API HMODULE ZFCTX_CALL vxGetDLLHandle(ZFCTXHOST* pHost, int nEffectNo);

/* The gallery folder tree; the tree is given back with vxDeleteFolderInfo.
 * vxCreateFolderInfo: 0 for a null ppFolder or a *ppFolder not null.
 * vxDeleteFolderInfo: 0 for null. */
ZFCTX_API int ZFCTX_CALL vxCreateFolderInfo(ZFCTXHOST* pHost, DSEFFFOLDER** ppFolder);
ZFCTX_API int ZFCTX_CALL vxDeleteFolderInfo(ZFCTXHOST* pHost, DSEFFFOLDER* pFolder);

/* Instance records and the packed stream.  vxClipAdd: 0 for a null record,
 * or (nEffectNo -1) no such effect.  vxClipDelete: always 1, a null record
 * included.  vxCompareGeteff: 1 same transition, 0 different (a null record
 * is no transition).  vxGetDirection, vxSetDirection: 0 for a null
 * argument.  vxPack: the stream's length (0 for a null record); a null
 * buffer asks for the length only.  vxUnpack: 0 for a null record (recorded)
 * or buffer, or a stream that is not one; the buffer is only read. */
ZFCTX_API int ZFCTX_CALL vxClipAdd(ZFCTXHOST* pHost, GETEFF* pEff);
ZFCTX_API int ZFCTX_CALL vxClipDelete(ZFCTXHOST* pHost, GETEFF* pEff);
ZFCTX_API int ZFCTX_CALL vxCompareGeteff(ZFCTXHOST* pHost, GETEFF* pFirst, GETEFF* pSecond);
ZFCTX_API int ZFCTX_CALL vxGetDirection(ZFCTXHOST* pHost, GETEFF* pEff, int* pnDirection);
ZFCTX_API int ZFCTX_CALL vxSetDirection(ZFCTXHOST* pHost, GETEFF* pEff, int nDirection);
ZFCTX_API int ZFCTX_CALL vxPack(ZFCTXHOST* pHost, GETEFF* pEff, BYTE* pBuffer);
ZFCTX_API int ZFCTX_CALL vxUnpack(ZFCTXHOST* pHost, GETEFF* pEff, const BYTE* pBuffer, int cbBuffer);

/* Options requests and hardware effects.  vxOptionDB: the module's own
 * answer to the options request; 0 for a null argument or a module that
 * cannot be loaded.  vxIsHWVFX: 0 for a null argument (recorded) or no such
 * effect.  vxFillInHWEffectData: 0 for a null record or HWOPTION, a record
 * without keys, and in the second call (pKeys set) a null pParams or, with
 * private data to copy, a null pData. */
ZFCTX_API int ZFCTX_CALL vxOptionDB(ZFCTXHOST* pHost, GETEFF* pEff, OPTIONDATA* pOption);
ZFCTX_API int ZFCTX_CALL vxIsHWVFX(ZFCTXHOST* pHost, GETEFF* pEff, unsigned long* pdwHWEffect);
ZFCTX_API int ZFCTX_CALL vxFillInHWEffectData(ZFCTXHOST* pHost, GETEFF* pEff,
                                              unsigned long nFrames, HWOPTION* pOption);

/* Rendering, no object needed.  vxApplyBegin: a handle in the apply pool, 0
 * on failure (a null record included); vxApply: 1 when every tile was
 * rendered, 0 for a null or unusable header (the pixel pointers go to the
 * module as given; pdwHostResult may be null); vxApplyEnd: always 1.
 * Frames: nFrame counts from 1 to nFrames.  Frame 1 is the key track's
 * position 0 (progress 0 for a new instance's track) and frame nFrames its
 * last key (progress 1); the key positions are stretched over the nFrames -
 * 1 steps between.  A frame number of 0 is taken as 1, a count of 0 as 1.
 * The Ex forms are the members' overloads with a VXAPPLYEXTRA: the values
 * given to vxApplyBeginEx go to the module, vxApplyEx's and vxApplyEndEx's
 * are not read. */
ZFCTX_API int ZFCTX_CALL vxApplyBegin(GETEFF* pEff, unsigned long nFrames);
ZFCTX_API int ZFCTX_CALL vxApplyBeginEx(GETEFF* pEff, unsigned long nFrames,
                                        VXAPPLYEXTRA* pExtra);
ZFCTX_API int ZFCTX_CALL vxApply(int hApply, BITMAPINFOHEADER* pTargetHeader, void* pTargetBits,
                                 BITMAPINFOHEADER* pSrc1Header, void* pSrc1Bits,
                                 BITMAPINFOHEADER* pSrc2Header, void* pSrc2Bits,
                                 unsigned long nFrames, unsigned long nFrame, int nHostValue,
                                 unsigned long dwHostValue, unsigned long* pdwHostResult);
ZFCTX_API int ZFCTX_CALL vxApplyEx(int hApply, BITMAPINFOHEADER* pTargetHeader,
                                   void* pTargetBits, BITMAPINFOHEADER* pSrc1Header,
                                   void* pSrc1Bits, BITMAPINFOHEADER* pSrc2Header,
                                   void* pSrc2Bits, unsigned long nFrames, unsigned long nFrame,
                                   int nHostValue, unsigned long dwHostValue,
                                   unsigned long* pdwHostResult, VXAPPLYEXTRA* pExtra);
ZFCTX_API int ZFCTX_CALL vxApplyEnd(int hApply);
ZFCTX_API int ZFCTX_CALL vxApplyEndEx(int hApply, VXAPPLYEXTRA* pExtra);

/* Preview pictures and masks.  Every DIB is packed: a BITMAPINFOHEADER (40
 * bytes), for 8 bits 256 RGBQUAD colours, then bottom-up rows padded to 4
 * bytes.
 *   vxGetDefaultDIB  default picture nIndex (0..5, 24 bits), the manager's:
 *                    valid until vxEnd, never to be freed; 1 and *ppDIB
 *                    untouched for an index outside 0..5; 0 (*ppDIB null)
 *                    when not built; 0 for a null ppDIB.
 *   vxGetHWDIB       answers 0 whatever happens: what it did shows in *ppDIB.
 *                    A new 24-bit DIB of the module's bitmap 104 there, the
 *                    editor's to give back with vxReleaseDIB; *ppDIB
 *                    untouched when the module cannot be loaded or has no
 *                    bitmap (VXERR_NO_BITMAP recorded), null when it cannot
 *                    be converted.  Nothing is loaded for a null argument.
 *   vxGetMask        (no object needed) the mask a mask transition's frames
 *                    get, in *ppMask: an 8-bit grey DIB (256 grey colours,
 *                    0 black), the default mask or the instance's mask file;
 *                    the manager's, read only, valid until the next vxGetMask
 *                    of another file or vxEnd.  1 and null for an effect
 *                    without a mask; 0 with the default mask for a mask file
 *                    that cannot be used (recorded); 0 and null for a null
 *                    record, 0 for a null ppMask. */
ZFCTX_API int ZFCTX_CALL vxGetDefaultDIB(ZFCTXHOST* pHost, int nIndex, BITMAPINFOHEADER** ppDIB);
ZFCTX_API int ZFCTX_CALL vxGetHWDIB(ZFCTXHOST* pHost, GETEFF* pEff, BITMAPINFOHEADER** ppDIB);
ZFCTX_API int ZFCTX_CALL vxGetMask(GETEFF* pEff, void** ppMask);
/* Frees a DIB that vxGetHWDIB handed out and that has not been given back:
 * 1.  0 for anything else, null, a block the editor allocated (heap,
 * GlobalAlloc, LocalAlloc), a DIB given back already, and the manager's own
 * default pictures and masks, which stay valid.  The manager keeps a record
 * of the DIBs vxGetHWDIB handed out; a DIB the editor freed itself is
 * dropped from it when its address is handed out again. */
ZFCTX_API int ZFCTX_CALL vxReleaseDIB(BITMAPINFOHEADER* pDIB);

/* Parameter descriptions and presets, beside the class's operations.  A
 * module may describe its parameters and carry named presets (TXEPARAMS in
 * zfctxmodule.h); these exports hand that to the editor, with no object
 * needed.  Results: */
#define VXPARAMS_OK         1    /* done */
#define VXPARAMS_FAILED     0    /* no such effect, or its module cannot be loaded (recorded) */
#define VXPARAMS_NONE      (-1)  /* the module has no description (it works as before) */
#define VXPARAMS_MALFORMED (-2)  /* the module's description is refused (see vxCheckEffectParams) */
#define VXPARAMS_SMALL     (-3)  /* the buffer is too small; *pcbNeeded says how big */
#define VXPARAMS_UNKNOWN   (-4)  /* no preset of that name */

/* An editor's view, building a property panel for an instance:
 *   1. vxGetEffectParams(eff.nEffectNo, NULL, 0, &cb) answers VXPARAMS_SMALL
 *      and the size; allocate cb bytes and call again (VXPARAMS_OK).  The
 *      block has been checked: counts, sizes, texts and ranges may be trusted.
 *   2. For each TXEPARAM: a label from szTitle, a tooltip from szHelp, and a
 *      control by nKind: CHOICE a drop-down of its TXECHOICE titles; FLAGS a
 *      check box per choice; INTEGER a spin box fMin..fMax; FRACTION and
 *      ANGLE a slider fMin..fMax in its unit; COLOUR a colour picker, storing
 *      the channels in nColourOrder.  The control's value comes from the
 *      field: DWORD fields (bits >> nFirstBit) & mask, times fStep; float
 *      fields as they are.  Writing puts value / fStep back into its bits,
 *      keeps the field's other bits and sets dwSetBits.
 *   3. A preset menu from the TXEPRESET titles; picking one calls
 *      vxApplyPreset, which changes only the fields the preset names.
 * A module without a description (VXPARAMS_NONE) keeps the editor's generic
 * numeric fields. */
typedef struct VXPRESET {
    LONG  nEffectNo;       /*  0 the effect that carries the preset */
    char  szName[24];      /*  4 */
    char  szTitle[40];     /* 28 */
    DWORD dwFields;        /* 68 TXE_PRESET_* bits: the fields it sets */
    DWORD dwParam0;        /* 72 */
    DWORD dwParam1;        /* 76 */
    DWORD dwParam2;        /* 80 */
    float fParam1;         /* 84 */
    float fParam2;         /* 88 */
} VXPRESET;

/* The description of effect nEffectNo's module copied into pBuffer
 * (cbBuffer bytes; NULL with 0 asks the size).  *pcbNeeded (may be NULL)
 * gets the description's size whenever the module has a well-formed one. */
ZFCTX_API int ZFCTX_CALL vxGetEffectParams(int nEffectNo, void* pBuffer, unsigned long cbBuffer,
                                           unsigned long* pcbNeeded);
/* The preset named pszName (exact, lower case) of any effect in the
 * catalog.  When two modules claim one name the effect with the lower
 * number (the one earlier in the catalog) wins. */
ZFCTX_API int ZFCTX_CALL vxFindPreset(const char* pszName, VXPRESET* pPreset);
/* Sets the fields that the preset pszName of the instance's own effect
 * names; every other field of *pEff stays as it was.  VXPARAMS_UNKNOWN when
 * the instance's module has no such preset. */
ZFCTX_API int ZFCTX_CALL vxApplyPreset(GETEFF* pEff, const char* pszName);
/* Checks a description block as the manager does before serving it:
 * VXPARAMS_OK or VXPARAMS_MALFORMED with the first fault in words in pszWhy
 * (cchWhy bytes, terminated; may be NULL).  Reads no byte past cbParams. */
ZFCTX_API int ZFCTX_CALL vxCheckEffectParams(const void* pParams, unsigned long cbParams, char* pszWhy,
                                             unsigned long cchWhy);


#ifdef __cplusplus
}  /* extern "C" */
#endif

/* The layouts are pinned: an editor built by any compiler sees these offsets. */
TXE_STATIC_ASSERT(sizeof(TRACKKEY) == 8, "");
TXE_STATIC_ASSERT(sizeof(KEYTRACK) == 12, "");
TXE_STATIC_ASSERT(offsetof(KEYTRACK, hKeys) == 8, "");
TXE_STATIC_ASSERT(sizeof(GETEFF) == 120, "GETEFF is 120 bytes");
TXE_STATIC_ASSERT(offsetof(GETEFF, szTitle) == 4, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, szFileName) == 24, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, szBaseName) == 37, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, nDirection) == 48, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, nHostValue1) == 52, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, nHostValue2) == 56, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, nTilesX) == 60, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, nTilesY) == 64, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, dwParam1) == 68, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, dwParam2) == 72, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, dwDescValue1) == 76, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, dwEffectFlags) == 80, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, dwParam0) == 84, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, dwFlags) == 88, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, nMaskSource) == 92, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, dwDescValue2) == 96, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, fParam1) == 100, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, fParam2) == 104, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, pKeyTrack) == 108, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, cbData) == 112, "");
TXE_STATIC_ASSERT(offsetof(GETEFF, pData) == 116, "");
TXE_STATIC_ASSERT(sizeof(FOLDERITEM) == 52, "");
TXE_STATIC_ASSERT(offsetof(FOLDERITEM, szTitle) == 2, "");
TXE_STATIC_ASSERT(offsetof(FOLDERITEM, szFileName) == 27, "");
TXE_STATIC_ASSERT(offsetof(FOLDERITEM, wTitleLen) == 42, "");
TXE_STATIC_ASSERT(offsetof(FOLDERITEM, nState) == 44, "");
TXE_STATIC_ASSERT(offsetof(FOLDERITEM, nHostValue) == 48, "");
TXE_STATIC_ASSERT(sizeof(FOLDERINFO) == 40, "");
TXE_STATIC_ASSERT(offsetof(FOLDERINFO, szName) == 4, "");
TXE_STATIC_ASSERT(offsetof(FOLDERINFO, pItems) == 36, "");
TXE_STATIC_ASSERT(sizeof(DSEFFFOLDER) == 12, "");
TXE_STATIC_ASSERT(offsetof(DSEFFFOLDER, pFolders) == 4, "");
TXE_STATIC_ASSERT(offsetof(DSEFFFOLDER, dwNoCache) == 8, "");
TXE_STATIC_ASSERT(sizeof(HWPARAMS) == 49, "");
TXE_STATIC_ASSERT(offsetof(HWPARAMS, fParam2) == 32, "");
TXE_STATIC_ASSERT(offsetof(HWPARAMS, szFileName) == 36, "");
TXE_STATIC_ASSERT(offsetof(HWOPTION, pParams) == 4, "");
TXE_STATIC_ASSERT(offsetof(HWOPTION, cbData) == 8, "");
TXE_STATIC_ASSERT(offsetof(HWOPTION, pData) == 12, "");
TXE_STATIC_ASSERT(offsetof(HWOPTION, nKeys) == 16, "");
TXE_STATIC_ASSERT(offsetof(HWOPTION, pKeys) == 20, "");
TXE_STATIC_ASSERT(sizeof(VXAPPLYEXTRA) == 8, "");
TXE_STATIC_ASSERT(sizeof(VXPRESET) == 92, "");
TXE_STATIC_ASSERT(offsetof(VXPRESET, dwFields) == 68, "");
TXE_STATIC_ASSERT(offsetof(VXPRESET, fParam2) == 88, "");

#endif /* ZFCTX_H */
