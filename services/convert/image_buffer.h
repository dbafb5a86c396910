// The image buffers of svcConvert.dll: one block of the process heap (freed
// with FreeImageBuffer of svcBase.dll) holding this record, then the rows,
// top-down, `stride` bytes apart.
#pragma once
#include <windows.h>
#include <stddef.h>

namespace svcconvert {

constexpr DWORD kBufferMagic = 0x42435653;   // "SVCB"

struct ImageBuffer {
    DWORD magic;
    DWORD type;     // kSvcBuffer... code (svcConvert.h)
    DWORD width;
    DWORD height;
    DWORD stride;
    DWORD reserved[3];   // keeps the rows 16-byte aligned after the record
    BYTE* Row(DWORD y) { return reinterpret_cast<BYTE*>(this + 1) + size_t(y) * stride; }
};
static_assert(sizeof(ImageBuffer) == 32);

// A new buffer (rows uninitialised), or null beyond the image size limits or
// without memory.
ImageBuffer* NewBuffer(DWORD type, DWORD width, DWORD height);
// The buffer behind a pointer given out, or null when it is none of ours.
ImageBuffer* AsBuffer(void* p);

// Grey from colour with the manager's weights (equal samples kept exact),
// and from 16 bits with rounding.  `n` pixels of one row.
void RgbToGray8(BYTE* d, const BYTE* rgb, DWORD n);
void Gray16ToGray8(BYTE* d, const WORD* s, DWORD n);

}  // namespace svcconvert
