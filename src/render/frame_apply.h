// One output frame of a running render: the images checked, the mask
// prepared for mask transitions, the effect module from the render module
// cache, the progress from the key track, and one render entry call per
// tile.
#pragma once
#include <windows.h>
#include "zfcerrors.h"

namespace zfc {

// The arguments of vxApply, in its order.
struct FrameCall {
    int handle;
    BITMAPINFOHEADER* target;
    void* targetBits;
    BITMAPINFOHEADER* src1;
    void* src1Bits;
    BITMAPINFOHEADER* src2;
    void* src2Bits;
    DWORD frameCount;
    DWORD frameNumber;   // from 1
    int hostValue;       // third argument of every render entry call
    DWORD hostValue2;    // into the block
    DWORD* hostResult;   // into the block; 1 and 2 exchanged for reversed transitions
};

// Renders the frame: 1 when every tile was rendered, 0 on failure.  With
// `extra`, the apply state's two extra values go into the block.  Reports
// in `area`.
int ApplyFrame(const FrameCall& call, bool extra, ErrorArea area);

}  // namespace zfc
