// PBM, PGM and PPM, text (P1, P2, P3) and binary (P4, P5, P6), 1 to 65535
// as maxval.  Samples are scaled to the full range of the image's format:
// maxval 255 and 65535 keep their values, any other maxval is stretched with
// rounding (15 of maxval 15 becomes 255).  Grey with a maxval above 255
// stays at 16 bits; colour becomes 8 bits per sample; PBM becomes 8-bit grey
// (1 black, 0 white).  A sample above maxval, a short raster or a malformed
// header fails the whole file; bytes after the raster are ignored.
#include "image_record.h"
#include <string.h>

namespace svcimage {

namespace {

struct Cursor {
    const BYTE* start;
    const BYTE* p;
    const BYTE* end;
    size_t at() const { return size_t(p - start); }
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

enum class Number { Ok, Missing, TooBig, Malformed };

// A decimal number of at most `limit`, followed by white space, a comment
// or the end.
Number ReadNumber(Cursor& c, DWORD limit, DWORD* value) {
    SkipSpace(c);
    if (c.p == c.end) return Number::Missing;
    if (*c.p < '0' || *c.p > '9') return Number::Malformed;
    unsigned long long v = 0;
    bool big = false;
    while (c.p < c.end && *c.p >= '0' && *c.p <= '9') {
        if (!big) v = v * 10 + (*c.p - '0');
        if (v > limit) big = true;
        ++c.p;
    }
    if (c.p < c.end && !IsSpace(*c.p) && *c.p != '#') return Number::Malformed;
    *value = big ? limit : DWORD(v);
    return big ? Number::TooBig : Number::Ok;
}

struct Header {
    bool text, colour, bitmap;
    DWORD width, height, maxval;
};

bool NumberFailed(Number n, const Cursor& c, Failure& f) {
    return Damaged(f, kSvcAreaPnm, n == Number::Missing ? kSvcSiteTruncated : kSvcSiteBadField, c.at());
}

bool ReadHeader(Cursor& c, Header* h, Failure& f) {
    if (c.end - c.p < 2 || c.p[0] != 'P') return Refuse(f, kSvcImgUnknownFormat, kSvcAreaNone, kSvcSiteNone, 0);
    switch (c.p[1]) {
        case '1': *h = {true, false, true, 0, 0, 1}; break;
        case '2': *h = {true, false, false, 0, 0, 0}; break;
        case '3': *h = {true, true, false, 0, 0, 0}; break;
        case '4': *h = {false, false, true, 0, 0, 1}; break;
        case '5': *h = {false, false, false, 0, 0, 0}; break;
        case '6': *h = {false, true, false, 0, 0, 0}; break;
        case '7': case 'F': case 'f': return Unsupported(f, kSvcAreaPnm, kSvcSitePam, 0);
        default: return Refuse(f, kSvcImgUnknownFormat, kSvcAreaNone, kSvcSiteNone, 0);
    }
    c.p += 2;
    // The sides are read up to 2^32 so that a large one is named as such.
    Cursor widthAt = c;
    SkipSpace(widthAt);
    Number n = ReadNumber(c, 0xFFFFFFFFu, &h->width);
    if (n != Number::Ok && n != Number::TooBig) return NumberFailed(n, c, f);
    n = ReadNumber(c, 0xFFFFFFFFu, &h->height);
    if (n != Number::Ok && n != Number::TooBig) return NumberFailed(n, c, f);
    if (!SizeAllowed(h->width, h->height, kSvcAreaPnm, widthAt.at(), f)) return false;
    if (!h->bitmap) {
        n = ReadNumber(c, 65535, &h->maxval);
        if (n != Number::Ok || h->maxval == 0) {
            if (n == Number::Missing) return NumberFailed(n, c, f);
            return Damaged(f, kSvcAreaPnm, kSvcSiteBadField, c.at());
        }
    }
    if (!h->text) {
        // Exactly one white-space byte separates the header from the raster.
        if (c.p == c.end) return Damaged(f, kSvcAreaPnm, kSvcSiteTruncated, c.at());
        if (!IsSpace(*c.p)) return Damaged(f, kSvcAreaPnm, kSvcSiteBadField, c.at());
        ++c.p;
    }
    return true;
}

// One text sample, raw (not yet scaled).  PBM digits need no space between
// them.
bool NextTextSample(Cursor& c, const Header& h, DWORD* v, Failure& f) {
    if (h.bitmap) {
        SkipSpace(c);
        if (c.p == c.end) return Damaged(f, kSvcAreaPnm, kSvcSiteTruncated, c.at());
        if (*c.p != '0' && *c.p != '1') return Damaged(f, kSvcAreaPnm, kSvcSiteBadSample, c.at());
        *v = *c.p++ - '0';
        return true;
    }
    Cursor before = c;
    SkipSpace(before);
    Number n = ReadNumber(c, h.maxval, v);
    if (n == Number::Ok) return true;
    return Damaged(f, kSvcAreaPnm, n == Number::Missing ? kSvcSiteTruncated : kSvcSiteBadSample, before.at());
}

DWORD Scale(DWORD v, DWORD maxval, DWORD full) {
    return maxval == full ? v : (v * full + maxval / 2) / maxval;   // below 2^32 for full <= 65535
}

// Binary rasters: rows copied, byte-swapped, unpacked or scaled.  The size
// was checked by the caller.
bool ReadBinary(Cursor& c, const Header& h, SVCIMAGE* image, Failure& f) {
    const DWORD samples = h.width * (h.colour ? 3 : 1);
    const bool wide = h.maxval > 255;
    const DWORD full = image->dwFormat == kSvcImageGray16 ? 65535 : 255;
    for (DWORD y = 0; y < h.height; ++y) {
        BYTE* row = image->pPixels + y * image->dwStride;
        if (h.bitmap) {
            for (DWORD x = 0; x < h.width; ++x) row[x] = (c.p[x >> 3] >> (7 - (x & 7))) & 1 ? 0 : 255;
            c.p += (h.width + 7) / 8;
        } else if (h.maxval == 255) {
            memcpy(row, c.p, samples);
            c.p += samples;
        } else {
            for (DWORD i = 0; i < samples; ++i) {
                DWORD v = wide ? (DWORD(c.p[0]) << 8) | c.p[1] : c.p[0];
                if (v > h.maxval) return Damaged(f, kSvcAreaPnm, kSvcSiteBadSample, c.at());
                c.p += wide ? 2 : 1;
                v = Scale(v, h.maxval, full);
                if (full == 65535)
                    reinterpret_cast<WORD*>(row)[i] = WORD(v);
                else
                    row[i] = BYTE(v);
            }
        }
    }
    return true;
}

bool ReadText(Cursor& c, const Header& h, SVCIMAGE* image, Failure& f) {
    const DWORD samples = h.width * (h.colour ? 3 : 1);
    const bool wide = image->dwFormat == kSvcImageGray16;
    const DWORD full = wide ? 65535 : 255;
    for (DWORD y = 0; y < h.height; ++y) {
        BYTE* row = image->pPixels + y * image->dwStride;
        for (DWORD i = 0; i < samples; ++i) {
            DWORD v;
            if (!NextTextSample(c, h, &v, f)) return false;
            if (h.bitmap)
                row[i] = v ? 0 : 255;
            else if (wide)
                reinterpret_cast<WORD*>(row)[i] = WORD(Scale(v, h.maxval, full));
            else
                row[i] = BYTE(Scale(v, h.maxval, full));
        }
    }
    return true;
}

}  // namespace

SVCIMAGE* ReadPnm(const BYTE* data, size_t size, Failure& f) {
    Cursor c{data, data, data + size};
    Header h;
    if (!ReadHeader(c, &h, f)) return nullptr;
    // The raster must be there before anything is allocated: a binary one
    // byte for byte, a text one at least one character per sample (PBM) or
    // two (a digit and a separator, but for the last).
    const size_t samples = size_t(h.width) * h.height * (h.colour ? 3 : 1);
    size_t need;
    if (h.bitmap)
        need = h.text ? samples : size_t((h.width + 7) / 8) * h.height;
    else
        need = h.text ? samples * 2 - 1 : samples * (h.maxval > 255 ? 2 : 1);
    if (size_t(c.end - c.p) < need) {
        Damaged(f, kSvcAreaPnm, kSvcSiteTruncated, c.at());
        return nullptr;
    }
    DWORD format = h.colour ? kSvcImageRgb24 : (h.maxval > 255 ? kSvcImageGray16 : kSvcImageGray8);
    SVCIMAGE* image = NewImage(format, h.width, h.height);
    if (!image) {
        Refuse(f, kSvcImgNoMemory, kSvcAreaPnm, kSvcSiteNone, 0);
        return nullptr;
    }
    if (!(h.text ? ReadText(c, h, image, f) : ReadBinary(c, h, image, f))) {
        FreeImage(image);
        image = nullptr;
    }
    return image;
}

}  // namespace svcimage
