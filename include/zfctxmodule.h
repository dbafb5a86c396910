/* zfctxmodule.h - the contract between the transition-effect manager and an
 * effect module (a ".TXE" library in the effect folder).
 *
 * A module is a 32-bit Windows DLL whose file name fits 8.3 form.  A base name
 * (the part before the first '.') beginning with "MASK" marks a mask
 * transition: its tiles receive an 8-bit grey mask of the frame's size.
 *
 * Entry points are exported under undecorated names (the manager reads the
 * names from its resource module: TXE_ENTRY_INFO, TXE_ENTRY_RENDER,
 * TXE_ENTRY_DEFAULTS below).  All take 32-bit arguments, cdecl (the caller
 * removes them), and return a signed 32-bit result.
 *
 *   int TxEffectInfo(EFFDESC* d)
 *     Three calls while registering: d == NULL -> answer >= 1; a scratch record
 *     with nInterfaceVersion 0 -> answer >= 1 and set nInterfaceVersion to 40;
 *     the table slot itself (zero except nEffectNo/nEffectNoCopy and the
 *     upper-case szFileName) -> fill it in place, answer non-zero.
 *     Texts must be NUL-terminated within their width.
 *
 *   int TxEffectRender(int cmd, void* p, int hostValue)
 *     cmd 1: p is a VXAPPLYPARAM; render its tile of the target from the two
 *            24-bit sources by fProgress.  Negative answer fails the frame.
 *     cmd 0: p is the editor's OPTIONDATA (options request); the answer goes
 *            to the editor unchanged.
 *
 *   int TxEffectDefaults(void* pOptionData)
 *     Fills a new instance's option block (cbOptionData bytes) with defaults.
 *
 * Bitmap resource 104 of the module is its hardware preview picture.
 *
 * Images are packed DIBs: bottom-up rows, each padded to 4 bytes; sources are
 * 24 bits per pixel (B, G, R) and of the target's size.  Tile row 0 is image
 * row 0 (the bottom row in memory order).  The mask is 8 bits per pixel, one
 * byte per target pixel, rows padded to 4 bytes.
 *
 * Instance parameters: dwParam0, dwParam1, dwParam2, fParam1 and fParam2 of
 * VXAPPLYPARAM are the instance's (GETEFF) values; each module defines what
 * they mean.  An instance starts with dwParam0 = the descriptor's
 * dwDefaultParam0, dwParam1 = 0xFF00, dwParam2 = 0, fParam1 = fParam2 = 0.5.
 * The shipped wipe (effects/wipe) reads dwParam0 as its direction and
 * dwParam2 as its soft edge width in pixels.
 *
 * Progress: fProgress 0 must give exactly source 1 and 1 exactly source 2.
 *
 * Threads: the render entry runs on the thread that began the render, with
 * floating-point exceptions masked.  Modules keep no pointer to any record
 * beyond the call.
 */
#ifndef ZFCTXMODULE_H
#define ZFCTXMODULE_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TXE_INTERFACE_VERSION 40

/* String identifiers in the resource module naming the module entries. */
#define TXE_ENTRY_INFO      40016
#define TXE_ENTRY_RENDER    40017
#define TXE_ENTRY_DEFAULTS  40026
#define TXE_BITMAP_HWPREVIEW 104

/* Render entry commands. */
#define TXE_CMD_OPTIONS 0
#define TXE_CMD_RENDER  1

/* dwEffectFlags bits the manager tests. */
#define TXE_EF_MASK       0x00000004u  /* mask effect: instance flag 0x04, mask source -16 */
#define TXE_EF_FLAG80     0x00000080u  /* instance gets flag 0x80 */
#define TXE_EF_OPTIONDATA 0x00000100u  /* private option data of cbOptionData bytes */
#define TXE_EF_HARDWARE   0x00000800u  /* hardware effect: dwHWEffect is reported */

#pragma pack(push, 1)

/* The effect descriptor, 300 bytes, filled in place by the info entry.
 * Reserved bytes are kept as the module wrote them. */
typedef struct EFFDESC {
    char  szGroupName[28];     /*   0 */
    LONG  nEffectNo;           /*  28 */
    char  szFileName[13];      /*  32 8.3 name, upper-case */
    char  szTitle[40];         /*  45 */
    char  szDescription[111];  /*  85 */
    LONG  nTEType;             /* 196 */
    DWORD dwDescValue1;        /* 200 */
    DWORD dwDefaultParam0;     /* 204 */
    BYTE  reserved208[4];      /* 208 */
    DWORD dwEffectFlags;       /* 212 */
    DWORD dwDefaultFlags;      /* 216 */
    BYTE  reserved220[28];     /* 220 */
    DWORD dwDescValue2;        /* 248 */
    LONG  nEffectNoCopy;       /* 252 */
    DWORD dwHWEffect;          /* 256 */
    DWORD cbOptionData;        /* 260 */
    DWORD nInterfaceVersion;   /* 264 must be left at 40 */
    BYTE  reserved268[32];     /* 268 */
} EFFDESC;

