// explain FILE...: what svcImage's decoding core makes of each file, one
// line each ("decoded W x H format F" or the reason recorded), natively.
// scripts/fuzz.sh runs it over the seed corpus, every seed of which must
// decode (TIFF: pass its structure check).
#include <stdio.h>
#include <vector>
#include "image_record.h"
#include "svcCommon.h"

int main(int argc, char** argv) {
    int refused = 0;
    for (int i = 1; i < argc; ++i) {
        FILE* f = fopen(argv[i], "rb");
        if (!f) {
            printf("%s: cannot be opened\n", argv[i]);
            ++refused;
            continue;
        }
        std::vector<BYTE> bytes;
        for (int c; (c = fgetc(f)) != EOF;) bytes.push_back(BYTE(c));
        fclose(f);
        HGLOBAL block = GlobalAlloc(0, bytes.size());
        memcpy(GlobalLock(block), bytes.data(), bytes.size());
        IMAGEREADREQUEST request = {block, 0, 0, 0, 1};
        void* image = nullptr;
        if (ReadImageFile(&request, &image) == 1) {
            const SVCIMAGE* im = static_cast<const SVCIMAGE*>(image);
            printf("%s: decoded %u x %u format %u\n", argv[i], im->dwWidth, im->dwHeight, im->dwFormat);
        } else {
            DWORD code = 0, flag = 0, module = 0, area = 0, site = 0;
            GetModuleErrorInfo(&code, &flag, &module, &area, &site);
            const bool tiffPassed = code == kSvcImgUnsupported && area == kSvcAreaTiff && site == kSvcSiteImagingRefused;
            printf("%s: %s code %u area %u site %u detail %u\n", argv[i], tiffPassed ? "structure sound" : "refused",
                   code, area, site, flag);
            if (!tiffPassed) ++refused;
        }
        GlobalFree(block);
    }
    return refused ? 1 : 0;
}
