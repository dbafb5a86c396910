// svcImage.dll: image file reading.  All exports are undecorated cdecl.  The
// PFN_ types are the functions' own types, for callers that bind them at run
// time; with SVC_TYPES_ONLY defined only those are declared.
//
// Formats: BMP (1, 4, 8, 24, 32 bits, uncompressed or bit fields), PNG,
// JPEG (baseline, extended 8-bit and progressive, Huffman-coded), GIF (first
// frame), PBM/PGM/PPM (P1 to P6; any maxval up to 65535, scaled to the full
// range) and TIFF.  TIFF goes through the system's imaging component (COM),
// started only for a TIFF file, since its first start in a process costs
// seconds.
//
// The same bytes always decode to the same pixels: every pixel comes from the
// file, and a few documented colours stand in where a file leaves one open.
//   - A palette index past the file's palette (PNG, BMP, GIF) is black.
//   - Transparent GIF pixels keep their palette colour (alpha is not
//     delivered); screen pixels outside the first image take the background
//     colour (black without a global colour table).
//   - PBM: 1 is black (0), 0 is white (255).
//
// Damage.  A file is refused, with the reason recorded (below), when:
//   - it ends before the data its headers describe (truncated), or a header
//     field has a value no valid file has;
//   - a PNG critical chunk (IHDR, PLTE, IDAT, IEND) fails its CRC, the zlib
//     stream fails its Adler-32 or ends early, or IHDR is not first, or there
//     is no IEND;
//   - JPEG: a scan's coded data ends before its last block, a scan uses a
//     quantisation or Huffman table not defined before it, fewer restart
//     markers than the scan needs, or the scans leave a component or a
//     coefficient (progressive: down to the last bit) uncoded;
//   - BMP: the pixel offset lies inside the headers or the palette, or the
//     palette claims more entries than fit between headers and pixels;
//   - GIF: the first image's data ends before its last pixel;
//   - TIFF: a directory, value array, strip or tile lies outside the file or
//     inside the 8-byte header or the first directory, a strip or tile is
//     empty (byte count 0), or an uncompressed strip is short of its rows;
//   - PBM/PGM/PPM: a sample above maxval, a stray character, a short raster.
// Leniency, where it serves users and loses nothing: bytes after the end
// marker (IEND, EOI, the GIF trailer, past a netpbm raster) are ignored, as
// download and mail tools pad files; CRCs of ancillary PNG chunks are not
// checked (no ancillary chunk is used); the GIF LZW end code may be missing
// once the last pixel is there.
#pragma once
#include <windows.h>
#include <stddef.h>

// What to read.  Fields not listed as read are left to the caller.
struct IMAGEREADREQUEST {
    HGLOBAL hData;       // movable block holding the image file's bytes (GetFileData)
    DWORD dwOffset;      // 0: the file starts at the block's first byte
    DWORD dwFrame;       // 0: the first frame or page
    DWORD dwReserved;    // not read
    DWORD dwOutput;      // 1: deliver the image for DibToBuffer (svcConvert.dll)
};
// Layouts pinned for the product's 32-bit pointers (the decoding core is
// also built natively with 64-bit ones for fuzzing).
static_assert(sizeof(void*) != 4 || sizeof(IMAGEREADREQUEST) == 20);
static_assert(sizeof(void*) != 4 || offsetof(IMAGEREADREQUEST, dwOutput) == 16);

// The image that ReadImageFile delivers (dwOutput 1).  Rows are top-down,
// dwStride bytes apart; 16-bit samples are in the processor's byte order and
// span the full 0..65535 range; kSvcImageRgb24 pixels are red, green, blue.
// The format code is also the buffer type DibToBuffer (svcConvert.dll) gives.
constexpr DWORD kSvcImageMagic = 0x49435653;   // "SVCI"
constexpr DWORD kSvcImageRgb24 = 24;
constexpr DWORD kSvcImageGray8 = 32;
constexpr DWORD kSvcImageGray16 = 33;
struct SVCIMAGE {
    DWORD dwMagic;    // kSvcImageMagic
    DWORD dwFormat;   // kSvcImageRgb24, kSvcImageGray8 or kSvcImageGray16
    DWORD dwWidth;    // pixels, 1..kSvcMaxImageSide
    DWORD dwHeight;   // pixels, 1..kSvcMaxImageSide
    DWORD dwStride;   // bytes from one row to the next
    BYTE* pPixels;    // first (top) row
};
static_assert(sizeof(void*) != 4 || sizeof(SVCIMAGE) == 24);
static_assert(sizeof(void*) != 4 || offsetof(SVCIMAGE, pPixels) == 20);

