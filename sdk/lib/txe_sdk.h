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
