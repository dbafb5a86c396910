// Plumbing shared by the shipped transition modules: the library entry, the
// answer to the info entry's filling protocol, and the checks that turn a
// render block into a tile that is safe to write.  A module supplies a
// TxeDescription, its parameter table (txe_params.h) and a tile renderer
// that takes the parameter record, and TXE_MODULE makes its three entries
// from them (see dissolve.cpp for the pattern).
#pragma once
#include <windows.h>
#include "zfctxmodule.h"
#include "txe_params.h"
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

// Renders the tile of one block from the record of the block's instance
// fields.  Called only with a checked, non-empty tile.
typedef void (*TxeTileRenderer)(const TxeTile& tile, const void* record);

// What a module's pixels are made of, which decides how its tile may be cut
// into bands that run at the same time (txe_fork.h).
enum TxeReads : int {
    kTxeReadsOwnPixel = 0,    // each target pixel from the same pixel of the sources
    kTxeReadsNeighbours = 1,  // from other pixels too (a slide, a blur, a zoom)
    // Reads neighbours and cuts the tile into bands itself (TxeRenderBands,
    // in passes that share their rows): the renderer gets the whole tile on
    // the calling thread, and must not cut a tile whose target is a source.
    kTxeCutsOwnBands = 2,
};

// Answers the render entry.  Command 1: checks the block (24-bit bottom-up
// target and sources of one size), clips the tile to the frame and calls
// `render` on bands of its rows (txe_fork.h); 1 when rendered or nothing was
// left to render, -1 for a block that cannot be rendered.  Command 0
// (options request): 0, since the shipped modules have no options page.  Any
// other command: -1.  A module that reads neighbours and renders in place
// over a source gets a copy of that source when the tile is cut, so that no
// band reads pixels another band has already written.
int TxeAnswerRender(int nCommand, void* pBlock, TxeTileRenderer render, const void* record,
                    TxeReads reads = kTxeReadsOwnPixel);

// The render entry of a module with a parameter table: the block's fields
// decoded once into the record R, which every band's renderer reads.
template <typename R, void (*Render)(const TxeTile&, const R&)>
void TxeRenderRecord(const TxeTile& t, const void* record) {
    Render(t, *static_cast<const R*>(record));
}
template <typename R, void (*Render)(const TxeTile&, const R&)>
int TxeAnswerRenderWith(int nCommand, void* pBlock, const TxeParamsDef& def,
                        TxeReads reads = kTxeReadsOwnPixel) {
    R record{};
    if (nCommand == TXE_CMD_RENDER && pBlock)
        TxeDecodeParams(def, *static_cast<const VXAPPLYPARAM*>(pBlock), &record);
    return TxeAnswerRender(nCommand, pBlock, TxeRenderRecord<R, Render>, &record, reads);
}

// The three entries every shipped module exports (module.def), answered
// from its description, its parameter table (TxeTableOf) and its tile
// renderer, and optionally what the renderer reads (TxeReads):
//   TXE_MODULE(kWipe, kTable, renderTile)
//   TXE_MODULE(kZoom, kTable, renderTile, kTxeReadsNeighbours)
// At file scope, outside any namespace.
#define TXE_MODULE(description, table, render, ...)                                                \
    extern "C" int __cdecl TxEffectInfo(EFFDESC* pDesc) { return TxeAnswerInfo(pDesc, description); } \
    extern "C" TXE_REALIGN_STACK int __cdecl TxEffectRender(int nCommand, void* pBlock, int) {       \
        return TxeAnswerRenderWith<decltype(table)::Record, render>(nCommand, pBlock,                \
                                                                    table.def() __VA_OPT__(, ) __VA_ARGS__); \
    }                                                                                                \
    extern "C" int __cdecl TxEffectParams(void* pBuffer, int cbBuffer) {                             \
        return TxeAnswerParams(pBuffer, cbBuffer, table.def());                                      \
    }

// A module without a parameter table (an SDK author's, say): the renderer
// reads the block itself, and TxEffectParams is the module's own affair.
//   TXE_MODULE_ENTRIES(kShutter, renderTile)
template <void (*Render)(const TxeTile&, const VXAPPLYPARAM&)>
void TxeRenderBlock(const TxeTile& t, const void* block) {
    Render(t, *static_cast<const VXAPPLYPARAM*>(block));
}
#define TXE_MODULE_ENTRIES(description, render, ...)                                    \
    extern "C" int __cdecl TxEffectInfo(EFFDESC* pDesc) {                      \
        return TxeAnswerInfo(pDesc, description);                              \
    }                                                                          \
    extern "C" TXE_REALIGN_STACK int __cdecl TxEffectRender(int nCommand, void* pBlock, int) { \
        return TxeAnswerRender(nCommand, pBlock, TxeRenderBlock<render>, pBlock __VA_OPT__(, ) __VA_ARGS__); \
    }