// Size limits of a decoded image, checked from the file's header before
// anything is allocated: each side at most 16384 pixels and at most 2^25
// pixels in all (8K UHD, 7680 x 4320, fits), so no byte size of an image or
// of a buffer made from it comes near 2^32.  A mask needs far less.
constexpr DWORD kSvcMaxImageSide = 16384;
constexpr DWORD kSvcMaxImagePixels = 1u << 25;

// True when a width x height image is within the limits above.
inline bool SvcImageSizeValid(DWORD width, DWORD height) {
    return width >= 1 && height >= 1 && width <= kSvcMaxImageSide &&
           height <= kSvcMaxImageSide && width * height <= kSvcMaxImagePixels;
}

// Bytes a pixel of `format` takes: 3, 1 or 2; 0 for an unknown format.
inline DWORD SvcImageFormatBytes(DWORD format) {
    switch (format) {
        case kSvcImageRgb24: return 3;
        case kSvcImageGray8: return 1;
        case kSvcImageGray16: return 2;
        default: return 0;
    }
}

// Why a read failed.  ReadImageFile records each failure on the calling
// thread with svcCommon.dll's SetModuleErrorInfo as
// (0, code, detail, kSvcImageModule, area, site), replacing any earlier
// record; success records nothing.  The area is the format (kSvcAreaNone when
// it is not known), the site the reason, and the detail (the record's flag
// field) what the reason refers to: for damage the byte offset in the file
// where it was found (kSvcNoOffset when not known), for a size the limit
// passed, for a variant the number the file gives it (0 when none).
constexpr DWORD kSvcImageModule = 19152;
constexpr DWORD kSvcNoOffset = 0xFFFFFFFF;

#define SVC_IMAGE_CODE_LIST(X)  \
    X(kSvcImgUnknownFormat, 1)  /* not a format this library reads */      \
    X(kSvcImgDamaged, 2)        /* damaged or truncated (see above) */     \
    X(kSvcImgTooLarge, 3)       /* beyond the size limits */               \
    X(kSvcImgUnsupported, 4)    /* a variant of a format not read */       \
    X(kSvcImgNoMemory, 5)                                                  \
    X(kSvcImgBadRequest, 6)     /* the request record's fields */

#define SVC_IMAGE_AREA_LIST(X) \
    X(kSvcAreaNone, 0)         \
    X(kSvcAreaBmp, 1)          \
    X(kSvcAreaPng, 2)          \
    X(kSvcAreaJpeg, 3)         \
    X(kSvcAreaGif, 4)          \
    X(kSvcAreaPnm, 5)          \
    X(kSvcAreaTiff, 6)

