/* zfctxmodule.h - the contract between the transition-effect manager and an
 * effect module (a ".TXE" library in the effect folder).
 *
 * A module is a 32-bit Windows DLL whose file name fits 8.3 form.  A base name
 * (the part before the first '.') beginning with "MASK" marks a mask
 * transition: its tiles receive an 8-bit grey mask of the frame's size.
 *
 * Entry points are exported under undecorated names (the manager reads the
 * names from its resource module: TXE_ENTRY_INFO, TXE_ENTRY_RENDER,
 * TXE_ENTRY_DEFAULTS, TXE_ENTRY_PARAMS of zfcwire.h).  All take 32-bit arguments, cdecl (the caller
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
 *   int TxEffectParams(void* pBuffer, int cbBuffer)          (optional)
 *     The module's parameter description (TXEPARAMS below): answers its size
 *     in bytes (> 0) and, when cbBuffer is at least that size, copies it to
 *     pBuffer.  pBuffer NULL or cbBuffer too small: only the size.  A module
 *     without this entry has no description and works as before; editors
 *     then treat its fields as opaque numbers.
 *
 * Bitmap resource 104 of the module is its hardware preview picture.
 *
 * Images are packed DIBs: bottom-up rows, each padded to 4 bytes; sources are
 * 24 bits per pixel (B, G, R) and of the target's size.  Tile row 0 is image
 * row 0 (the bottom row in memory order).  The mask is 8 bits per pixel, one
 * byte per target pixel, rows padded to 4 bytes.  The mask is the manager's:
 * read it, do not write it.  A module writes only its tile of the target,
 * the descriptor's 300 bytes and the option block's cbOptionData bytes.
 *
 * Instance parameters: dwParam0, dwParam1, dwParam2, fParam1 and fParam2 of
 * VXAPPLYPARAM are the instance's (GETEFF) values; each module defines what
 * they mean.  An instance starts with dwParam0 = the descriptor's
 * dwDefaultParam0, dwParam1 = 0xFF00, dwParam2 = 0, fParam1 = fParam2 = 0.5
 * (TXE_NEW_* of zfcwire.h).
 * The shipped wipe (effects/wipe) reads dwParam0 as its direction and
 * dwParam2 as its soft edge width: pixels, or as 0x8000nnnn a fraction of
 * the frame's diagonal, nnnn in 1/10000.  A module may describe its fields
 * through TxEffectParams (TXEPARAMS below).
 *
 * Progress: fProgress 0 must give exactly source 1 and 1 exactly source 2.
 *
 * Threads: the manager calls the render entry with floating-point
 * exceptions masked, one call at a time; an editor may call it from several
 * threads at once, so a module is instance safe: two calls at once (two
 * instances, or two modules) give the bytes of the same calls one after the
 * other, and nothing of a call is kept in a file-level variable.  Modules
 * keep no pointer to any record beyond the call.
 *
 * This is a summary.  The module contract in full, with the reasons, is
 * MODULES.md of the SDK (sdk/MODULES.md in the source tree): where the two
 * differ, MODULES.md holds, and txhost check tests its points in its words.
 */
#ifndef ZFCTXMODULE_H
#define ZFCTXMODULE_H

#include <windows.h>
/* The entry names, flags, mask sources, commands and transition types. */
#include "zfcwire.h"

