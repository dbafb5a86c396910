// Image blocks: the record, then the pixel rows at a 16-byte boundary.
#include "image_record.h"
#include <stdint.h>

namespace svcimage {

namespace {
constexpr DWORD kHeaderBytes = 32;   // sizeof(SVCIMAGE) rounded up to 16
static_assert(sizeof(SVCIMAGE) <= kHeaderBytes);
}  // namespace

DWORD FormatBytes(DWORD format) {
    switch (format) {
        case kSvcImageRgb24: return 3;
        case kSvcImageGray8: return 1;
        case kSvcImageGray16: return 2;
        default: return 0;
    }
}

SVCIMAGE* NewImage(DWORD format, DWORD width, DWORD height) {
    DWORD bpp = FormatBytes(format);
    if (!bpp || !SvcImageSizeValid(width, height)) return nullptr;
    // Within the limits: stride * height + header stays below 2^28.
    DWORD stride = (width * bpp + 15) & ~15u;
    BYTE* block = static_cast<BYTE*>(
        HeapAlloc(GetProcessHeap(), 0, kHeaderBytes + 15 + stride * height));
    if (!block) return nullptr;
    SVCIMAGE* image = reinterpret_cast<SVCIMAGE*>(block);
    uintptr_t rows = (reinterpret_cast<uintptr_t>(block) + kHeaderBytes + 15) & ~uintptr_t(15);
    *image = SVCIMAGE{kSvcImageMagic, format, width, height, stride, reinterpret_cast<BYTE*>(rows)};
    return image;
}

void FreeImage(SVCIMAGE* image) {
    if (image) HeapFree(GetProcessHeap(), 0, image);
}

}  // namespace svcimage
