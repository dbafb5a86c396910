// Fork-join inside one render call: a tile is cut into bands of whole rows
// that run on the system's thread pool and on the calling thread, and the
// call returns only when every band is done.  Nothing of the module runs on
// any thread once the render entry has returned, so the manager may free
// the module between calls; the library entry waits for nothing.
//
// Every band renders with the calling thread's floating-point control state
// (x87 control word and MXCSR), and the modules compute their geometry in
// frame coordinates, so the bytes are those of one tile on one thread.
//
// The thread count is the number of processors the process may use, or the
// value of ZFCTX_TXE_THREADS (1 .. 64; 1 renders on the calling thread
// alone), read when the module is loaded.  A tile wakes one thread per
// ZFCTX_TXE_BAND_PIXELS pixels (default kTxeBandPixels), so small tiles stay
// on the calling thread, and is cut into bands (by default four a thread),
// taken in turn by whichever thread is free.
#pragma once
#include <windows.h>
#include "txe_pixels.h"

constexpr int kTxeMaxThreads = 64;

// Pixels per thread woken.  Waking a pool thread and waiting for it costs 30
// to 100 microseconds under Wine; a plain dissolve of fresh frames, bound by
// memory, gains from a second thread at about 500,000 pixels, a soft iris at
// about 250,000 (bench/transition_bench bands).
constexpr long kTxeBandPixels = 131072;

// Reads the thread count and the band size; the library entry calls it at
// attach.  Without a thread-local slot the module renders on the calling
// thread alone.
void TxeChooseThreads();

// Gives back the per-thread state (the library entry calls it at detach).
void TxeReleaseThreads();

// The thread count in use (1 .. kTxeMaxThreads).
int TxeThreads();

// Which band's working state the current code runs under: 0 on the calling
// thread, 1 .. kTxeMaxThreads - 1 in a worker (see txe_scratch.h).
int TxeSlot();

// A word of state of the render call in progress on this thread (its
// working buffers, txe_scratch.h), which the bands of TxeRenderBands
// inherit on whichever thread they run.  Null outside a call.  Setting it
// fails (false) only when the module has no thread-local slot for it.
void* TxeCallState();
bool TxeSetCallState(void* state);

// Bands a thread's share is cut into where rows cost unlike amounts (an
// edge, a shape): threads that start late find smaller pieces left, and the
// calling thread takes what they do not get to.  Work that sets up per band
// (window sums, block rows) wants one band a thread.
constexpr int kTxeBandsPerThread = 4;

// How many bands TxeRenderBands cuts the tile into (1: not cut).
int TxeBandCount(const TxeTile& tile, int bandsPerThread = kTxeBandsPerThread);

typedef void (*TxeBandRenderer)(const TxeTile& band, const void* context);

// Renders the tile as bands of whole rows, render(band, context) each, and
// returns when all are done.  One band (few rows, few pixels, one thread)
// runs directly on the calling thread.
void TxeRenderBands(const TxeTile& tile, TxeBandRenderer render, const void* context,
                    int bandsPerThread = kTxeBandsPerThread);