#ifdef __cplusplus
extern "C" {
#endif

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
    BYTE   reserved72[4];             /*  72 zero */
    void*  pData;                     /*  76 instance private data, or NULL */
    DWORD  dwHostValue;               /*  80 */
    DWORD* pHostResult;               /*  84 */
    BYTE   reserved88[8];             /*  88 zero */
    DWORD  dwEditorExtra1;            /*  96 the editor's VXAPPLYEXTRA values given */
    DWORD  dwEditorExtra2;            /* 100 to vxApplyBeginEx; 0 for a plain render */
    BYTE   reserved104[16];           /* 104 zero */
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

/* The parameter description (entry TXE_ENTRY_PARAMS), version 1.
 *
 * One block of cbSize bytes: the header, then nParams TXEPARAM records, then
 * nChoices TXECHOICE records (the named values of every choice and flags
 * parameter, each parameter naming its run by nFirstChoice / nChoices), then
 * nPresets TXEPRESET records.  Nothing else: cbSize is exactly
 * cbHeader + nParams*cbParam + nChoices*cbChoice + nPresets*cbPreset, and the
 * record sizes are the sizes below.  Every text is NUL-terminated within its
 * field; names are lower case letters, digits and '_' (no spaces), unique
 * within their list.  A block that breaks any of this is refused whole.
 *
 * Where a parameter lives: nField names the instance field; a DWORD field's
 * parameter is its bits nFirstBit .. nFirstBit + nBits - 1 (the whole field:
 * 0 and 32).  A float field (fParam1, fParam2) holds the value itself.
 * TXE_FIELD_OPTION is a DWORD at byte dwOptionOffset of the option data.
 *
 * Values: a parameter's value is in its unit (nUnit).  For a DWORD field the
 * stored bits are value / fStep, rounded (fStep 1 for counts, choices and
 * colours); writing the parameter also sets dwSetBits in the field (bits
 * outside the parameter's range, such as a marker telling that the value
 * is in a frame-relative unit).  fDefault, fMin and fMax are values in the
 * unit; fDefault is what a new instance's fields mean (dwParam0 = the
 * descriptor's dwDefaultParam0, dwParam1 0xFF00, dwParam2 0, fParam1 =
 * fParam2 = 0.5), or the value the module uses in their place.
 *
 * Kinds: CHOICE - one of the named values (TXECHOICE.dwValue is the stored
 * bits); INTEGER - a count or a size; COLOUR - 24 bits in the byte order
 * nColourOrder; FRACTION - a share of something (unit says of what); ANGLE
 * - degrees; FLAGS - any sum of the named values (each one bit).  The
 * default of a CHOICE is one of its named values and that of a FLAGS
 * parameter a sum of its named values, each given as a whole number that
 * fits the parameter's bits (0.5, 1e30 or 2^32 are none of them); a
 * preset's bits obey the same rule.
 *
 * Presets: each sets the fields named in dwFields (TXE_PRESET_* bits) to the
 * values given and leaves the others as they are.  Names of transitions a
 * user may know from elsewhere (wipeleft, circleopen) are good preset names.
 */
#define TXE_PARAMS_VERSION 1
/* The largest description the manager reads (cbSize); a bigger one is refused. */
#define TXE_PARAMS_MAX_SIZE (256u * 1024u)

/* TXEPARAM.nField */
#define TXE_FIELD_PARAM0 0
#define TXE_FIELD_PARAM1 1
#define TXE_FIELD_PARAM2 2
#define TXE_FIELD_FPARAM1 3
#define TXE_FIELD_FPARAM2 4
#define TXE_FIELD_OPTION 5

/* TXEPARAM.nKind */
#define TXE_KIND_CHOICE   1
#define TXE_KIND_INTEGER  2
#define TXE_KIND_COLOUR   3
#define TXE_KIND_FRACTION 4
#define TXE_KIND_ANGLE    5
#define TXE_KIND_FLAGS    6

/* TXEPARAM.nUnit */
#define TXE_UNIT_NONE      0   /* a choice, a count, flags */
#define TXE_UNIT_PIXELS    1   /* pixels of the frame (looks different at other sizes) */
#define TXE_UNIT_WIDTH     2   /* fraction of the frame's width (0..1) */
#define TXE_UNIT_HEIGHT    3   /* fraction of the frame's height */
#define TXE_UNIT_DIAGONAL  4   /* fraction of the frame's diagonal */
#define TXE_UNIT_TRAVEL    5   /* fraction of the edge's whole travel */
#define TXE_UNIT_DEGREES   6
#define TXE_UNIT_PERCENT   7
#define TXE_UNIT_LEVELS    8   /* grey or colour levels */
#define TXE_UNIT_DURATION  9   /* fraction of the transition's time */
#define TXE_UNIT_POSITION 10   /* position in the frame, 0 left/top .. 1 right/bottom */

/* TXEPARAM.nColourOrder (COLOUR): where the channels sit in the 24 bits. */
#define TXE_COLOUR_BGR 1   /* 0x00BBGGRR: red in the low byte (COLORREF) */
#define TXE_COLOUR_RGB 2   /* 0x00RRGGBB: blue in the low byte */

/* TXEPRESET.dwFields */
#define TXE_PRESET_PARAM0  0x01u
#define TXE_PRESET_PARAM1  0x02u
#define TXE_PRESET_PARAM2  0x04u
#define TXE_PRESET_FPARAM1 0x08u
#define TXE_PRESET_FPARAM2 0x10u
#define TXE_PRESET_ALL     0x1Fu

#pragma pack(push, 1)

typedef struct TXEPARAMS {      /* the header, 32 bytes */
    DWORD cbSize;               /*  0 the whole block */
    WORD  wVersion;             /*  4 TXE_PARAMS_VERSION */
    WORD  cbHeader;             /*  6 sizeof(TXEPARAMS) */
    WORD  cbParam;              /*  8 sizeof(TXEPARAM) */
    WORD  cbChoice;             /* 10 sizeof(TXECHOICE) */
    WORD  cbPreset;             /* 12 sizeof(TXEPRESET) */
    WORD  nParams;              /* 14 */
    WORD  nChoices;             /* 16 */
    WORD  nPresets;             /* 18 */
    BYTE  reserved20[12];       /* 20 zero */
} TXEPARAMS;

typedef struct TXEPARAM {       /* one parameter, 192 bytes */
    char  szName[16];           /*   0 short name: "direction", "soft" */
    char  szTitle[32];          /*  16 for a property panel: "Softness" */
    char  szHelp[96];           /*  48 one line */
    BYTE  nField;               /* 144 TXE_FIELD_* */
    BYTE  nKind;                /* 145 TXE_KIND_* */
    BYTE  nFirstBit;            /* 146 DWORD fields: first bit, 0..31 */
    BYTE  nBits;                /* 147 DWORD fields: 1..32; float fields 0 */
    BYTE  nUnit;                /* 148 TXE_UNIT_* */
    BYTE  nColourOrder;         /* 149 COLOUR: TXE_COLOUR_*; else 0 */
    WORD  nFirstChoice;         /* 150 CHOICE, FLAGS: first TXECHOICE */
    WORD  nChoices;             /* 152 CHOICE, FLAGS: how many; else 0 */
    WORD  reserved154;          /* 154 zero */
    DWORD dwOptionOffset;       /* 156 TXE_FIELD_OPTION: byte offset; else 0 */
    DWORD dwSetBits;            /* 160 set in the field when the value is written */
    float fDefault;             /* 164 in the unit */
    float fMin;                 /* 168 */
    float fMax;                 /* 172 */
    float fStep;                /* 176 value of one stored step (DWORD fields) */
    BYTE  reserved180[12];      /* 180 zero */
} TXEPARAM;

typedef struct TXECHOICE {      /* one named value, 64 bytes */
    DWORD dwValue;              /*  0 the stored bits */
    char  szName[20];           /*  4 "left" */
    char  szTitle[40];          /* 24 "Left to right" */
} TXECHOICE;

typedef struct TXEPRESET {      /* one preset, 96 bytes */
    char  szName[24];           /*  0 "wipeleft" */
    char  szTitle[40];          /* 24 "Wipe to the left" */
    DWORD dwFields;             /* 64 TXE_PRESET_* */
    DWORD dwParam0;             /* 68 */
    DWORD dwParam1;             /* 72 */
    DWORD dwParam2;             /* 76 */
    float fParam1;              /* 80 */
    float fParam2;              /* 84 */
    BYTE  reserved88[8];        /* 88 zero */
} TXEPRESET;

#pragma pack(pop)

/* A parameter's stored bits within its DWORD field's value, and the field's
 * value with new bits put in (other bits kept, dwSetBits set). */
static __inline DWORD TxeParamMask(const TXEPARAM* p) {
    return p->nBits >= 32 ? 0xFFFFFFFFu : ((1u << p->nBits) - 1u);
}
static __inline DWORD TxeParamBits(const TXEPARAM* p, DWORD field) {
    return (field >> p->nFirstBit) & TxeParamMask(p);
}
static __inline DWORD TxeParamPut(const TXEPARAM* p, DWORD field, DWORD bits) {
    DWORD m = TxeParamMask(p) << p->nFirstBit;
    return (field & ~m) | ((bits << p->nFirstBit) & m) | p->dwSetBits;
}

/* Whether a parameter lives in fParam1 or fParam2 (its value the float
 * itself), and the TXE_PRESET_* bit of its field (0 for the option data,
 * which presets do not set). */
static __inline int TxeIsFloatField(const TXEPARAM* p) {
    return p->nField == TXE_FIELD_FPARAM1 || p->nField == TXE_FIELD_FPARAM2;
}
static __inline DWORD TxePresetBit(const TXEPARAM* p) {
    return p->nField <= TXE_FIELD_FPARAM2 ? 1u << p->nField : 0u;
}

typedef int (__cdecl* TXE_INFO_ENTRY)(EFFDESC* pDesc);
typedef int (__cdecl* TXE_RENDER_ENTRY)(int nCommand, void* pBlock, int nHostValue);
typedef int (__cdecl* TXE_DEFAULTS_ENTRY)(void* pOptionData);
typedef int (__cdecl* TXE_PARAMS_ENTRY)(void* pBuffer, int cbBuffer);

#ifdef __cplusplus
}  /* extern "C" */
#endif

