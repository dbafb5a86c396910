// BMP, PNG, JPEG and GIF through stb_image (patched at build time, see
// stb_image.patch), after the structure checks of each format.  Colour
// stays colour (stb's own grey weights differ from the manager's;
// svcConvert.dll makes grey); 16-bit PNG grey stays 16 bits, 16-bit colour
// is rounded to 8 bits per sample.
#include "image_record.h"
#include <limits.h>
#include <string.h>

extern "C" {
#define STBI_NO_STDIO
#include "stb_image.h"
}

namespace svcimage {

namespace {

// stb keeps the reason of its last failure in one process-wide variable (the
// library runs without thread-local start-up), so decodes take turns; the
// image a read gives is process-wide too (svcImage.h).
SRWLOCK g_stbTurn = SRWLOCK_INIT;

struct Turn {
    Turn() { AcquireSRWLockExclusive(&g_stbTurn); }
    ~Turn() { ReleaseSRWLockExclusive(&g_stbTurn); }
};

DWORD Sniff(const BYTE* d, size_t size) {
    if (size >= 2 && d[0] == 'B' && d[1] == 'M') return kSvcAreaBmp;
    if (size >= 8 && memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return kSvcAreaPng;
    if (size >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return kSvcAreaJpeg;
    if (size >= 6 && (memcmp(d, "GIF87a", 6) == 0 || memcmp(d, "GIF89a", 6) == 0)) return kSvcAreaGif;
    return kSvcAreaNone;
}

bool Check(DWORD area, const BYTE* d, size_t size, Failure& f) {
    switch (area) {
        case kSvcAreaBmp: return CheckBmp(d, size, f);
        case kSvcAreaPng: return CheckPng(d, size, f);
        case kSvcAreaJpeg: return CheckJpeg(d, size, f);
        case kSvcAreaGif: return CheckGif(d, size, f);
        default: return false;
    }
}

// What stb's failure text means for the reason recorded: the checks before
// it have named every other fault they can see.
void StbFailed(DWORD area, Failure& f) {
    const char* why = stbi_failure_reason();
    if (!why) why = "";
    if (strcmp(why, "outofmem") == 0)
        Refuse(f, kSvcImgNoMemory, area, kSvcSiteNone, 0);
    else if (strcmp(why, "svc: scan data short") == 0 || strcmp(why, "svc: image data short") == 0)
        Damaged(f, area, kSvcSiteScanShort, kSvcNoOffset);
    else if (strcmp(why, "svc: bad Adler-32") == 0)
        Damaged(f, area, kSvcSiteCompressedData, kSvcNoOffset);
    else
        Damaged(f, area, kSvcSiteCodedData, kSvcNoOffset);
}

// Copies stb's packed rows into a new image of `format`.
SVCIMAGE* FromPacked(const BYTE* rows, DWORD format, int w, int h) {
    SVCIMAGE* image = NewImage(format, DWORD(w), DWORD(h));
    if (!image) return nullptr;
    const DWORD rowBytes = DWORD(w) * SvcImageFormatBytes(format);
    for (int y = 0; y < h; ++y)
        memcpy(image->pPixels + y * image->dwStride, rows + size_t(y) * rowBytes, rowBytes);
    return image;
}

SVCIMAGE* From16(const stbi_us* samples, int channels, int w, int h) {
    if (channels == 1) return FromPacked(reinterpret_cast<const BYTE*>(samples), kSvcImageGray16, w, h);
    SVCIMAGE* image = NewImage(kSvcImageRgb24, DWORD(w), DWORD(h));
    if (!image) return nullptr;
    for (int y = 0; y < h; ++y) {
        const stbi_us* s = samples + size_t(y) * w * 3;
        BYTE* d = image->pPixels + y * image->dwStride;
        for (int i = 0; i < w * 3; ++i) d[i] = BYTE((s[i] * 255u + 32767u) / 65535u);
    }
    return image;
}

SVCIMAGE* Decode(DWORD area, const BYTE* data, int n, Failure& f) {
    Turn turn;
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, n, &w, &h, &comp)) {
        StbFailed(area, f);
        return nullptr;
    }
    if (h < 0 && h != INT_MIN) h = -h;   // a top-down BMP's height, as its header has it
    if (!SizeAllowed(DWORD(w), DWORD(h), area, kSvcNoOffset, f)) return nullptr;
    // Grey (with or without alpha) stays grey; alpha is dropped.
    const int channels = comp <= 2 ? 1 : 3;
    int gw = 0, gh = 0, got = 0;
    SVCIMAGE* image = nullptr;
    bool decoded;
    if (area == kSvcAreaPng && stbi_is_16_bit_from_memory(data, n)) {
        stbi_us* samples = stbi_load_16_from_memory(data, n, &gw, &gh, &got, channels);
        decoded = samples && gw == w && gh == h;
        if (decoded) image = From16(samples, channels, w, h);
        stbi_image_free(samples);
    } else {
        // stb's rows (of the process heap, see stb_image_impl.c) are kept as
        // they are, saving a copy of the picture.
        stbi_uc* rows = stbi_load_from_memory(data, n, &gw, &gh, &got, channels);
        decoded = rows && gw == w && gh == h;
        if (decoded) image = AdoptImage(channels == 1 ? kSvcImageGray8 : kSvcImageRgb24, DWORD(w), DWORD(h), rows);
        if (!image) stbi_image_free(rows);
    }
    if (!decoded)
        StbFailed(area, f);
    else if (!image)
        Refuse(f, kSvcImgNoMemory, area, kSvcSiteNone, 0);
    return image;
}

}  // namespace

SVCIMAGE* ReadWithStb(const BYTE* data, size_t size, Failure& f) {
    const DWORD area = Sniff(data, size);
    if (area == kSvcAreaNone) {
        Refuse(f, kSvcImgUnknownFormat, kSvcAreaNone, kSvcSiteNone, 0);
        return nullptr;
    }
    if (size > INT_MAX) {
        Refuse(f, kSvcImgTooLarge, area, kSvcSiteNone, INT_MAX);
        return nullptr;
    }
    if (!Check(area, data, size, f)) return nullptr;
    return Decode(area, data, int(size), f);
}

}  // namespace svcimage
