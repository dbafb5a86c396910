// Reading a mask image file through the service libraries: file data, image,
// image buffer, 8-bit grey buffer, DIB.  Everything taken along the way is
// released in one place; only the finished DIB stays, as the cached mask.
#include <string.h>
#include "dib.h"
#include "library/services.h"
#include "mask_cache.h"

namespace zfc {

namespace {

namespace sites = site::get_mask;

constexpr int kGreyBufferType = 32;
constexpr LONG kMaxMaskSide = 0xFFFF;

// What one read holds until it ends: the GDI objects, then the buffers,
// each first before second, then the file data.
class MaskRead {
public:
    ~MaskRead() {
        if (gdi1) DeleteObject(gdi1);
        if (gdi2) DeleteObject(gdi2);
        if (buffer1) svc::FreeImageBuffer(buffer1);
        if (buffer2) svc::FreeImageBuffer(buffer2);
        if (data) GlobalFree(data);
    }
    HGLOBAL data = nullptr;
    void* buffer1 = nullptr;
    void* buffer2 = nullptr;
    HGDIOBJ gdi1 = nullptr;
    HGDIOBJ gdi2 = nullptr;
};

// The render copies (row bytes x height + 1064) bytes of the mask: the block
// must hold them, in the 8-bit form with a full colour table.
bool IsRenderableMask(const BITMAPINFOHEADER* h, HGLOBAL block) {
    if (h->biSize != kDIBHeaderSize || h->biBitCount != 8 || h->biCompression != BI_RGB)
        return false;
    if (h->biClrUsed != 0 && h->biClrUsed != 256) return false;
    if (h->biWidth < 1 || h->biWidth > kMaxMaskSide) return false;
    if (h->biHeight < 1 || h->biHeight > kMaxMaskSide) return false;   // bottom-up only
    unsigned long long bytes =
        static_cast<unsigned long long>(DIBRowBytes(h->biWidth, 8)) * h->biHeight + kDIBHeaderAndTable;
    return bytes <= GlobalSize(block);
}

// The cached mask from the DIB block BufferToDib made, or null (the block
// freed) when it is not a mask the render can copy.
BITMAPINFOHEADER* AdoptDIB(HGLOBAL block) {
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    if (!h || !IsRenderableMask(h, block)) {
        if (h) GlobalUnlock(block);
        GlobalFree(block);
        ReportError(kErrMaskConvert, kFlagNone, kAreaGetMask, sites::kBadMaskDIB);
        return nullptr;
    }
    h->biClrUsed = 256;
    return h;
}

// A new mask may come to the freed one's address: the generation tells them
// apart for whoever keeps work derived from a mask.
void ForgetCachedMask() {
    if (g_image.maskCache.mask) FreeLockedBlock(g_image.maskCache.mask);
    g_image.maskCache.mask = nullptr;
    ++g_image.maskCache.generation;
}

}  // namespace

BITMAPINFOHEADER* LoadMaskFile(const char* path) {
    MaskRead read;
    read.data = svc::GetFileData(path, 0);
    if (!read.data) return nullptr;
    IMAGEREADREQUEST request = {};
    request.hData = read.data;
    request.dwOutput = 1;
    void* image = nullptr;
    if (svc::ReadImageFile(&request, &image) != 1) return nullptr;

    // From here a failure leaves the cache empty under the new name, so the
    // next call for this path reads the file again.  The caller checked
    // that the path fits.
    memcpy(g_image.maskCache.name, path, strlen(path) + 1);
    ForgetCachedMask();

    int type = 0;
    if (!svc::DibToBuffer(image, &read.buffer1, &read.gdi1, &type, 0)) {
        ReportError(kErrMaskConvert, kFlagNone, kAreaGetMask, sites::kMaskConvert);
        return nullptr;
    }
    void* grey = read.buffer1;
    HGDIOBJ greyGdi = read.gdi1;
    if (type != kGreyBufferType) {
        if (!svc::ConvertBufferType(2, 0, type, kGreyBufferType, read.buffer1, &read.buffer2, 0,
                                    read.gdi1, &read.gdi2, 0, 0))
            return nullptr;
        grey = read.buffer2;
        greyGdi = read.gdi2;
    }
    HGLOBAL dib = nullptr;
    if (!svc::BufferToDib(grey, &dib, greyGdi, 0) || !dib) return nullptr;
    g_image.maskCache.mask = AdoptDIB(dib);
    return g_image.maskCache.mask;
}

void ReleaseMaskCache() {
    ForgetCachedMask();
    g_image.maskCache.name[0] = 0;
}

}  // namespace zfc
