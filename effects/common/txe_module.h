// Plumbing shared by the shipped transition modules: the library entry, the
// answer to the info entry's filling protocol, and the checks that turn a
// render block into a tile that is safe to write.  A module supplies a
// TxeDescription and a tile renderer and exports two thin cdecl functions
// (see dissolve.cpp for the pattern).
#pragma once
#include <windows.h>
#include "zfctxmodule.h"
#include "txe_pixels.h"

// Transition types (EFFDESC::nTEType) of the shipped modules.  The manager
// hands the value to the editor unchanged; it is the editor's category.
enum TxeTransitionType : LONG {
    kTxeTypeDissolve = 1,
    kTxeTypeWipe = 2,
};

// What a module tells about itself.  Texts longer than their descriptor
// field are cut so that the field stays terminated.
struct TxeDescription {
    const char* group;         // szGroupName, at most 27 characters
    const char* title;         // szTitle, at most 39 (19 survive into an instance)
    const char* description;   // szDescription, at most 110
    LONG  nTEType;
    DWORD dwDefaultParam0;
    DWORD dwEffectFlags;
    DWORD dwDefaultFlags;
    DWORD cbOptionData;
    DWORD dwHWEffect;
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
