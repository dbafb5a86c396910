// The apply state: the element of the apply pool that lives from
// vxApplyBegin to vxApplyEnd.  Its first 120 bytes are a full instance image
// in the editor's GETEFF layout, because the mask look-up takes it in place
// of an instance record.  The state borrows the instance's key track and
// private data; they stay owned by the editor's record.
#pragma once
#include <windows.h>
#include <stddef.h>
#include "render_state.h"
#include "zfctxeff.h"
#include "zfcerrors.h"

namespace zfc {

#pragma pack(push, 1)
struct APPLYSTATE {
    GETEFF image;        //   0 the instance as the render sees it
    DWORD  dwExtra1;     // 120 VXAPPLYEXTRA offset 0, or 0 (plain overload)
    DWORD  dwExtra2;     // 124 VXAPPLYEXTRA offset 4, or 0
    BYTE   reserved[16]; // 128 zero
};
#pragma pack(pop)

static_assert(sizeof(APPLYSTATE) == 144, "APPLYSTATE is 144 bytes");
static_assert(sizeof(APPLYSTATE) == kApplyStateSize, "the apply pool's element size");
static_assert(offsetof(APPLYSTATE, image) == 0, "");
static_assert(offsetof(APPLYSTATE, dwExtra1) == 120, "");
static_assert(offsetof(APPLYSTATE, dwExtra2) == 124, "");
static_assert(offsetof(APPLYSTATE, reserved) == 128, "");

// Begins a render of `inst` over nFrames frames: the pool handle of a new
// apply state, or 0 after a report in `area` (the plain overload reports in
// its own area, the VXAPPLYEXTRA overload in kAreaApplyExtra).  `extra` may
// be null.
int ApplyBegin(GETEFF* inst, DWORD nFrames, const VXAPPLYEXTRA* extra, ErrorArea area);

// Frees the apply state of `handle`, whatever it names; always 1.
int ApplyEnd(int handle);

}  // namespace zfc
