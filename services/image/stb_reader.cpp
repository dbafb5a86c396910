// BMP, PNG, JPEG and GIF through stb_image.  Sizes are checked from the
// header before decoding.  Colour stays colour (stb's own grey weights differ
// from the manager's; svcConvert.dll makes grey); 16-bit PNG grey stays 16
// bits, 16-bit colour is rounded to 8 bits per sample.
#include "image_record.h"
#include <limits.h>
#include <string.h>

extern "C" {
#define STBI_NO_STDIO
#include "stb_image.h"
}

namespace svcimage {

namespace {

enum class Kind { None, Bmp, Png, Jpeg, Gif };

Kind Sniff(const BYTE* d, size_t size) {
    if (size >= 2 && d[0] == 'B' && d[1] == 'M') return Kind::Bmp;
    if (size >= 8 && memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return Kind::Png;
    if (size >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return Kind::Jpeg;
    if (size >= 6 && memcmp(d, "GIF8", 4) == 0) return Kind::Gif;
    return Kind::None;
}

bool Complete(Kind kind, const BYTE* d, size_t size) {
    switch (kind) {
        case Kind::Bmp: return BmpComplete(d, size);
        case Kind::Jpeg: return JpegComplete(d, size);
        case Kind::Gif: return GifComplete(d, size);
        case Kind::Png: return true;   // stb fails on a missing chunk or short data
        default: return false;
    }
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

}  // namespace

SVCIMAGE* ReadWithStb(const BYTE* data, size_t size) {
    Kind kind = Sniff(data, size);
    if (kind == Kind::None || size > INT_MAX || !Complete(kind, data, size)) return nullptr;
    const int n = int(size);
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, n, &w, &h, &comp)) return nullptr;
    if (h < 0 && h != INT_MIN) h = -h;   // a top-down BMP's height, as its header has it
    if (w <= 0 || h <= 0 || !SvcImageSizeValid(DWORD(w), DWORD(h))) return nullptr;
    // Grey (with or without alpha) stays grey; alpha is dropped.
    const int channels = comp <= 2 ? 1 : 3;
    int gw = 0, gh = 0, got = 0;
    SVCIMAGE* image = nullptr;
    if (kind == Kind::Png && stbi_is_16_bit_from_memory(data, n)) {
        stbi_us* samples = stbi_load_16_from_memory(data, n, &gw, &gh, &got, channels);
        if (samples && gw == w && gh == h) image = From16(samples, channels, w, h);
        stbi_image_free(samples);
    } else {
        // stb's rows (of the process heap, see stb_image_impl.c) are kept as
        // they are, saving a copy of the picture.
        stbi_uc* rows = stbi_load_from_memory(data, n, &gw, &gh, &got, channels);
        if (rows && gw == w && gh == h)
            image = AdoptImage(channels == 1 ? kSvcImageGray8 : kSvcImageRgb24, DWORD(w), DWORD(h), rows);
        if (!image) stbi_image_free(rows);
    }
    return image;
}

}  // namespace svcimage
