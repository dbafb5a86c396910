/* txe_sdk.h - the shipped modules' shared plumbing for modules written in C
 * (or C++): the library entry, the info answer, the block checks and the
 * tile clipped to the frame, the blends, the sweep rule of wipes and shapes,
 * kernel levels and the fork-join of a tile over threads.  libzfctxsdk.a is
 * compiled from the same sources as the shipped modules; this header is its
 * C face.  A C++ author may include the txe_*.h headers instead.
 *
 * Link the module with the SDK's zfctx_add_module() (cmake/zfctx_module.cmake),
 * which sets the library's entry point (TxeEntry: kernel level and threads
 * chosen at load, working buffers given back at unload) and the static
 * runtime.  MODULES.md is the contract. */
#ifndef TXE_SDK_H
#define TXE_SDK_H
#include <windows.h>
#include <stddef.h>
#include <stdint.h>
#include "zfctxmodule.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What the module tells about itself; a field left out is 0. */
typedef struct TXSDESCRIPTION {
    const char* group;        /* szGroupName, at most 27 characters */
    const char* title;        /* szTitle, at most 39 (19 survive into an instance) */
    const char* description;  /* szDescription, at most 110 */
    LONG  nTEType;            /* a TXE_TYPE_* */
    DWORD dwDefaultParam0;
    DWORD dwEffectFlags;      /* TXE_EF_* */
    DWORD dwDefaultFlags;
    DWORD cbOptionData;
    DWORD dwHWEffect;
} TXSDESCRIPTION;

/* Rows of a bottom-up 24-bit image: row 0 is the first in memory. */
typedef struct TXSROWS {
    BYTE* bits;
    size_t stride;
} TXSROWS;

/* One piece of a render call: the tile clipped to the frame (x1, y1
 * exclusive, never empty), the three images and the clamped progress.
 * Compute geometry in frame coordinates; callY0 .. callY1 are the rows of
 * the whole call when the tile is one of its bands.  mask is the block's
 * 8-bit mask of the frame (rows padded to 4 bytes), or NULL. */
typedef struct TXSTILE {
    LONG frameWidth, frameHeight;
    LONG x0, y0, x1, y1;
    TXSROWS target, src1, src2;
    float progress;
    LONG callY0, callY1;
    const BYTE* mask;
} TXSTILE;

/* The address of pixel (x, y) of an image of the tile. */
#define TXS_PIXEL(rows, x, y) ((rows).bits + (size_t)(y) * (rows).stride + (size_t)(x) * 3)

/* The info entry's answer: 1 for NULL, otherwise the record filled in place. */
int TxsAnswerInfo(EFFDESC* pDesc, const TXSDESCRIPTION* desc);

typedef void (*TXSTILEFN)(const TXSTILE* tile, const VXAPPLYPARAM* block);

/* What the renderer reads, which decides how a tile may be cut into bands. */
enum { TXS_READS_OWN_PIXEL = 0, TXS_READS_NEIGHBOURS = 1 };

/* The render entry's answer: command 1 checks the block (24-bit target and
 * sources of one size), clips the tile to the frame and calls `render` on
 * bands of its rows, on several threads at once; 1 when done, -1 for a block
 * that cannot be rendered.  Command 0 (options): 0.  Others: -1.  One module
 * renders one call at a time, as the manager calls it. */
int TxsAnswerRender(int nCommand, void* pBlock, TXSTILEFN render, int reads);

/* The two entries, exported undecorated and cdecl:
 *   TXS_MODULE_ENTRIES(kShutter, renderTile, TXS_READS_OWN_PIXEL) */
#define TXS_MODULE_ENTRIES(description, render, reads)                          \
    __declspec(dllexport) int __cdecl TxEffectInfo(EFFDESC* pDesc) {            \
        return TxsAnswerInfo(pDesc, &(description));                            \
    }                                                                           \
    __declspec(dllexport) int __cdecl TxEffectRender(int nCommand, void* pBlock, \
                                                     int hostValue) {           \
        (void)hostValue;                                                        \
        return TxsAnswerRender(nCommand, pBlock, (render), (reads));            \
    }