// Sites: one meaning each, whatever the format.
#define SVC_IMAGE_SITE_LIST(X)                                                           \
    X(kSvcSiteNone, 0)                                                                   \
    /* damaged (detail: byte offset) */                                                  \
    X(kSvcSiteTruncated, 1)        /* the file ends inside the structure at detail */   \
    X(kSvcSiteBadField, 2)         /* a header field no valid file has */               \
    X(kSvcSiteChecksum, 3)         /* a critical chunk's CRC */                         \
    X(kSvcSiteCompressedData, 4)   /* zlib: Adler-32, or its data ends early */         \
    X(kSvcSiteOffsetInHeader, 5)   /* pixel data placed inside the headers */           \
    X(kSvcSitePaletteTooLarge, 6)  /* more palette entries than the file holds */       \
    X(kSvcSiteOutsideFile, 7)      /* a strip, tile or directory outside the file */    \
    X(kSvcSiteEmptyStrip, 8)       /* a strip or tile of 0 bytes */                     \
    X(kSvcSiteScanShort, 9)        /* coded data ends before the last block or pixel */ \
    X(kSvcSiteTableMissing, 10)    /* a scan's quantisation or Huffman table */         \
    X(kSvcSiteNotCovered, 11)      /* scans leave a component or coefficient uncoded */ \
    X(kSvcSiteBadSample, 12)       /* a sample above maxval or a stray character */     \
    X(kSvcSiteStructure, 13)       /* a marker, chunk or block missing or misplaced */  \
    X(kSvcSiteCodedData, 14)       /* the decoder found the coded data inconsistent */  \
    X(kSvcSiteImagingRefused, 15)  /* the system's imaging component refused it */      \
    /* too large (detail: the limit) */                                                 \
    X(kSvcSiteSideLimit, 20)       /* a side above kSvcMaxImageSide */                  \
    X(kSvcSitePixelLimit, 21)      /* more than kSvcMaxImagePixels */                   \
    /* a variant not read (detail: the file's number for it) */                         \
    X(kSvcSiteRunLength, 30)       /* BMP run-length compression */                     \
    X(kSvcSiteEmbedded, 31)        /* BMP holding a JPEG or PNG */                      \
    X(kSvcSiteBitDepth, 32)        /* bits per pixel or sample (detail) */              \
    X(kSvcSiteArithmetic, 33)      /* arithmetic-coded JPEG */                          \
    X(kSvcSiteLossless, 34)        /* lossless JPEG */                                  \
    X(kSvcSiteHierarchical, 35)    /* hierarchical JPEG */                              \
    X(kSvcSitePalette, 36)         /* palette TIFF */                                   \
    X(kSvcSiteLzw, 37)             /* LZW-compressed TIFF */                            \
    X(kSvcSiteFax, 38)             /* fax-coded TIFF (CCITT) */                         \
    X(kSvcSiteOldJpeg, 39)         /* old-style JPEG in TIFF */                         \
    X(kSvcSiteCompression, 40)     /* another compression (detail: its code) */         \
    X(kSvcSiteColourModel, 41)     /* another colour model (detail: its code) */        \
    X(kSvcSitePam, 42)             /* netpbm P7 (PAM) or floating point */              \
    X(kSvcSiteHeaderKind, 43)      /* a BMP header size or BigTIFF (detail) */          \
    X(kSvcSiteComponents, 44)      /* a component count not read (detail) */            \
    X(kSvcSiteDelayedHeight, 45)   /* JPEG height given after the scan */

#define SVC_IMAGE_ENUMERATOR(name, value) name = value,
enum SvcImageCode : DWORD { SVC_IMAGE_CODE_LIST(SVC_IMAGE_ENUMERATOR) };
enum SvcImageArea : DWORD { SVC_IMAGE_AREA_LIST(SVC_IMAGE_ENUMERATOR) };
enum SvcImageSite : DWORD { SVC_IMAGE_SITE_LIST(SVC_IMAGE_ENUMERATOR) };
#undef SVC_IMAGE_ENUMERATOR

// Decodes the request's data into an image, whose address goes to *image.
// The image (an SVCIMAGE) belongs to this library: it stays valid until the
// next successful ReadImageFile call of the process, which releases it, or
// until the library is unloaded.  Exactly 1 is success; any other result is
// failure (an unknown, damaged, truncated or oversized file, or no memory)
// and leaves *image as it was, with the reason recorded (above).  dwOffset,
// dwFrame must be 0 and dwOutput 1.
typedef int(__cdecl* PFN_ReadImageFile)(IMAGEREADREQUEST* request, void** image);

#ifndef SVC_TYPES_ONLY

#ifdef SVCIMAGE_BUILD
#define SVCIMAGE_API extern "C" __declspec(dllexport)
#else
#define SVCIMAGE_API extern "C" __declspec(dllimport)
#endif

SVCIMAGE_API int __cdecl ReadImageFile(IMAGEREADREQUEST* request, void** image);

#endif  // SVC_TYPES_ONLY
