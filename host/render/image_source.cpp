/*
 * Loads a picture file as a 24-bit Picture of the wanted size. The file's bytes go to
 * ReadImageFile as a global memory block, the decoded rows are repacked into a bottom-up DIB, and
 * imaging.fromDIB makes the caller's picture from that. A file that cannot be read or decoded ends
 * the call with a message that starts with its path.
 */
#include "image_source.h"
#include "common/paths.h"
#include "common/wide_files.h"
#include <string.h>
#include <vector>
#include "common/error_words.h"
#include "svcCommon.h"
#include "svcFile.h"
#include "svcImage.h"

namespace txhost {

namespace {

// The decoded image as a packed 24-bit bottom-up DIB.
std::vector<BYTE> packedDib(const SVCIMAGE& im) {
    // DIB rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and get a stride of
    // 16. The padding keeps the zeros the vector is filled with.
    const size_t stride = ((size_t)im.dwWidth * 3 + 3) & ~(size_t)3;
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + stride * im.dwHeight, 0);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    h->biSize = sizeof *h;
    h->biWidth = (LONG)im.dwWidth;
    h->biHeight = (LONG)im.dwHeight;
    h->biPlanes = 1;
    h->biBitCount = 24;
    BYTE* rows = dib.data() + sizeof *h;
    for (DWORD y = 0; y < im.dwHeight; ++y) {
        const BYTE* src = im.pPixels + (size_t)y * im.dwStride;
        // A positive biHeight means bottom-up, so source row 0 lands in the last DIB row.
        BYTE* dst = rows + (size_t)(im.dwHeight - 1 - y) * stride;
        for (DWORD x = 0; x < im.dwWidth; ++x) {
            BYTE r, g, b;
            if (im.dwFormat == kSvcImageRgb24) {
                r = src[x * 3], g = src[x * 3 + 1], b = src[x * 3 + 2];
            } else if (im.dwFormat == kSvcImageGray16) {
                WORD v;
                memcpy(&v, src + x * 2, 2);
                // Rounds 16 bits to 8, since 65535 = 255 x 257: 128 gives 0, 129 gives 1 and 65535
                // gives 255.
                r = g = b = (BYTE)((v + 128) / 257);
            } else {
                r = g = b = src[x];
            }
            dst[x * 3] = b, dst[x * 3 + 1] = g, dst[x * 3 + 2] = r;
        }
    }
    return dib;
}

}  // namespace

bool ReadSourceImage(Imaging& imaging, const std::string& path, LONG width, LONG height, Picture& out,
                     std::string& error) {
    HGLOBAL data = ReadWholeFile(path);
    if (!data) {
        error = ShownPath(path) + (FileAttributes(path) == INVALID_FILE_ATTRIBUTES ? ": no such file"
                                                                                   : ": the file cannot be read");
        return false;
    }
    IMAGEREADREQUEST request{};
    request.hData = data;
    request.dwOutput = 1;
    void* decoded = nullptr;
    // Cleared first, so that a reason found after a failed read belongs to this file and not to an
    // earlier one.
    ResetModuleErrorInfo();
    const int result = ReadImageFile(&request, &decoded);
    GlobalFree(data);
    if (result != 1 || !decoded) {
        // The reason the library recorded, in the words of every report.
        DWORD code = 0, flag = 0, module = 0, area = 0, site = 0;
        if (GetModuleErrorInfo(&code, &flag, &module, &area, &site) && module == kSvcImageModule) {
            const ErrorWords w = DescribeError(code, area, site, module, flag);
            error = ShownPath(path) + ": " + w.code + " (" + w.area + "): " + w.site + ". What to do: " + w.hint + ".";
        } else {
            error = ShownPath(path) + ": not an image file that can be read (BMP, PNG, JPEG, GIF, PBM/PGM/PPM or TIFF)";
        }
        return false;
    }
    const SVCIMAGE& im = *static_cast<const SVCIMAGE*>(decoded);
    std::vector<BYTE> dib = packedDib(im);
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
    // Width and height fall back to the image's own size separately, each when it is 0 or less.
    return imaging.fromDIB(h, width > 0 ? width : h->biWidth, height > 0 ? height : h->biHeight, out, error);
}

}  // namespace txhost
