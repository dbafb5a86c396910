// The decoded images of svcImage.dll and the readers that make them.  Each
// reader takes the file's bytes and gives a new image, or null for a file it
// cannot decode completely (never a partial image), with the reason in its
// Failure.
#pragma once
#include "svcImage.h"
#include <stddef.h>

namespace svcimage {

// Why a read failed: what ReadImageFile records (see svcImage.h).
struct Failure {
    DWORD code = kSvcImgUnknownFormat;
    DWORD area = kSvcAreaNone;
    DWORD site = kSvcSiteNone;
    DWORD detail = 0;
};

// Fills the failure and answers false, so a check can end with it.
inline bool Refuse(Failure& f, DWORD code, DWORD area, DWORD site, DWORD detail) {
    f = Failure{code, area, site, detail};
    return false;
}
// Damage found at byte `offset` of the file (kSvcNoOffset when not known).
inline bool Damaged(Failure& f, DWORD area, DWORD site, size_t offset) {
    return Refuse(f, kSvcImgDamaged, area, site, offset > 0xFFFFFFFEu ? kSvcNoOffset : DWORD(offset));
}
inline bool Unsupported(Failure& f, DWORD area, DWORD site, DWORD number) {
    return Refuse(f, kSvcImgUnsupported, area, site, number);
}
// The image size of a header against the limits: a side of 0 is damage
// (the field at `offset`), a larger one than the limits is too large.
bool SizeAllowed(unsigned long long width, unsigned long long height, DWORD area, size_t offset, Failure& f);

// A new image of the given format and size (rows 16-byte aligned, every
// byte zero) in one block of the process heap; null when the size is beyond
// the limits or there is no memory.
SVCIMAGE* NewImage(DWORD format, DWORD width, DWORD height);
// An image over packed rows of the process heap (stride width x bytes per
// pixel), which it frees with itself; null (rows not taken) on failure.
SVCIMAGE* AdoptImage(DWORD format, DWORD width, DWORD height, BYTE* rows);
void FreeImage(SVCIMAGE* image);

SVCIMAGE* ReadPnm(const BYTE* data, size_t size, Failure& f);    // P1 to P6
SVCIMAGE* ReadWithStb(const BYTE* data, size_t size, Failure& f);   // BMP, PNG, JPEG, GIF
SVCIMAGE* ReadWithWic(const BYTE* data, size_t size, Failure& f);   // TIFF

// Structure checks run before a decoder that would read zeros past the end
// of the data, take damage for data, or name no reason: each walks what the
// decoder depends on, bounded by the data's size, and says why it refuses.
bool CheckBmp(const BYTE* data, size_t size, Failure& f);
bool CheckPng(const BYTE* data, size_t size, Failure& f);
bool CheckJpeg(const BYTE* data, size_t size, Failure& f);
bool CheckGif(const BYTE* data, size_t size, Failure& f);

// TIFF: the first directory's layout, and the variants it uses (by the
// tags' numbers) for naming what the imaging component refuses.
struct TiffLayout {
    bool bigEndian = false;
    DWORD width = 0, height = 0;
    DWORD bits = 0;          // bits per sample (the first sample's)
    DWORD samples = 1;       // samples per pixel
    DWORD compression = 1;
    DWORD photometric = 1;
};
bool CheckTiff(const BYTE* data, size_t size, TiffLayout& layout, Failure& f);

}  // namespace svcimage
