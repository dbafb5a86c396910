// The mask of one frame of a mask transition: a private copy of the
// instance's mask and that copy resampled to the frame size, both handed
// over for this frame only (a module may write into the mask it gets).
#pragma once
#include <windows.h>
#include "zfctxeff.h"
#include "zfcerrors.h"

namespace zfc {

class FrameMask {
public:
    FrameMask() = default;
    ~FrameMask();   // frees both blocks
    FrameMask(const FrameMask&) = delete;
    FrameMask& operator=(const FrameMask&) = delete;

    // Sets the instance's mask flag, gets its mask and resamples a copy to
    // width x height (both checked by the caller: 1 to 65535).  False on
    // failure, after a report in `area` where the failure is the frame's own.
    bool prepare(GETEFF* image, LONG width, LONG height, ErrorArea area);
    // The resampled rows, for the render block.
    BYTE* bits() const;
private:
    BITMAPINFOHEADER* copy_ = nullptr;
    BITMAPINFOHEADER* resampled_ = nullptr;
};

}  // namespace zfc
