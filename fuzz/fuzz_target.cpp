// libFuzzer targets of svcImage's decoding core, one per format family
// (FUZZ_FAMILY, see CMakeLists.txt) and one for the whole ReadImageFile
// path.  Every target decodes each input twice, the heap filled with
// different bytes each time, and stops on any difference: a decoder that
// read memory it never wrote.  A decoded image's every byte is read, so the
// sanitizers see a short buffer.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "image_record.h"
#include "svcCommon.h"

namespace {

using namespace svcimage;

struct Outcome {
    bool decoded = false;
    DWORD format = 0, width = 0, height = 0;
    std::vector<BYTE> rows;
    DWORD reason[4] = {};
    bool operator==(const Outcome& o) const {
        return decoded == o.decoded && format == o.format && width == o.width && height == o.height &&
               rows == o.rows && memcmp(reason, o.reason, sizeof reason) == 0;
    }
};

void Snap(const SVCIMAGE* im, Outcome& o) {
    o.decoded = true;
    o.format = im->dwFormat;
    o.width = im->dwWidth;
    o.height = im->dwHeight;
    const DWORD bytes = im->dwWidth * SvcImageFormatBytes(im->dwFormat);
    for (DWORD y = 0; y < im->dwHeight; ++y) o.rows.insert(o.rows.end(), im->pPixels + size_t(y) * im->dwStride, im->pPixels + size_t(y) * im->dwStride + bytes);
}

#if FUZZ_FAMILY == 0   // the whole path, through the request record
Outcome Run(const BYTE* data, size_t size) {
    Outcome o;
    HGLOBAL block = GlobalAlloc(0, size);
    memcpy(GlobalLock(block), data, size);
    IMAGEREADREQUEST request = {block, 0, 0, 0, 1};
    void* image = nullptr;
    ResetModuleErrorInfo();
    if (ReadImageFile(&request, &image) == 1) {
        Snap(static_cast<const SVCIMAGE*>(image), o);
    } else {
        DWORD module = 0, code = 0, flag = 0, area = 0, site = 0;
        if (!GetModuleErrorInfo(&code, &flag, &module, &area, &site) || module != kSvcImageModule) abort();   // a refusal without a reason
        o.reason[0] = code, o.reason[1] = flag, o.reason[2] = area, o.reason[3] = site;
    }
    GlobalFree(block);
    return o;
}
#else
Outcome Run(const BYTE* data, size_t size) {
    Outcome o;
    Failure f;
    SVCIMAGE* image = nullptr;
#if FUZZ_FAMILY == 5
    image = ReadPnm(data, size, f);
#elif FUZZ_FAMILY == 6
    TiffLayout layout;
    if (CheckTiff(data, size, layout, f)) o.reason[3] = layout.compression;
#else
    static const char* const kMagic[] = {"", "BM", "\x89PNG", "\xFF\xD8\xFF", "GIF8"};
    if (size < strlen(kMagic[FUZZ_FAMILY]) || memcmp(data, kMagic[FUZZ_FAMILY], strlen(kMagic[FUZZ_FAMILY])) != 0)
        return o;
    image = ReadWithStb(data, size, f);
#endif
    if (image) {
        Snap(image, o);
        FreeImage(image);
    } else {
        o.reason[0] = f.code, o.reason[1] = f.detail, o.reason[2] = f.area, o.reason[3] = f.site;
    }
    return o;
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_svcFuzzFill = 0x00;
    const Outcome first = Run(data, size);
    g_svcFuzzFill = 0xFF;
    const Outcome second = Run(data, size);
    if (!(first == second)) {
        fprintf(stderr, "svcImage fuzz: the same input decoded differently with another heap fill\n");
        abort();
    }
    return 0;
}
