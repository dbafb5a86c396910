/* zfcwire.h - the values that cross a boundary of the transition-effect
 * manager: between the manager and its resource module, an effect module,
 * the editor, and the files they keep.  Each is defined here once; the
 * manager, txhost, the tests, the shipped modules and the SDK all read this
 * header (zfctxmodule.h includes it, so a module needs nothing else).
 *
 * Plain #defines only (and one enum outside resource scripts), so that the
 * resource script, C89 and C++ can all include it.
 */
#ifndef ZFCWIRE_H
#define ZFCWIRE_H

/* The interface version an effect module leaves in EFFDESC.nInterfaceVersion. */
#define TXE_INTERFACE_VERSION 40

/* Strings of the resource module, zfctxeffrc.dll. */
#define TXE_STRING_CACHE_FILE_NAME  40010  /* catalog cache file's name (at most 11 characters) */
#define TXE_STRING_EFFECT_FOLDER    40014  /* effect folder below the resource module, ends in '\' */
#define TXE_STRING_EFFECT_EXTENSION 40015  /* effect module extension with its dot */
/* The environment variable that names an effect folder (an absolute path)
 * to use instead of the one below the resource module: a module tried where
 * it is built (txhost --effects FOLDER sets it). */
#define TXE_EFFECTS_DIR_VARIABLE "ZFCTX_EFFECTS_DIR"
/* The export names of an effect module's entries. */
#define TXE_ENTRY_INFO      40016   /* "TxEffectInfo" */
#define TXE_ENTRY_RENDER    40017   /* "TxEffectRender" */
#define TXE_ENTRY_DEFAULTS  40026   /* "TxEffectDefaults" */
#define TXE_ENTRY_PARAMS    40027   /* "TxEffectParams", optional */

/* Bitmap resource of an effect module: its hardware preview picture. */
#define TXE_BITMAP_HWPREVIEW 104

/* Render entry commands. */
#define TXE_CMD_OPTIONS 0   /* block: the editor's OPTIONDATA */
#define TXE_CMD_RENDER  1   /* block: a VXAPPLYPARAM, one tile */

/* EFFDESC.dwEffectFlags: the capability bits the manager tests.  Every
 * other bit is the module's and travels unchanged. */
#define TXE_EF_MASK       0x00000004u  /* mask transition: instances get TXE_IF_MASK and TXE_MASK_SOURCE_DEFAULT */
#define TXE_EF_HOSTFLAG   0x00000080u  /* instances get TXE_IF_HOSTFLAG */
#define TXE_EF_OPTIONDATA 0x00000100u  /* private option data of cbOptionData bytes (TXE_IF_OPTIONDATA) */
#define TXE_EF_HARDWARE   0x00000800u  /* hardware effect: dwHWEffect is reported */
#define TXE_EF_FLAG80     TXE_EF_HOSTFLAG   /* deprecated name */

/* GETEFF.dwFlags / VXAPPLYPARAM.dwFlags: the instance flags the manager sets
 * from the capability bits of the same values (besides the descriptor's
 * dwDefaultFlags, kept as they are). */
#define TXE_IF_MASK       0x00000004u  /* a mask transition; also set by every frame of one */
#define TXE_IF_HOSTFLAG   0x00000080u  /* handed on, never read by the manager: the editor's and the module's */
#define TXE_IF_OPTIONDATA 0x00000100u  /* pData is option data of cbData bytes */

/* GETEFF.nMaskSource: which mask a mask transition's frames get. */
#define TXE_MASK_SOURCE_UNSET   0     /* the default mask; the mask look-up rewrites it to DEFAULT */
#define TXE_MASK_SOURCE_DEFAULT (-16) /* the default mask */
#define TXE_MASK_SOURCE_FILE    15    /* a mask image file whose path is the private data */

/* A new instance's parameters (GETEFF, and so VXAPPLYPARAM): dwParam0 is the
 * descriptor's dwDefaultParam0, the others these. */
#define TXE_NEW_PARAM1  0xFF00u
#define TXE_NEW_PARAM2  0u
#define TXE_NEW_FPARAM1 0.5f
#define TXE_NEW_FPARAM2 0.5f

/* VXAPPLYPARAM.pHostResult: the two values the manager exchanges for a
 * reversed transition; others stay as the module left them. */
#define TXE_RESULT_FIRST  1u
#define TXE_RESULT_SECOND 2u

#ifndef RC_INVOKED
/* EFFDESC.nTEType: the transition's category.  The manager hands it to the
 * editor unchanged (vxGetTEType); these are the categories the editor
 * knows and the shipped modules use. */
enum TXE_TRANSITION_TYPE {
    TXE_TYPE_DISSOLVE = 1,   /* the clips blend all over the frame (dissolve, dip, blur) */
    TXE_TYPE_WIPE = 2,       /* an edge or pattern uncovers the second clip in place (wipe, clock) */
    TXE_TYPE_SLIDE = 3,      /* a clip moves (cover, push, reveal, split, squeeze) */
    TXE_TYPE_SHAPE = 4,      /* a growing shape (iris, crop) */
    TXE_TYPE_STYLISED = 5,   /* the pictures themselves change (pixelize, zoom) */
    TXE_TYPE_MASK = 6        /* a grey mask decides where the second clip shows */
};
#endif

#endif /* ZFCWIRE_H */
