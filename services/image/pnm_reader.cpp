// PGM and PPM, binary (P5, P6) and text (P2, P3), 1 to 65535 as maxval.
// Samples are scaled to the full range of the image's format: maxval 255
// and 65535 keep their values, any other maxval is stretched with rounding
// (15 of maxval 15 becomes 255).  Grey with a maxval above 255 stays at 16
// bits; colour becomes 8 bits per sample.  A sample above maxval, a short
// raster or a malformed header fails the whole file.
#include "image_record.h"
#include <string.h>

namespace svcimage {

namespace {

struct Cursor {
    const BYTE* p;
    const BYTE* end;
};

bool IsSpace(BYTE c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Skips white space and '#' comments (to the end of the line).
void SkipSpace(Cursor& c) {
    while (c.p < c.end) {
        if (*c.p == '#') {
            while (c.p < c.end && *c.p != '\n' && *c.p != '\r') ++c.p;
        } else if (IsSpace(*c.p)) {
            ++c.p;
        } else {
            return;
        }
    }
}

// A decimal number of at most `limit`; false for none, a larger one, or a
// number not followed by white space, a comment or the end.
bool ReadNumber(Cursor& c, DWORD limit, DWORD* value) {
    SkipSpace(c);
    if (c.p == c.end || *c.p < '0' || *c.p > '9') return false;
    DWORD v = 0;
    while (c.p < c.end && *c.p >= '0' && *c.p <= '9') {
        v = v * 10 + (*c.p++ - '0');
        if (v > limit) return false;
    }
    if (c.p < c.end && !IsSpace(*c.p) && *c.p != '#') return false;
    *value = v;
    return true;
}

struct Header {
    bool text, colour;
    DWORD width, height, maxval;
};

bool ReadHeader(Cursor& c, Header* h) {
    if (c.end - c.p < 3 || c.p[0] != 'P') return false;
    switch (c.p[1]) {
        case '2': *h = {true, false, 0, 0, 0}; break;
        case '3': *h = {true, true, 0, 0, 0}; break;
        case '5': *h = {false, false, 0, 0, 0}; break;
        case '6': *h = {false, true, 0, 0, 0}; break;
        default: return false;
    }
    c.p += 2;
    if (!ReadNumber(c, kSvcMaxImageSide, &h->width) || !ReadNumber(c, kSvcMaxImageSide, &h->height) ||
        !ReadNumber(c, 65535, &h->maxval) || h->maxval == 0)
        return false;
    if (!SvcImageSizeValid(h->width, h->height)) return false;
    if (!h->text) {
        // Exactly one white-space byte separates the header from the raster.
        if (c.p == c.end || !IsSpace(*c.p)) return false;
        ++c.p;
    }
    return true;
}

// One sample, raw (not yet scaled); false at the end of the data or for a
// value above maxval.
bool NextSample(Cursor& c, const Header& h, DWORD* v) {
    if (h.text) return ReadNumber(c, h.maxval, v);
    if (h.maxval > 255) {
        if (c.end - c.p < 2) return false;
        *v = (DWORD(c.p[0]) << 8) | c.p[1];
        c.p += 2;
    } else {
        if (c.p == c.end) return false;
        *v = *c.p++;
    }
    return *v <= h.maxval;
}

DWORD Scale(DWORD v, DWORD maxval, DWORD full) {
    return maxval == full ? v : (v * full + maxval / 2) / maxval;   // below 2^32 for full <= 65535
}

// Binary rasters at maxval 255 or 65535 need no scaling or checks: rows are
// copied (or byte-swapped) whole.  The size was checked by the caller.
bool ReadFullRange(Cursor& c, const Header& h, SVCIMAGE* image) {
    const DWORD samples = h.width * (h.colour ? 3 : 1);
    for (DWORD y = 0; y < h.height; ++y) {
        BYTE* row = image->pPixels + y * image->dwStride;
        if (h.maxval == 255) {
            memcpy(row, c.p, samples);
            c.p += samples;
        } else {
            WORD* w = reinterpret_cast<WORD*>(row);
            for (DWORD i = 0; i < samples; ++i, c.p += 2) w[i] = WORD((c.p[0] << 8) | c.p[1]);
        }
    }
    return true;
}

bool ReadRaster(Cursor& c, const Header& h, SVCIMAGE* image) {
    if (!h.text && (h.maxval == 255 || (h.maxval == 65535 && !h.colour))) return ReadFullRange(c, h, image);
    const DWORD samples = h.width * (h.colour ? 3 : 1);
    const bool wide = image->dwFormat == kSvcImageGray16;
    const DWORD full = wide ? 65535 : 255;
    for (DWORD y = 0; y < h.height; ++y) {
        BYTE* row = image->pPixels + y * image->dwStride;
        for (DWORD i = 0; i < samples; ++i) {
            DWORD v;
            if (!NextSample(c, h, &v)) return false;
            v = Scale(v, h.maxval, full);
            if (wide)
                reinterpret_cast<WORD*>(row)[i] = static_cast<WORD>(v);
            else
                row[i] = static_cast<BYTE>(v);
        }
    }
    return true;
}

}  // namespace

SVCIMAGE* ReadPnm(const BYTE* data, size_t size) {
    Cursor c{data, data + size};
    Header h;
    if (!ReadHeader(c, &h)) return nullptr;
    // The raster must be there before anything is allocated: a binary one
    // byte for byte, a text one at least two characters per sample.
    const size_t samples = size_t(h.width) * h.height * (h.colour ? 3 : 1);
    const size_t need = h.text ? samples * 2 - 1 : samples * (h.maxval > 255 ? 2 : 1);
    if (size_t(c.end - c.p) < need) return nullptr;
    DWORD format = h.colour ? kSvcImageRgb24 : (h.maxval > 255 ? kSvcImageGray16 : kSvcImageGray8);
    SVCIMAGE* image = NewImage(format, h.width, h.height);
    if (image && !ReadRaster(c, h, image)) {
        FreeImage(image);
        image = nullptr;
    }
    return image;
}

}  // namespace svcimage