/* The block handed to the render entry with command 1, 120 bytes. */
typedef struct VXAPPLYPARAM {
    BITMAPINFOHEADER* pTargetHeader;  /*   0 */
    void*  pTargetBits;               /*   4 */
    BITMAPINFOHEADER* pSrc1Header;    /*   8 first source as the module sees it */
    void*  pSrc1Bits;                 /*  12 */
    BITMAPINFOHEADER* pSrc2Header;    /*  16 */
    void*  pSrc2Bits;                 /*  20 */
    BYTE*  pMaskBits;                 /*  24 8-bit mask of the target's size, or NULL */
    DWORD  dwParam0;                  /*  28 */
    DWORD  dwFlags;                   /*  32 */
    DWORD  dwParam1;                  /*  36 */
    DWORD  dwParam2;                  /*  40 */
    float  fParam1;                   /*  44 */
    float  fParam2;                   /*  48 */
    float  fProgress;                 /*  52 0 = first source, 1 = second */
    LONG   nTileX;                    /*  56 first column */
    LONG   nTileY;                    /*  60 first row from image row 0 */
    LONG   nTileWidth;                /*  64 */
    LONG   nTileHeight;               /*  68 */
    BYTE   zero72[4];                 /*  72 */
    void*  pData;                     /*  76 instance private data, or NULL */
    DWORD  dwHostValue;               /*  80 */
    DWORD* pHostResult;               /*  84 */
    BYTE   zero88[8];                 /*  88 */
    DWORD  dwExtra1;                  /*  96 */
    DWORD  dwExtra2;                  /* 100 */
    BYTE   zero104[16];               /* 104 */
} VXAPPLYPARAM;

/* Callback that an effect module may call during an options request. */
typedef DWORD (__cdecl* TXE_OPTION_CALLBACK)(DWORD dwSelector, DWORD dwUnused1,
                                             DWORD dwUnused2, DWORD dwRequest);

/* The editor's options record, handed to the render entry with command 0;
 * the manager touches only the callback fields. */
typedef struct OPTIONDATA {
    DWORD dwHost[3];                 /*  0 the editor's */
    DWORD dwCallbackValue;           /* 12 */
    TXE_OPTION_CALLBACK pfnCallback; /* 16 */
} OPTIONDATA;

#pragma pack(pop)

typedef int (__cdecl* TXE_INFO_ENTRY)(EFFDESC* pDesc);
typedef int (__cdecl* TXE_RENDER_ENTRY)(int nCommand, void* pBlock, int nHostValue);
typedef int (__cdecl* TXE_DEFAULTS_ENTRY)(void* pOptionData);

#ifdef __cplusplus
}  /* extern "C" */
#endif

/* The layouts are pinned: a module built by any compiler sees these offsets. */
#include <stddef.h>
#ifdef __cplusplus
#define TXE_STATIC_ASSERT(c, m) static_assert(c, m)
#else
/* C89 has no static assertion: a false condition gives the array a negative
 * size.  Every true one declares the same array again, which C allows. */
#define TXE_STATIC_ASSERT(c, m) extern char txe_layout_check[(c) ? 1 : -1]
#endif
TXE_STATIC_ASSERT(sizeof(EFFDESC) == 300, "EFFDESC is 300 bytes");
TXE_STATIC_ASSERT(offsetof(EFFDESC, nEffectNo) == 28, "");
TXE_STATIC_ASSERT(offsetof(EFFDESC, szFileName) == 32, "");
TXE_STATIC_ASSERT(offsetof(EFFDESC, szTitle) == 45, "");
TXE_STATIC_ASSERT(offsetof(EFFDESC, szDescription) == 85, "");
TXE_STATIC_ASSERT(offsetof(EFFDESC, nTEType) == 196, "");
TXE_STATIC_ASSERT(offsetof(EFFDESC, dwDescValue1) == 200, "");
TXE_STATIC_ASSERT(offsetof(EFFDESC, dwDefaultParam0) == 204, "");
TXE_STATIC_ASSERT(offsetof(EFFDESC, dwEffectFlags) == 212, "");
TXE_STATIC_ASSERT(offsetof(EFFDESC, dwDefaultFlags) == 216, "");
TXE_STATIC_ASSERT(offsetof(EFFDESC, dwDescValue2) == 248, "");
TXE_STATIC_ASSERT(offsetof(EFFDESC, nEffectNoCopy) == 252, "");
TXE_STATIC_ASSERT(offsetof(EFFDESC, dwHWEffect) == 256, "");
TXE_STATIC_ASSERT(offsetof(EFFDESC, cbOptionData) == 260, "");
TXE_STATIC_ASSERT(offsetof(EFFDESC, nInterfaceVersion) == 264, "");
TXE_STATIC_ASSERT(sizeof(VXAPPLYPARAM) == 120, "VXAPPLYPARAM is 120 bytes");
TXE_STATIC_ASSERT(offsetof(VXAPPLYPARAM, pMaskBits) == 24, "");
TXE_STATIC_ASSERT(offsetof(VXAPPLYPARAM, dwParam0) == 28, "");
TXE_STATIC_ASSERT(offsetof(VXAPPLYPARAM, fProgress) == 52, "");
TXE_STATIC_ASSERT(offsetof(VXAPPLYPARAM, nTileX) == 56, "");
TXE_STATIC_ASSERT(offsetof(VXAPPLYPARAM, nTileHeight) == 68, "");
TXE_STATIC_ASSERT(offsetof(VXAPPLYPARAM, pData) == 76, "");
TXE_STATIC_ASSERT(offsetof(VXAPPLYPARAM, dwHostValue) == 80, "");
TXE_STATIC_ASSERT(offsetof(VXAPPLYPARAM, pHostResult) == 84, "");
TXE_STATIC_ASSERT(offsetof(VXAPPLYPARAM, dwExtra1) == 96, "");
TXE_STATIC_ASSERT(offsetof(VXAPPLYPARAM, dwExtra2) == 100, "");
TXE_STATIC_ASSERT(sizeof(OPTIONDATA) == 20, "");
TXE_STATIC_ASSERT(offsetof(OPTIONDATA, dwCallbackValue) == 12, "");
TXE_STATIC_ASSERT(offsetof(OPTIONDATA, pfnCallback) == 16, "");

#endif /* ZFCTXMODULE_H */