#ifdef __cplusplus
/* The five instance fields (dwParam0, dwParam1, dwParam2, fParam1,
 * fParam2) that every record carrying an instance's parameters names alike:
 * GETEFF, VXAPPLYPARAM, HWPARAMS, TXEPRESET, VXPRESET.  Rules over them
 * are stated once here, for the manager, txhost and the modules. */
#include <string.h>

/* All five copied; the floats bit for bit (an x87 load would quieten a
 * signalling NaN the editor stored). */
template <typename To, typename From>
inline void TxeCopyInstanceFields(To& to, const From& from) {
    to.dwParam0 = from.dwParam0;
    to.dwParam1 = from.dwParam1;
    to.dwParam2 = from.dwParam2;
    memcpy(&to.fParam1, &from.fParam1, sizeof to.fParam1);
    memcpy(&to.fParam2, &from.fParam2, sizeof to.fParam2);
}

/* The fields a preset names (dwFields) put in, the others left alone. */
template <typename To>
inline void TxePutPresetFields(To& to, const TXEPRESET& s) {
    if (s.dwFields & TXE_PRESET_PARAM0) to.dwParam0 = s.dwParam0;
    if (s.dwFields & TXE_PRESET_PARAM1) to.dwParam1 = s.dwParam1;
    if (s.dwFields & TXE_PRESET_PARAM2) to.dwParam2 = s.dwParam2;
    if (s.dwFields & TXE_PRESET_FPARAM1) to.fParam1 = s.fParam1;
    if (s.dwFields & TXE_PRESET_FPARAM2) to.fParam2 = s.fParam2;
}

