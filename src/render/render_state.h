// Everything the render subsystem keeps between calls: the mask blocks of
// the render whose frames are being rendered (frame_mask.h).  The apply
// states themselves live in the apply pool, the render module cache in
// module_cache/.
#pragma once
#include <windows.h>

namespace zfc {

// The apply pool: one element (an APPLYSTATE) per running render.
constexpr DWORD kApplyPoolId = 300;
constexpr DWORD kApplyStateSize = 144;

// vxInit's render step: creates the apply pool.  False when it cannot be
// made (the pool reports).
bool StartRender();

// vxEnd's render step: destroys the handle pools, with the apply states of
// renders still running.
void EndRender();

namespace render {

// A locked block kept with its byte size.
struct MaskBlock {
    BITMAPINFOHEADER* dib = nullptr;
    DWORD bytes = 0;
};

// The mask blocks of one render, kept from frame to frame.
struct KeptMask {
    DWORD owner = 0;               // the apply handle they belong to; 0: none
    MaskBlock copy;                // the mask as the look-up gave it
    MaskBlock resampled;           // the copy scaled to the frame size
    MaskBlock frame;               // the block the module of this frame receives
    const void* source = nullptr;  // the mask `resampled` was made from,
    DWORD generation = 0;          // with the mask cache's generation then
    bool valid = false;            // resampled holds source at its size
};

struct State {
    KeptMask mask;
};

}  // namespace render

extern render::State g_render;

}  // namespace zfc
