// Locked blocks and packed DIBs: 40-byte header, a 256-entry colour table for
// 8-bit images, bottom-up rows padded to 4 bytes, in a zero-filled movable
// block locked once for its whole life.
#pragma once
#include <windows.h>

namespace zfc {

constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;   // 0x42

void* AllocLockedBlock(UINT flags, DWORD size);
void* ReAllocLockedBlock(void* p, DWORD size, UINT flags);
int FreeLockedBlock(void* p);

void InitDIBHeader(BITMAPINFOHEADER* h, WORD width, WORD height, WORD bitCount);
DWORD DIBRowBytes(DWORD width, DWORD bitCount);
BYTE* DIBBits(const BITMAPINFOHEADER* h);
BITMAPINFOHEADER* BitmapToDIB(HBITMAP bitmap, int bitCount);
BITMAPINFOHEADER* DIBToGray8(const BITMAPINFOHEADER* src, BITMAPINFOHEADER** out);

// The luminance tables (768 bytes: red, green, blue), built on the first grey
// conversion, freed by the host object's destructor.
extern BYTE* g_pLuminance;
void ReleaseLuminanceTables();

}  // namespace zfc
