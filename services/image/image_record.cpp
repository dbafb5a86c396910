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
constexpr DWORD kHeaderBytes = sizeof(void*) == 4 ? 32 : 64;   // 64-bit: the fuzzing build
static_assert(sizeof(Block) <= kHeaderBytes);
}  // namespace

bool SizeAllowed(unsigned long long width, unsigned long long height, DWORD area, size_t offset, Failure& f) {
    if (width == 0 || height == 0) return Damaged(f, area, kSvcSiteBadField, offset);
    if (width > kSvcMaxImageSide || height > kSvcMaxImageSide)
        return Refuse(f, kSvcImgTooLarge, area, kSvcSiteSideLimit, kSvcMaxImageSide);
    if (width * height > kSvcMaxImagePixels)
        return Refuse(f, kSvcImgTooLarge, area, kSvcSitePixelLimit, kSvcMaxImagePixels);
    return true;
}

SVCIMAGE* NewImage(DWORD format, DWORD width, DWORD height) {
    DWORD bpp = SvcImageFormatBytes(format);
    if (!bpp || !SvcImageSizeValid(width, height)) return nullptr;
    // Within the limits: stride * height + header stays below 2^28.  Zeroed,
    // so that row padding and anything a decoder leaves are the same bytes
    // on every run.
    DWORD stride = (width * bpp + 15) & ~15u;
    BYTE* block = static_cast<BYTE*>(
        HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, kHeaderBytes + 15 + stride * height));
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
