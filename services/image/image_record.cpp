// Image blocks: the record, then the pixel rows at a 16-byte boundary.
#include "image_record.h"
#include <stdint.h>

namespace svcimage {

namespace {
// The record, then the address of adopted rows (or null), then the rows of
// an image that owns them, at the next 16-byte boundary.
struct Block {
    SVCIMAGE image;
    BYTE* adopted;   // rows of the process heap freed with the image
};
constexpr DWORD kHeaderBytes = 32;
static_assert(sizeof(Block) <= kHeaderBytes);
}  // namespace

SVCIMAGE* NewImage(DWORD format, DWORD width, DWORD height) {
    DWORD bpp = SvcImageFormatBytes(format);
    if (!bpp || !SvcImageSizeValid(width, height)) return nullptr;
    // Within the limits: stride * height + header stays below 2^28.
    DWORD stride = (width * bpp + 15) & ~15u;
    BYTE* block = static_cast<BYTE*>(
        HeapAlloc(GetProcessHeap(), 0, kHeaderBytes + 15 + stride * height));
    if (!block) return nullptr;
    Block* b = reinterpret_cast<Block*>(block);
    uintptr_t rows = (reinterpret_cast<uintptr_t>(block) + kHeaderBytes + 15) & ~uintptr_t(15);
    *b = Block{SVCIMAGE{kSvcImageMagic, format, width, height, stride, reinterpret_cast<BYTE*>(rows)}, nullptr};
    return &b->image;
}

SVCIMAGE* AdoptImage(DWORD format, DWORD width, DWORD height, BYTE* rows) {
    DWORD bpp = SvcImageFormatBytes(format);
    if (!rows || !bpp || !SvcImageSizeValid(width, height)) return nullptr;
    Block* b = static_cast<Block*>(HeapAlloc(GetProcessHeap(), 0, sizeof(Block)));
    if (!b) return nullptr;
    *b = Block{SVCIMAGE{kSvcImageMagic, format, width, height, width * bpp, rows}, rows};
    return &b->image;
}

void FreeImage(SVCIMAGE* image) {
    if (!image) return;
    Block* b = reinterpret_cast<Block*>(image);
    if (b->adopted) HeapFree(GetProcessHeap(), 0, b->adopted);
    HeapFree(GetProcessHeap(), 0, b);
}

}  // namespace svcimage
