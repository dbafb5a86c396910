// The damage policy of svcImage.h, file by file: damaged files refused with
// the reason recorded, files read leniently, the documented colours, the
// same bytes on every run, 16-bit TIFF in either byte order, and PBM.
#include <gtest/gtest.h>
#include <string.h>
#include <vector>
#include "image_files.h"
#include "image_reasons.h"
#include "svcImage.h"

using namespace svctest;
using namespace svcreasons;

namespace {

constexpr DWORD D = kSvcImgDamaged, U = kSvcImgUnsupported, L = kSvcImgTooLarge;

// ReadImageFile on the bytes; null on failure (the record left as it was).
const SVCIMAGE* Read(const Bytes& bytes) { return ReadBlock(ToBlock(bytes)); }

Bytes Text(const char* s) { return Bytes(s, s + strlen(s)); }

size_t Find(const Bytes& b, const char* what, size_t n, size_t from = 0) {
    for (size_t i = from; i + n <= b.size(); ++i)
        if (memcmp(b.data() + i, what, n) == 0) return i;
    return size_t(-1);
}

// The PNG chunk of that type: its offset (length field).
size_t Chunk(const Bytes& png, const char* type) { return Find(png, type, 4) - 4; }

Bytes FlipCrc(Bytes png, const char* type) {
    size_t at = Chunk(png, type);
    uint32_t length = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    png[at + 8 + length] ^= 0x55;
    return png;
}

Bytes Patch32(Bytes b, size_t at, uint32_t v) {
    memcpy(b.data() + at, &v, 4);
    return b;
}

// A JPEG marker segment's offset (its 0xFF).
size_t Marker(const Bytes& j, BYTE m) {
    for (size_t i = 2; i + 1 < j.size(); ++i)
        if (j[i] == 0xFF && j[i + 1] == m) return i;
    return size_t(-1);
}

// The JPEG without its segments of marker m (tables, before the scan).
Bytes JpegWithout(Bytes j, BYTE m) {
    for (size_t at; (at = Marker(j, m)) != size_t(-1);) {
        size_t length = (j[at + 2] << 8) | j[at + 3];
        j.erase(j.begin() + at, j.begin() + at + 2 + length);
    }
    return j;
}

Bytes JpegFrame(Bytes j, BYTE sof, BYTE precision = 8) {
    size_t at = Marker(j, 0xC0);
    j[at + 1] = sof;
    j[at + 4] = precision;
    return j;
}

Bytes JpegRows(Bytes j, uint16_t rows) {
    size_t at = Marker(j, 0xC0);
    j[at + 5] = BYTE(rows >> 8);
    j[at + 6] = BYTE(rows);
    return j;
}

// A progressive frame with one scan of DC coefficients: the rest uncoded.
Bytes JpegOnlyDc(Bytes j) {
    j = JpegFrame(j, 0xC2);
    size_t sos = Marker(j, 0xDA);
    size_t n = j[sos + 4];
    j[sos + 5 + 2 * n + 1] = 0;   // Se = 0
    return j;
}

Bytes Cut(Bytes b, size_t drop) {
    b.resize(b.size() - drop);
    return b;
}

const Grey kRamp = GreyRamp(7, 5, 36, 255);

// A baseline JPEG of 40 x 24 in 4:2:0 colour (16 x 16 MCUs: 3 x 2 of them,
// the last column and row partly outside the picture) whose blocks are all
// zero: a DC difference and an end of block of one bit each.  The scan is
// interleaved, with `interval` MCUs a restart interval and restart markers
// between the intervals, of which the last `missing` are left out.
Bytes JpegFlatGrey(unsigned interval, unsigned missing = 0) {
    const unsigned width = 40, height = 24, mcus = 3 * 2;
    Bytes j = {0xFF, 0xD8};
    auto segment = [&](BYTE marker, const Bytes& body) {
        j.insert(j.end(), {0xFF, marker, BYTE((body.size() + 2) >> 8), BYTE(body.size() + 2)});
        j.insert(j.end(), body.begin(), body.end());
    };
    Bytes quant(65, 1);
    quant[0] = 0;
    segment(0xDB, quant);
    segment(0xC0, {8, 0, BYTE(height), 0, BYTE(width), 3, 1, 0x22, 0, 2, 0x11, 0, 3, 0x11, 0});
    for (BYTE table : {0x00, 0x10}) {   // DC and AC: one code of one bit, for symbol 0
        Bytes h(18, 0);
        h[0] = table;
        h[1] = 1;
        segment(0xC4, h);
    }
    segment(0xDD, {BYTE(interval >> 8), BYTE(interval)});
    segment(0xDA, {3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0});
    const unsigned intervals = (mcus + interval - 1) / interval;
    for (unsigned i = 0; i < intervals; ++i) {
        const unsigned n = i + 1 < intervals ? interval : mcus - i * interval;
        const unsigned bits = n * 6 * 2;   // six blocks an MCU
        j.insert(j.end(), bits / 8, BYTE(0));
        if (bits % 8) j.push_back(BYTE(0xFF >> (bits % 8)));   // padded with ones
        if (i + 1 < intervals && i + 1 + missing < intervals) j.insert(j.end(), {0xFF, BYTE(0xD0 + i % 8)});
    }
    j.insert(j.end(), {0xFF, 0xD9});
    return j;
}

// A PNG of kRamp with its zlib stream as given.
Bytes PngWithStream(const Bytes& zlib) {
    Bytes out = PngSignature();
    PngChunk(out, "IHDR", PngHeader(kRamp.width, kRamp.height, 8, 0));
    PngChunk(out, "IDAT", zlib);
    PngChunk(out, "IEND", {});
    return out;
}

Bytes BadAdler() {
    Bytes z = ZlibStored(Scanlines(kRamp));
    z.back() ^= 1;
    return PngWithStream(z);
}

// A 1 x 1 grey PNG whose fixed-code deflate block copies with distance
// code 30, which the format does not define, the Adler-32 being that of
// the bytes such a copy of zeros would give.
Bytes PngDistanceCode30() {
    Bytes deflate;
    uint32_t acc = 0;
    int nbits = 0;
    auto bits = [&](uint32_t v, int n) {   // n bits of v, first bit first
        acc |= v << nbits;
        nbits += n;
        while (nbits >= 8) {
            deflate.push_back(BYTE(acc));
            acc >>= 8;
            nbits -= 8;
        }
    };
    auto code = [&](uint32_t c, int n) {   // a Huffman code, most significant bit first
        for (int i = n - 1; i >= 0; --i) bits((c >> i) & 1, 1);
    };
    bits(1, 1);           // final block
    bits(1, 2);           // fixed codes
    code(0x30, 8);        // literal 0: the row's filter byte
    code(1, 7);           // length 3
    code(30, 5);          // distance code 30
    code(0, 7);           // end of block
    if (nbits) deflate.push_back(BYTE(acc));
    Bytes z;
    for (BYTE b : {0x78, 0x01}) z.push_back(b);
    for (BYTE b : deflate) z.push_back(b);
    for (BYTE b : {0x00, 0x0A, 0x00, 0x05}) z.push_back(b);   // Adler-32 of 4 zero bytes
    Bytes out = PngSignature();
    PngChunk(out, "IHDR", PngHeader(1, 1, 8, 0));
    PngChunk(out, "IDAT", z);
    PngChunk(out, "IEND", {});
    return out;
}

TiffLayout GreyStrip() {
    TiffLayout t;
    t.width = uint32_t(kRamp.width);
    t.height = uint32_t(kRamp.height);
    for (int v : kRamp.v) t.strip.push_back(BYTE(v));
    return t;
}

struct Refusal {
    const char* label;
    Bytes file;
    DWORD code, area, site, detail;
};

TEST(ImageDamage, EachDamagedFileIsRefusedWithItsReason) {
    const Bytes png = PngGrey(kRamp, 8), palettePng = PngIndexed(kRamp, 256);
    const Bytes bmp8 = BmpIndexed(kRamp, 8), gif = GifGrey(kRamp);
    const Bytes jpeg = WicEncode(GUID_ContainerFormatJpeg, ColourPattern(24, 16));
    ASSERT_FALSE(jpeg.empty());
    TiffLayout stripAtZero = GreyStrip(), emptyStrip = GreyStrip(), stripOutside = GreyStrip();
    stripAtZero.stripOffset = 0;
    emptyStrip.stripBytes = 0;
    stripOutside.stripOffset = 5000;
    TiffLayout stripInDirectory = GreyStrip();
    stripInDirectory.stripOffset = 12;
    Bytes afterHeader = bmp8;   // the pixel offset inside the 40-byte header
    Bytes shortPalette = PngSignature();   // 10 bytes: three colours and a third of one
    PngChunk(shortPalette, "IHDR", PngHeader(kRamp.width, kRamp.height, 8, 3));
    PngChunk(shortPalette, "PLTE", Bytes(10, 0x40));
    PngChunk(shortPalette, "IDAT", ZlibStored(Scanlines(kRamp)));
    PngChunk(shortPalette, "IEND", {});
    const Refusal cases[] = {
        {"PNG IHDR CRC", FlipCrc(png, "IHDR"), D, kSvcAreaPng, kSvcSiteChecksum, 8},
        {"PNG PLTE CRC", FlipCrc(palettePng, "PLTE"), D, kSvcAreaPng, kSvcSiteChecksum, DWORD(Chunk(palettePng, "PLTE"))},
        {"PNG IDAT CRC", FlipCrc(png, "IDAT"), D, kSvcAreaPng, kSvcSiteChecksum, DWORD(Chunk(png, "IDAT"))},
        {"PNG IEND CRC", FlipCrc(png, "IEND"), D, kSvcAreaPng, kSvcSiteChecksum, DWORD(Chunk(png, "IEND"))},
        {"PNG Adler-32", BadAdler(), D, kSvcAreaPng, kSvcSiteCompressedData, kSvcNoOffset},
        {"PNG zlib stream cut", PngWithStream(Cut(ZlibStored(Scanlines(kRamp)), 6)), D, kSvcAreaPng, kAnySite, kAnyDetail},
        {"PNG deflate distance code 30", PngDistanceCode30(), D, kSvcAreaPng, kSvcSiteCodedData, kSvcNoOffset},
        {"PNG one row over the pixel limit", [] {
             Bytes out = PngSignature();
             PngChunk(out, "IHDR", PngHeader(16384, 2049, 8, 0));
             PngChunk(out, "IDAT", ZlibStored({0}));
             PngChunk(out, "IEND", {});
             return out;
         }(), L, kSvcAreaPng, kSvcSitePixelLimit, kSvcMaxImagePixels},
        {"PNG palette of 10 bytes", shortPalette, D, kSvcAreaPng, kSvcSiteBadField, DWORD(Chunk(shortPalette, "PLTE"))},
        {"PNG IDAT before IHDR", [] {
             Bytes out = PngSignature();
             PngChunk(out, "IDAT", ZlibStored(Scanlines(kRamp)));
             return out;
         }(), D, kSvcAreaPng, kSvcSiteStructure, 8},
        {"BMP pixel offset inside the header", Patch32(afterHeader, 10, 20), D, kSvcAreaBmp, kSvcSiteOffsetInHeader, 10},
        {"BMP pixel offset inside the palette", Patch32(bmp8, 10, 54 + 512), D, kSvcAreaBmp, kSvcSiteOffsetInHeader, 10},
        {"BMP 305 million palette entries", Patch32(bmp8, 46, 305000000), D, kSvcAreaBmp, kSvcSitePaletteTooLarge, 46},
        {"BMP 8-bit without a palette", [&] {
             Bytes b = bmp8;
             b.erase(b.begin() + 54, b.begin() + 54 + 1024);
             return Patch32(b, 10, 54);
         }(), D, kSvcAreaBmp, kSvcSitePaletteTooLarge, 46},
        {"BMP 2 bits per pixel", [&] { Bytes b = bmp8; b[28] = 2; return b; }(), U, kSvcAreaBmp, kSvcSiteBitDepth, 2},
        {"BMP holding a PNG", Patch32(bmp8, 30, 5), U, kSvcAreaBmp, kSvcSiteEmbedded, 5},
        {"JPEG without its quantisation tables", JpegWithout(jpeg, 0xDB), D, kSvcAreaJpeg, kSvcSiteTableMissing, kAnyDetail},
        {"JPEG without its Huffman tables", JpegWithout(jpeg, 0xC4), D, kSvcAreaJpeg, kSvcSiteTableMissing, kAnyDetail},
        {"JPEG claiming 8193 rows of its 16", JpegRows(jpeg, 8193), D, kSvcAreaJpeg, kSvcSiteScanShort, kSvcNoOffset},
        {"JPEG progressive, DC scan only", JpegOnlyDc(jpeg), D, kSvcAreaJpeg, kSvcSiteNotCovered, DWORD(jpeg.size() - 2)},
        {"JPEG one restart marker short", JpegFlatGrey(2, 1), D, kSvcAreaJpeg, kSvcSiteScanShort, DWORD(JpegFlatGrey(2, 1).size() - 2)},
        {"JPEG arithmetic-coded", JpegFrame(jpeg, 0xC9), U, kSvcAreaJpeg, kSvcSiteArithmetic, 0xC9},
        {"JPEG 12-bit", JpegFrame(jpeg, 0xC1, 12), U, kSvcAreaJpeg, kSvcSiteBitDepth, 12},
        {"JPEG lossless", JpegFrame(jpeg, 0xC3), U, kSvcAreaJpeg, kSvcSiteLossless, 0xC3},
        {"GIF data ending 10 pixels early", GifGrey(kRamp, kRamp.v.size() - 10), D, kSvcAreaGif, kSvcSiteScanShort, kSvcNoOffset},
        {"GIF image outside the screen", [&] { Bytes b = gif; b[13 + 768 + 5] = 9; return b; }(), D, kSvcAreaGif, kSvcSiteBadField, kAnyDetail},
        {"TIFF strip at offset 0", Tiff(stripAtZero), D, kSvcAreaTiff, kSvcSiteOffsetInHeader, 0},
        {"TIFF strip inside the directory", Tiff(stripInDirectory), D, kSvcAreaTiff, kSvcSiteOffsetInHeader, 12},
        {"TIFF strip of 0 bytes", Tiff(emptyStrip), D, kSvcAreaTiff, kSvcSiteEmptyStrip, kAnyDetail},
        {"TIFF strip outside the file", Tiff(stripOutside), D, kSvcAreaTiff, kSvcSiteOutsideFile, 5000},
        {"TIFF directory at offset 2", Patch32(Tiff(GreyStrip()), 4, 2), D, kSvcAreaTiff, kSvcSiteOffsetInHeader, 4},
        {"PAM (P7)", Text("P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nENDHDR\n\x01"), U, kSvcAreaPnm, kSvcSitePam, 0},
        {"PBM P4 one byte short", Text("P4 9 2 \x01\x02\x03"), D, kSvcAreaPnm, kSvcSiteTruncated, kAnyDetail},
        {"PBM P1 with a letter", Text("P1 2 2 0 1 x 0"), D, kSvcAreaPnm, kSvcSiteBadSample, 11},
        {"PGM 16385 x 1", Text("P5 16385 1 255 "), L, kSvcAreaPnm, kSvcSiteSideLimit, kSvcMaxImageSide},
    };
    for (const Refusal& c : cases) {
        ClearError();
        EXPECT_EQ(nullptr, Read(c.file)) << c.label;
        EXPECT_TRUE(HasImageError(c.code, c.area, c.site, c.detail)) << c.label;
    }
}

// An interleaved scan's restart intervals count whole MCUs, the partial
// ones at the right and bottom edges included: every marker they need
// present, the picture is read; one fewer, and it is refused at the end of
// the scan.
TEST(ImageDamage, JpegRestartIntervalsCountWholeMcus) {
    const struct {
        unsigned interval, missing;
        bool read;
    } cases[] = {{1, 0, true}, {1, 1, false}, {2, 0, true}, {2, 1, false}, {4, 0, true}, {4, 1, false},
                 {6, 0, true}, {7, 0, true}};
    for (const auto& c : cases) {
        const Bytes file = JpegFlatGrey(c.interval, c.missing);
        ClearError();
        const SVCIMAGE* im = Read(file);
        if (!c.read) {
            EXPECT_EQ(nullptr, im) << "interval " << c.interval << ", " << c.missing << " missing";
            EXPECT_TRUE(HasImageError(D, kSvcAreaJpeg, kSvcSiteScanShort, DWORD(file.size() - 2)))
                << "interval " << c.interval;
            continue;
        }
        ASSERT_NE(nullptr, im) << "interval " << c.interval;
        ASSERT_EQ(40u, im->dwWidth);
        ASSERT_EQ(24u, im->dwHeight);
        const DWORD bytes = SvcImageFormatBytes(im->dwFormat);
        for (DWORD y = 0; y < 24; y += 23)
            for (DWORD x = 0; x < 40; x += 13)
                EXPECT_NEAR(128, im->pPixels[y * im->dwStride + x * bytes], 1) << x << "," << y;
    }
}

// Variants the system's imaging component may not decode: read, or
// refused naming the variant (under Wine they are refused).
TEST(ImageDamage, TiffVariantsAreReadOrNamed) {
    TiffLayout palette = GreyStrip(), deep = GreyStrip(), lzw = GreyStrip();
    palette.photometric = 3;
    palette.colourMap = true;
    deep.bits = 16;
    deep.samples = 3;
    deep.photometric = 2;
    deep.strip.assign(size_t(kRamp.width) * kRamp.height * 6, 0x40);
    lzw.compression = 5;
    lzw.strip = {0x80, 0x00, 0x20, 0x10, 0x08, 0x05, 0x01};
    const struct {
        const char* label;
        Bytes file;
        DWORD site;
    } cases[] = {
        {"palette", Tiff(palette), kSvcSitePalette},
        {"16-bit colour", Tiff(deep), kSvcSiteBitDepth},
        {"LZW, one strip", Tiff(lzw), kSvcSiteLzw},
    };
    for (const auto& c : cases) {
        ClearError();
        if (Read(c.file)) continue;
        EXPECT_TRUE(HasImageError(U, kSvcAreaTiff, c.site)) << c.label;
    }
}

// Where leniency serves users, and the colours svcImage.h documents.
TEST(ImageDamage, LenientReadsAndDocumentedColours) {
    Bytes padded = PngGrey(kRamp, 8);
    padded.insert(padded.end(), {'g', 'a', 'r', 'b', 'a', 'g', 'e'});
    Bytes ancillary = PngSignature();
    PngChunk(ancillary, "IHDR", PngHeader(kRamp.width, kRamp.height, 8, 0));
    PngChunk(ancillary, "tEXt", Text("Comment\0x"));
    ancillary[ancillary.size() - 1] ^= 0xFF;   // the text chunk's CRC
    PngChunk(ancillary, "IDAT", ZlibStored(Scanlines(kRamp)));
    PngChunk(ancillary, "IEND", {});
    Bytes emptyData = PngSignature();   // an empty IDAT first adds nothing
    PngChunk(emptyData, "IHDR", PngHeader(kRamp.width, kRamp.height, 8, 0));
    PngChunk(emptyData, "IDAT", {});
    PngChunk(emptyData, "IDAT", ZlibStored(Scanlines(kRamp)));
    PngChunk(emptyData, "IEND", {});
    for (const Bytes& file : {padded, ancillary, emptyData}) {
        const SVCIMAGE* im = Read(file);
        ASSERT_NE(nullptr, im);
        EXPECT_EQ(DWORD(kRamp.at(3, 2)), DWORD(im->pPixels[2 * im->dwStride + 3]));
    }
    // A 24-bit BMP with the optional palette of 2 entries before its pixels.
    const Colour colours = ColourPattern(6, 4);
    Bytes gap = BmpColour(colours, 24);
    gap.insert(gap.begin() + 54, 8, BYTE(0x11));
    gap = Patch32(Patch32(gap, 10, 54 + 8), 46, 2);
    const SVCIMAGE* withGap = Read(gap);
    ASSERT_NE(nullptr, withGap);
    EXPECT_EQ(colours.at(5, 3).r, withGap->pPixels[3 * withGap->dwStride + 15]);
    // Indexes 0..9 with a palette of 4 (0, 85, 170, 255): 4 and above black.
    Grey indexes{10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
    const SVCIMAGE* png = Read(PngIndexed(indexes, 4));
    ASSERT_NE(nullptr, png);
    ASSERT_EQ(DWORD(kSvcImageRgb24), png->dwFormat);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(x < 4 ? 85 * x : 0, png->pPixels[3 * x]) << "PNG index " << x;
    // A BMP whose palette lists 4 of its 256 colours.
    Grey ramp8{10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
    Bytes bmp = BmpIndexed(ramp8, 8);   // palette entry i is grey i
    bmp = Patch32(bmp, 46, 4);
    const SVCIMAGE* b = Read(bmp);
    ASSERT_NE(nullptr, b);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(x, b->pPixels[3 * x]) << "BMP index " << x;
    // Screen pixels the image does not cover take the background colour,
    // background index 0 as much as any other.
    const Grey inside = GreyRamp(4, 3, 20, 255);
    for (BYTE background : {0, 5}) {
        Bytes screen = GifGrey(inside);
        screen[6] = 6;    // a 6 x 5 screen, the 4 x 3 image at its top left
        screen[8] = 5;
        screen[11] = background;
        const BYTE colour[3] = {200, 10, 50};
        memcpy(&screen[13 + 3 * background], colour, 3);
        const SVCIMAGE* im = Read(screen);
        ASSERT_NE(nullptr, im) << "background " << int(background);
        ASSERT_EQ(DWORD(kSvcImageRgb24), im->dwFormat);
        ASSERT_EQ(6u, im->dwWidth);
        for (const auto& at : {std::pair<DWORD, DWORD>{5, 0}, {0, 4}, {5, 4}})
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(colour[k], im->pPixels[at.second * im->dwStride + 3 * at.first + k])
                    << "background " << int(background) << " at " << at.first << "," << at.second;
        EXPECT_EQ(inside.at(3, 2), im->pPixels[2 * im->dwStride + 9]);   // covered: its own index
    }
    // A transparent GIF index keeps its palette colour.
    const SVCIMAGE* gif = Read(GifGrey(kRamp, size_t(-1), kRamp.at(1, 0)));
    ASSERT_NE(nullptr, gif);
    EXPECT_EQ(kRamp.at(1, 0), gif->pPixels[3]);
}

// Pixels of an image, for comparing runs.
struct Snapshot {
    DWORD format = 0, width = 0, height = 0;
    std::vector<BYTE> rows;
    bool operator==(const Snapshot& o) const {
        return format == o.format && width == o.width && height == o.height && rows == o.rows;
    }
};

Snapshot Take(const SVCIMAGE* im) {
    Snapshot s;
    if (!im) return s;
    s = {im->dwFormat, im->dwWidth, im->dwHeight, {}};
    const DWORD bytes = im->dwWidth * SvcImageFormatBytes(im->dwFormat);
    for (DWORD y = 0; y < im->dwHeight; ++y) s.rows.insert(s.rows.end(), im->pPixels + y * im->dwStride, im->pPixels + y * im->dwStride + bytes);
    return s;
}

// Leaves freed blocks of the process heap holding `fill`, where a decoder's
// next blocks are likely to come from.
void FillHeap(BYTE fill) {
    std::vector<void*> blocks;
    for (size_t n = 16; n <= (size_t(1) << 20); n *= 2)
        for (int i = 0; i < 4; ++i)
            if (void* p = HeapAlloc(GetProcessHeap(), 0, n + i * 24)) {
                memset(p, fill, n + i * 24);
                blocks.push_back(p);
            }
    for (void* p : blocks) HeapFree(GetProcessHeap(), 0, p);
}

TEST(ImageDamage, TheSameFileGivesTheSameBytesWhateverTheHeapHeld) {
    Grey indexes = GreyRamp(23, 9, 7, 40);   // indexes up to 40 of a 9-entry palette
    Bytes shortBmp = Patch32(BmpIndexed(GreyRamp(23, 9, 7, 255), 8), 46, 9);
    const Bytes files[] = {
        PngIndexed(indexes, 9), shortBmp, GifGrey(GreyRamp(23, 9, 11, 255), size_t(-1), 33),
        WicEncode(GUID_ContainerFormatJpeg, ColourPattern(37, 21)), PngGrey(GreyRamp(9, 7, 9000, 65535), 16),
        Text("P1 3 2 101 010"), TiffGrey16(GreyRamp(9, 4, 7000, 65535), true),
    };
    const Bytes other = WicEncode(GUID_ContainerFormatJpeg, ColourPattern(64, 48));
    for (const Bytes& file : files) {
        ASSERT_FALSE(file.empty());
        const Snapshot first = Take(Read(file));
        ASSERT_NE(0u, first.width);
        Read(other);
        EXPECT_TRUE(first == Take(Read(file)));
        FillHeap(0x00);
        EXPECT_TRUE(first == Take(Read(file)));
        FillHeap(0xFF);
        EXPECT_TRUE(first == Take(Read(file)));
    }
}

TEST(ImageDamage, SixteenBitTiffInEitherByteOrderGivesTheSamples) {
    const Grey g = GreyRamp(9, 4, 7000, 65535);
    for (bool be : {false, true}) {
        const SVCIMAGE* im = Read(TiffGrey16(g, be));
        ASSERT_NE(nullptr, im) << (be ? "big-endian" : "little-endian");
        ASSERT_EQ(DWORD(kSvcImageGray16), im->dwFormat);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                WORD v;
                memcpy(&v, im->pPixels + y * im->dwStride + 2 * x, 2);
                ASSERT_EQ(g.at(x, y), v) << (be ? "big-endian" : "little-endian") << " at " << x << "," << y;
            }
    }
}

TEST(ImageDamage, PbmTextAndBinaryReadAsBlackAndWhite) {
    // 10 x 2: 1 is black.  P4 rows are padded to whole bytes.
    const char* rows[] = {"1100101011", "0011010100"};
    Bytes p1 = Text("P1\n# a mask\n10 2\n1100101011\n0 0 1 1 0 1 0 1 0 0\n");
    Bytes p4 = Text("P4 10 2\n");
    p4.insert(p4.end(), {0xCA, 0xC0, 0x35, 0x00});
    for (const Bytes& file : {p1, p4}) {
        const SVCIMAGE* im = Read(file);
        ASSERT_NE(nullptr, im);
        ASSERT_EQ(DWORD(kSvcImageGray8), im->dwFormat);
        ASSERT_EQ(10u, im->dwWidth);
        ASSERT_EQ(2u, im->dwHeight);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 10; ++x) EXPECT_EQ(rows[y][x] == '1' ? 0 : 255, im->pPixels[y * im->dwStride + x]);
    }
}

}  // namespace
