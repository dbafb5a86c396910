// svcConvert.dll: image buffers and DIBs.  An image of ReadImageFile becomes
// a buffer of the same format (type = the image's format code); colour and
// 16-bit grey convert to 8-bit grey (type 32), which alone becomes a DIB.
// No GDI object is made: every GDI-object output is null.
#define SVCCONVERT_BUILD
#include "svcConvert.h"
#include "image_buffer.h"
#include "svcImage.h"
#include <string.h>
#include <type_traits>

// An image's rows are copied into a heap buffer, which can be converted into a second, grey buffer
// and then packed into a DIB. Callers hold buffers as plain pointers, so each later call first has
// AsBuffer recognise the record at the front. Inputs are neither changed nor freed, and outputs
// are assigned only once nothing more can fail.
static_assert(std::is_same_v<decltype(&ConvertBufferType), PFN_ConvertBufferType>);
static_assert(std::is_same_v<decltype(&DibToBuffer), PFN_DibToBuffer>);
static_assert(std::is_same_v<decltype(&BufferToDib), PFN_BufferToDib>);
static_assert(kSvcBufferRgb24 == kSvcImageRgb24 && kSvcBufferGray8 == kSvcImageGray8 &&
              kSvcBufferGray16 == kSvcImageGray16);

namespace svcconvert {

ImageBuffer* NewBuffer(DWORD type, DWORD width, DWORD height) {
    DWORD bpp = SvcImageFormatBytes(type);
    // A format code with no pixel size counts as unknown and is refused before anything is
    // allocated.
    if (!bpp || !SvcImageSizeValid(width, height)) return nullptr;
    // Rounds up to a multiple of 16, so a row of 18 bytes takes 32 and every row has the same
    // alignment as the first.
    DWORD stride = (width * bpp + 15) & ~15u;   // within the limits: far below 2^32
    void* block = HeapAlloc(GetProcessHeap(), 0, sizeof(ImageBuffer) + stride * height);
    if (!block) return nullptr;
    ImageBuffer* b = static_cast<ImageBuffer*>(block);
    *b = ImageBuffer{kBufferMagic, type, width, height, stride, {}};
    return b;
}

// The record is read through `p`, so a non-null pointer must lead to readable memory of at least
// the record's size. Type and size then pass the same tests NewBuffer made.
ImageBuffer* AsBuffer(void* p) {
    ImageBuffer* b = static_cast<ImageBuffer*>(p);
    return b && b->magic == kBufferMagic && SvcImageFormatBytes(b->type) && SvcImageSizeValid(b->width, b->height)
               ? b
               : nullptr;
}

}  // namespace svcconvert

using namespace svcconvert;

namespace {

bool Fail() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

// `to` made from `from`, row by row; false for a pair without a conversion.
bool ConvertRows(ImageBuffer* from, ImageBuffer* to) {
    // Both buffers must have the same width and height. Their strides may differ, so each row is
    // located through its own buffer.
    for (DWORD y = 0; y < from->height; ++y) {
        const BYTE* s = from->Row(y);
        BYTE* d = to->Row(y);
        // The pair of types is the same for all rows, so an unsupported pair is found on the first
        // one, before a pixel is written.
        if (from->type == to->type)
            memcpy(d, s, from->width * SvcImageFormatBytes(from->type));
        else if (from->type == kSvcBufferRgb24 && to->type == kSvcBufferGray8)
            RgbToGray8(d, s, from->width);
        else if (from->type == kSvcBufferGray16 && to->type == kSvcBufferGray8)
            Gray16ToGray8(d, reinterpret_cast<const WORD*>(s), from->width);
        else
            return false;
    }
    return true;
}

}  // namespace