/* The parameter table: the module's parameters stated once, bound to the
 * members of its own parameter record.  The table answers TxEffectParams
 * (the description editors and txhost read) and decodes each block's
 * fields into the record before the renderer runs, so the renderer reads
 * the record, never a raw field.  A row, with designated initialisers
 * (fields left out are 0; bits 0 on a DWORD field is the whole field, step
 * 0 is 1):
 *
 *   typedef struct ShutterParams { DWORD bands; } ShutterParams;
 *   static const TXSPARAMDEF kParams[] = {
 *       {.name = "bands", .title = "Bands", .help = "How many bands turn at once",
 *        .field = TXE_FIELD_PARAM1, .kind = TXE_KIND_INTEGER, .def = 12, .min = 1, .max = 64,
 *        .to = TXS_MEMBER(ShutterParams, bands)},
 *   };
 *
 * A stored value in min .. max (or one of the choices) fills the member as
 * it is; any other reads as the default, or with .outside =
 * TXS_OUTSIDE_CLAMP as the nearer end; with .zeroSentinel a stored 0 reads
 * as .zeroIs; a field without the row's setBits reads as the default.  A
 * DWORD (or enum) member gets the stored bits, a float member the value in
 * the row's unit, a TXSSOFTEDGE the whole field as stored (its pixels:
 * TxsSoftPixels(soft.stored, tile)). */
typedef struct TXSSOFTEDGE { DWORD stored; } TXSSOFTEDGE;
enum { TXS_MEMBER_NONE = 0, TXS_MEMBER_BITS = 1, TXS_MEMBER_VALUE = 2, TXS_MEMBER_SOFT = 3 };
typedef struct TXSMEMBER { WORD offset; BYTE type; } TXSMEMBER;
#ifdef __cplusplus
} /* extern "C" */
template <typename T> constexpr BYTE TxsMemberTypeOf() {
    if constexpr (__is_same(T, float)) return TXS_MEMBER_VALUE;
    else if constexpr (__is_same(T, TXSSOFTEDGE)) return TXS_MEMBER_SOFT;
    else return TXS_MEMBER_BITS;
}
#define TXS_MEMBER(Record, member) \
    TXSMEMBER { (WORD)offsetof(Record, member), TxsMemberTypeOf<decltype(Record::member)>() }
