// Plumbing shared by the shipped transition modules: the library entry, the
// answer to the info entry's filling protocol, and the checks that turn a
// render block into a tile that is safe to write.  A module supplies a
// TxeDescription and a tile renderer, and TXE_MODULE_ENTRIES makes its two
// entries from them (see dissolve.cpp for the pattern).
#pragma once
#include <windows.h>
#include "zfctxmodule.h"
#include "txe_pixels.h"

// What a module tells about itself, written with designated initialisers;
// a field left out is 0 (no capability flags, no option data):
//   const TxeDescription kWipe = {
//       .group = "Wipes", .title = "Wipe", .description = "...",
//       .nTEType = TXE_TYPE_WIPE,
//   };
// Texts longer than their descriptor field are cut so that the field stays
// terminated.
struct TxeDescription {
    const char* group = nullptr;         // szGroupName, at most 27 characters
    const char* title = nullptr;         // szTitle, at most 39 (19 survive into an instance)
    const char* description = nullptr;   // szDescription, at most 110
    LONG  nTEType = 0;                   // a TXE_TYPE_* (zfcwire.h)
    DWORD dwDefaultParam0 = 0;
    DWORD dwEffectFlags = 0;             // TXE_EF_*
    DWORD dwDefaultFlags = 0;
    DWORD cbOptionData = 0;
    DWORD dwHWEffect = 0;
};

// Copies a text into a fixed field: cut to width - 1, terminated, the rest
// of the field zeroed.
void TxePutText(char* field, size_t width, const char* text);

// Answers the info entry.  Null (the first call): 1.  Otherwise fills the
// record in place and sets the interface version; nEffectNo, nEffectNoCopy,
// szFileName and the reserved bytes are left as the caller set them, so the
// same answer serves the scratch record, the table slot and a query.
int TxeAnswerInfo(EFFDESC* pDesc, const TxeDescription& desc);

// Renders the tile of one block.  Called only with a checked, non-empty tile.
typedef void (*TxeTileRenderer)(const TxeTile& tile, const VXAPPLYPARAM& block);

// What a module's pixels are made of, which decides how its tile may be cut
// into bands that run at the same time (txe_fork.h).
enum TxeReads : int {
    kTxeReadsOwnPixel = 0,    // each target pixel from the same pixel of the sources
    kTxeReadsNeighbours = 1,  // from other pixels too (a slide, a blur, a zoom)
};

// Answers the render entry.  Command 1: checks the block (24-bit bottom-up
// target and sources of one size), clips the tile to the frame and calls
// `render` on bands of its rows (txe_fork.h); 1 when rendered or nothing was
// left to render, -1 for a block that cannot be rendered.  Command 0
// (options request): 0, since the shipped modules have no options page.  Any
// other command: -1.  A module that reads neighbours and renders in place
// over a source gets a copy of that source when the tile is cut, so that no
// band reads pixels another band has already written.
int TxeAnswerRender(int nCommand, void* pBlock, TxeTileRenderer render,
                    TxeReads reads = kTxeReadsOwnPixel);

// As TxeAnswerRender, for a renderer that needs state of its own call
// (the SDK's C face carries the C renderer so): render(tile, block,
// context) on every band, on whichever thread.
typedef void (*TxeContextRenderer)(const TxeTile& tile, const VXAPPLYPARAM& block, const void* context);
int TxeAnswerRenderWith(int nCommand, void* pBlock, TxeContextRenderer render, const void* context,
                        TxeReads reads = kTxeReadsOwnPixel);

// The two entries every shipped module exports (module.def), answered from
// its description and its tile renderer, and optionally what the renderer
// reads (TxeReads):
//   TXE_MODULE_ENTRIES(kWipe, renderTile)
//   TXE_MODULE_ENTRIES(kZoom, renderTile, kTxeReadsNeighbours)
// At file scope, outside any namespace.
#define TXE_MODULE_ENTRIES(description, ...)                                    \
    extern "C" int __cdecl TxEffectInfo(EFFDESC* pDesc) {                      \
        return TxeAnswerInfo(pDesc, description);                              \
    }                                                                          \
    extern "C" int __cdecl TxEffectRender(int nCommand, void* pBlock, int) {   \
        return TxeAnswerRender(nCommand, pBlock, __VA_ARGS__);                 \
    }