SVCCONVERT_API int __cdecl DibToBuffer(void* image, void** buffer, HGDIOBJ* gdiObject, int* type,
                                       int reserved) {
    const SVCIMAGE* im = static_cast<const SVCIMAGE*>(image);
    // The magic vouches only for the kind of record: `pPixels` must really hold dwHeight rows,
    // dwStride bytes apart.
    if (!im || !buffer || !gdiObject || !type || reserved != 0 || im->dwMagic != kSvcImageMagic ||
        !im->pPixels)
        return Fail();
    ImageBuffer* b = NewBuffer(im->dwFormat, im->dwWidth, im->dwHeight);
    if (!b) return Fail();
    // Pixel bytes only, without padding, because the image's stride need not equal the buffer's.
    const DWORD rowBytes = im->dwWidth * SvcImageFormatBytes(b->type);
    for (DWORD y = 0; y < im->dwHeight; ++y) memcpy(b->Row(y), im->pPixels + y * im->dwStride, rowBytes);
    *buffer = b;
    *gdiObject = nullptr;
    *type = static_cast<int>(b->type);
    return 1;
}

SVCCONVERT_API int __cdecl ConvertBufferType(int mode, int flags, int fromType, int toType,
                                             void* buffer, void** outBuffer, int reserved1,
                                             HGDIOBJ, HGDIOBJ* outGdiObject, int reserved2,
                                             int reserved3) {
    ImageBuffer* from = AsBuffer(buffer);
    // The caller's `fromType` has to agree with the type stored in the buffer. As only grey 8-bit
    // is accepted as target, the equal-type copy in ConvertRows serves 32 to 32 alone.
    if (mode != 2 || flags != 0 || reserved1 != 0 || reserved2 != 0 || reserved3 != 0 || !from ||
        !outBuffer || !outGdiObject || from->type != DWORD(fromType) || toType != kSvcBufferGray8)
        return Fail();
    ImageBuffer* to = NewBuffer(DWORD(toType), from->width, from->height);
    if (!to) return Fail();
    if (!ConvertRows(from, to)) {
        // The new buffer has not been handed out yet, so it is released here; `from` stays with
        // the caller.
        HeapFree(GetProcessHeap(), 0, to);
        return Fail();
    }
    *outBuffer = to;
    *outGdiObject = nullptr;
    return 1;
}

SVCCONVERT_API int __cdecl BufferToDib(void* buffer, HGLOBAL* dib, HGDIOBJ, int reserved) {
    ImageBuffer* b = AsBuffer(buffer);
    if (!b || !dib || reserved != 0 || b->type != kSvcBufferGray8) return Fail();
    // DIB rows are padded to 4 bytes, not 16: a width of 5 gives 8 here but a stride of 16 in the
    // buffer.
    const DWORD row = (b->width + 3) & ~3u;
    const DWORD table = 256 * sizeof(RGBQUAD);
    // Zeroed memory gives the row padding and the header fields not set below the value 0.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + table + row * b->height);
    // Returns 0 directly rather than through Fail, which would replace the system's error with an
    // invalid parameter.
    if (!block) return 0;
    BYTE* p = static_cast<BYTE*>(GlobalLock(block));
    if (!p) {
        GlobalFree(block);
        return 0;
    }
    BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(p);
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = static_cast<LONG>(b->width);
    h->biHeight = static_cast<LONG>(b->height);   // bottom-up
    h->biPlanes = 1;
    h->biBitCount = 8;
    h->biCompression = BI_RGB;
    h->biSizeImage = row * b->height;
    h->biClrUsed = 256;
    RGBQUAD* grey = reinterpret_cast<RGBQUAD*>(p + sizeof(BITMAPINFOHEADER));
    // Entry i is grey level i, so the buffer's pixel values serve unchanged as colour indices.
    for (int i = 0; i < 256; ++i) grey[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    BYTE* rows = p + sizeof(BITMAPINFOHEADER) + table;
    // With a height of 3, buffer row 0 goes to DIB row 2 and row 2 to DIB row 0.
    for (DWORD y = 0; y < b->height; ++y)   // the buffer's top row is the DIB's last
        memcpy(rows + (b->height - 1 - y) * row, b->Row(y), b->width);
    // `p` and the pointers derived from it must not be used after this; the caller receives the
    // handle and locks it for itself.
    GlobalUnlock(block);
    *dib = block;
    return 1;
}