extern "C" {
#else
#define TXS_MEMBER(Record, member)                                                              \
    { (WORD)offsetof(Record, member),                                                            \
      _Generic(((Record*)0)->member, float: TXS_MEMBER_VALUE, TXSSOFTEDGE: TXS_MEMBER_SOFT,      \
               default: TXS_MEMBER_BITS) }
#endif
enum { TXS_OUTSIDE_DEFAULT = 0, TXS_OUTSIDE_CLAMP = 1 };

typedef struct TXSCHOICEDEF {
    DWORD value;          /* the module's own enum value, as stored */
    const char* name;     /* at most 19 characters, lower case */
    const char* title;    /* at most 39 */
} TXSCHOICEDEF;

typedef struct TXSPARAMDEF {
    const char* name;     /* at most 15, lower case */
    const char* title;    /* at most 31 */
    const char* help;     /* at most 95, one line */
    BYTE field, kind, unit, firstBit, bits;   /* TXE_FIELD_*, TXE_KIND_*, TXE_UNIT_*, the bit range */
    const TXSCHOICEDEF* choices;
    WORD nChoices;
    float def, min, max, step;                /* in the unit; step: the value of one stored step */
    DWORD setBits;
    BYTE colourOrder;                         /* TXE_COLOUR_* for a colour */
    BYTE outside;                             /* TXS_OUTSIDE_* */
    BYTE zeroSentinel;
    float zeroIs;
    TXSMEMBER to;
} TXSPARAMDEF;

/* A preset, by parameter name and value in the parameter's unit, or a
 * choice by its name, or the field cleared (its bits and setBits 0):
 *   {.name = "shutter4", .title = "Shutter, four bands", .set = {{.param = "bands", .value = 4}}}
 * The fields it names are set (their unnamed bits 0), the others kept. */
typedef struct TXSSETTING {
    const char* param;
    const char* choice;
    double value;
    int cleared;
} TXSSETTING;
typedef struct TXSPRESETDEF {
    const char* name;     /* at most 23, lower case */
    const char* title;    /* at most 39 */
    TXSSETTING set[8];
} TXSPRESETDEF;

/* A module's table: rows, presets and the size of its record (at most
 * TXS_MOST_RECORD bytes; at most TXS_MOST_PARAMS rows, TXS_MOST_PRESETS
 * presets):
 *   static const TXSTABLE kTable = TXS_TABLE(kParams, kPresets, ShutterParams); */
#define TXS_MOST_PARAMS 32
#define TXS_MOST_PRESETS 64
#define TXS_MOST_RECORD 256
typedef struct TXSTABLE {
    const TXSPARAMDEF* params;
    int nParams;
    const TXSPRESETDEF* presets;
    int nPresets;
    size_t cbRecord;
} TXSTABLE;
#define TXS_TABLE(params, presets, Record) \
    {(params), (int)(sizeof(params) / sizeof((params)[0])), (presets), (int)(sizeof(presets) / sizeof((presets)[0])), sizeof(Record)}

/* The description answered from the table (TxEffectParams): its size, and
 * the block when cbBuffer holds it; 0 (no description) when a preset names
 * a parameter or choice the table lacks or a value outside the range, or
 * the table is larger than the limits above (txhost check says so). */
int TxsAnswerParams(void* pBuffer, int cbBuffer, const TXSTABLE* table);

/* A renderer of the decoded record (cast it to the module's record type). */
typedef void (*TXSRECORDFN)(const TXSTILE* tile, const void* record);
/* TxsAnswerRender with the block's fields decoded through the table first. */
int TxsAnswerRenderWith(int nCommand, void* pBlock, const TXSTABLE* table, TXSRECORDFN render, int reads);

/* The three entries of a module with a table:
 *   TXS_MODULE(kShutter, kTable, renderTile, TXS_READS_OWN_PIXEL) */
#define TXS_MODULE(description, table, render, reads)                                  \
    __declspec(dllexport) int __cdecl TxEffectInfo(EFFDESC* pDesc) {                   \
        return TxsAnswerInfo(pDesc, &(description));                                   \
    }                                                                                  \
    __declspec(dllexport) int __cdecl TxEffectRender(int nCommand, void* pBlock,        \
                                                     int hostValue) {                  \
        (void)hostValue;                                                               \
        return TxsAnswerRenderWith(nCommand, pBlock, &(table), (render), (reads));     \
    }                                                                                  \
    __declspec(dllexport) int __cdecl TxEffectParams(void* pBuffer, int cbBuffer) {    \
        return TxsAnswerParams(pBuffer, cbBuffer, &(table));                           \
    }

/* Weight of source 2 in 256ths for a progress in 0..1, rounded. */
unsigned TxsWeight256(float progress);
/* d = (a * (256 - w) + b * w + 128) >> 8 over n bytes; 0 and 256 copy; d may be a or b. */
void TxsBlendBytes(BYTE* d, const BYTE* a, const BYTE* b, size_t n, unsigned w);
/* The same with a weight per byte (repeat a pixel's weight for its three bytes). */
void TxsBlendWeighted(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, size_t n);
/* The same with a weight per pixel, copying the solid runs. */
void TxsBlendPixels(BYTE* d, const BYTE* a, const BYTE* b, const uint16_t* w, LONG n);

/* The sweep rule: a distance along the sweep, in 1/256 pixel, for every
 * pixel centre; the front travels from dmin at progress 0 to past dmax at 1,
 * so both ends are exact however soft the edge (softness in pixels, 0 for an
 * anti-aliased hard edge). */
#define TXS_Q8_ONE 256
#define TXS_CENTRE_Q8(i) ((int32_t)(i) * TXS_Q8_ONE + TXS_Q8_ONE / 2)
typedef struct TXSRAMP { uint64_t opaque[4]; } TXSRAMP;
void TxsRampInit(TXSRAMP* ramp, float progress, int32_t dmin, int32_t dmax, DWORD softness, int smooth);
unsigned TxsRampWeight(const TXSRAMP* ramp, int64_t distance);
/* The soft edge in pixels that a stored dwParam2 asks for (a value
 * 0x8000nnnn is nnnn / 10000 of the frame's diagonal, others are pixels). */
DWORD TxsSoftPixels(DWORD stored, const TXSTILE* tile);

/* A count parameter: value when in 1 .. most, else fallback. */
DWORD TxsCountParam(DWORD value, DWORD most, DWORD fallback);

/* The kernel level in use (0 scalar, 1 SSE2, 2 AVX2; ZFCTX_TXE_KERNELS caps
 * it) and the thread count (ZFCTX_TXE_THREADS). */
int TxsKernels(void);
int TxsThreads(void);

/* Fork-join: the tile cut into bands of whole rows, fn(band, context) each
 * on the thread pool and the calling thread; returns when all are done. */
typedef void (*TXSBANDFN)(const TXSTILE* band, const void* context);
void TxsRenderBands(const TXSTILE* tile, TXSBANDFN fn, const void* context);

#ifdef __cplusplus
}
#endif
#endif