/* The DWORD field a parameter lives in, or null (a float field, the option
 * data). */
template <typename R>
inline auto TxeDwordField(const TXEPARAM* p, R& r) -> decltype(&r.dwParam0) {
    switch (p->nField) {
    case TXE_FIELD_PARAM0: return &r.dwParam0;
    case TXE_FIELD_PARAM1: return &r.dwParam1;
    case TXE_FIELD_PARAM2: return &r.dwParam2;
    default: return nullptr;
    }
}

/* The float field a parameter lives in, or null. */
template <typename R>
inline auto TxeFloatField(const TXEPARAM* p, R& r) -> decltype(&r.fParam1) {
    return p->nField == TXE_FIELD_FPARAM1 ? &r.fParam1 : p->nField == TXE_FIELD_FPARAM2 ? &r.fParam2 : nullptr;
}

/* A parameter's stored bits in a record's fields (0 for a float field). */
template <typename R>
inline DWORD TxeParamBitsIn(const TXEPARAM* p, const R& r) {
    const DWORD* field = TxeDwordField(p, r);
    return field ? TxeParamBits(p, *field) : 0;
}

/* A parameter's value, in its unit, as a record's fields hold it (0 for
 * the option data). */
template <typename R>
inline double TxeParamValueIn(const TXEPARAM* p, const R& r) {
    if (const float* f = TxeFloatField(p, r)) return *f;
    return TxeParamBitsIn(p, r) * (double)p->fStep;
}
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
TXE_STATIC_ASSERT(offsetof(VXAPPLYPARAM, reserved72) == 72, "");
TXE_STATIC_ASSERT(offsetof(VXAPPLYPARAM, reserved88) == 88, "");
TXE_STATIC_ASSERT(offsetof(VXAPPLYPARAM, dwEditorExtra1) == 96, "");
TXE_STATIC_ASSERT(offsetof(VXAPPLYPARAM, dwEditorExtra2) == 100, "");
TXE_STATIC_ASSERT(offsetof(VXAPPLYPARAM, reserved104) == 104, "");
TXE_STATIC_ASSERT(sizeof(OPTIONDATA) == 20, "");
TXE_STATIC_ASSERT(offsetof(OPTIONDATA, dwCallbackValue) == 12, "");
TXE_STATIC_ASSERT(offsetof(OPTIONDATA, pfnCallback) == 16, "");
TXE_STATIC_ASSERT(sizeof(TXEPARAMS) == 32, "TXEPARAMS is 32 bytes");
TXE_STATIC_ASSERT(offsetof(TXEPARAMS, wVersion) == 4, "");
TXE_STATIC_ASSERT(offsetof(TXEPARAMS, nParams) == 14, "");
TXE_STATIC_ASSERT(offsetof(TXEPARAMS, nPresets) == 18, "");
TXE_STATIC_ASSERT(sizeof(TXEPARAM) == 192, "TXEPARAM is 192 bytes");
TXE_STATIC_ASSERT(offsetof(TXEPARAM, szHelp) == 48, "");
TXE_STATIC_ASSERT(offsetof(TXEPARAM, nField) == 144, "");
TXE_STATIC_ASSERT(offsetof(TXEPARAM, nFirstChoice) == 150, "");
TXE_STATIC_ASSERT(offsetof(TXEPARAM, dwOptionOffset) == 156, "");
TXE_STATIC_ASSERT(offsetof(TXEPARAM, dwSetBits) == 160, "");
TXE_STATIC_ASSERT(offsetof(TXEPARAM, fDefault) == 164, "");
TXE_STATIC_ASSERT(offsetof(TXEPARAM, fStep) == 176, "");
TXE_STATIC_ASSERT(sizeof(TXECHOICE) == 64, "TXECHOICE is 64 bytes");
TXE_STATIC_ASSERT(offsetof(TXECHOICE, szTitle) == 24, "");
TXE_STATIC_ASSERT(sizeof(TXEPRESET) == 96, "TXEPRESET is 96 bytes");
TXE_STATIC_ASSERT(offsetof(TXEPRESET, dwFields) == 64, "");
TXE_STATIC_ASSERT(offsetof(TXEPRESET, fParam1) == 80, "");
TXE_STATIC_ASSERT(offsetof(TXEPRESET, fParam2) == 84, "");

/* Earlier names of VXAPPLYPARAM's fields, for module sources written against
 * them: only where the module author asks for them by defining
 * ZFCTX_DEPRECATED_NAMES before including this header.  They are macros and
 * rename every identifier of the source that includes them (dwExtra1 and
 * dwExtra2 of zfctx.h's VXAPPLYEXTRA alike), so an editor's headers never
 * turn them on. */
#ifdef ZFCTX_DEPRECATED_NAMES
#define zero72   reserved72
#define zero88   reserved88
#define zero104  reserved104
#define dwExtra1 dwEditorExtra1
#define dwExtra2 dwEditorExtra2
#endif

#endif /* ZFCTXMODULE_H */
