// Locked blocks and packed DIBs: 40-byte header, a 256-entry colour table for
// 8-bit images, bottom-up rows padded to 4 bytes, in a zero-filled movable
// block locked once for its whole life.  Only the locked pointer is kept; the
// memory handle comes from GlobalHandle when the block is resized or freed.
#pragma once
#include <windows.h>

namespace zfc {

constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;   // 0x42
constexpr DWORD kDIBHeaderSize = 40;
constexpr DWORD kDIBHeaderAndTable = 40 + 256 * 4;             // 1064

void* AllocLockedBlock(UINT flags, DWORD size);
// Null when the resize fails; the old block is then still valid at `p`.
void* ReAllocLockedBlock(void* p, DWORD size, UINT flags);
// 1 freed, 0 when `p` is no block.
int FreeLockedBlock(void* p);

void InitDIBHeader(BITMAPINFOHEADER* h, WORD width, WORD height, WORD bitCount);
// ((width * bitCount) / 8 + 3) with the two low bits cleared.
DWORD DIBRowBytes(DWORD width, DWORD bitCount);
// Where the pixel rows are: a 24-bit header whose biClrImportant is neither 0
// nor 1 carries the rows' address there; otherwise they follow the header
// and, at 8 bits, its biClrUsed colour entries.
BYTE* DIBBits(const BITMAPINFOHEADER* h);

// A new DIB of the bitmap at `bitCount` bits (0 or less: 8 or 24 chosen from
// the bitmap), or null after a report in area 26.
BITMAPINFOHEADER* BitmapToDIB(HBITMAP bitmap, int bitCount);
// An 8-bit grey DIB of a 24-bit bottom-up source, also stored in *out, or
// null after a report (the slot is then left alone).
BITMAPINFOHEADER* DIBToGray8(const BITMAPINFOHEADER* src, BITMAPINFOHEADER** out);

// The luminance tables (image state), built on the first grey conversion,
// freed by the host object's destructor.
void ReleaseLuminanceTables();
// Forgets the tables without freeing them (the host object's constructor).
void ForgetLuminanceTables();

}  // namespace zfc
