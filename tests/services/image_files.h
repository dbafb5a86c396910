// Small image files written by the tests themselves, in every format the
// image reader takes.  Pixels are given top row first; each writer lays them
// out as its format wants (BMP bottom-up unless asked for top-down).
#pragma once
#include <windows.h>
#include <wincodec.h>
#include <stdint.h>
#include <string>
#include <vector>

namespace svctest {

using Bytes = std::vector<BYTE>;

struct Rgb {
    BYTE r, g, b;
};

// A picture: width x height samples, top row first.
struct Grey {
    int width, height;
    std::vector<int> v;   // 0..maxval of the file written
    int at(int x, int y) const { return v[size_t(y) * width + x]; }
};
struct Colour {
    int width, height;
    std::vector<Rgb> v;
    Rgb at(int x, int y) const { return v[size_t(y) * width + x]; }
};

Grey GreyRamp(int width, int height, int step, int maxval);
Colour ColourPattern(int width, int height);

// BMP with a palette (1, 4 or 8 bits; the grey values must be palette
// indexes scaled by 255 / (2^bits - 1)), or 24 / 32 bits of colour.
Bytes BmpIndexed(const Grey& g, int bits, bool topDown = false);
Bytes BmpColour(const Colour& c, int bits, bool topDown = false);

// PGM / PPM; text (P2, P3) or binary (P5, P6), with the given maxval.
Bytes Pgm(const Grey& g, int maxval, bool text);
Bytes Ppm(const Colour& c, int maxval, bool text);

// PNG with stored (uncompressed) deflate blocks: grey 8 or 16 bits, colour 8.
Bytes PngGrey(const Grey& g, int bits);
Bytes PngColour(const Colour& c);

// PNG of palette indexes (8 bits) with a palette of `entries` greys, entry
// i being grey 255 i / (entries - 1).
Bytes PngIndexed(const Grey& indexes, int entries);
// The pieces of a PNG, for damaged ones: signature, a chunk with its CRC,
// the filtered scanlines of grey 8-bit rows, a zlib stream of stored blocks.
Bytes PngSignature();
void PngChunk(Bytes& out, const char* type, const Bytes& data);
Bytes PngHeader(int w, int h, int bits, int colourType);   // IHDR's 13 bytes
Bytes Scanlines(const Grey& g);
Bytes ZlibStored(const Bytes& raw);

// GIF of grey values (a 256-entry grey palette, 9-bit literal codes); the
// data may end after `pixels` pixels, and an index may be transparent.
Bytes GifGrey(const Grey& g, size_t pixels = size_t(-1), int transparent = -1);

// A one-strip TIFF as the fields say, the strip after the directory;
// the damage fields place or size the strip otherwise.
struct TiffLayout {
    uint32_t width = 0, height = 0;
    unsigned bits = 8, samples = 1, photometric = 1, compression = 1;
    bool bigEndian = false;
    bool colourMap = false;     // a colour map of 2^bits entries (palette)
    Bytes strip;                // the strip's bytes as the file holds them
    int64_t stripOffset = -1;   // -1: where the strip is written
    int64_t stripBytes = -1;    // -1: its size
};
Bytes Tiff(const TiffLayout& layout);

// Uncompressed 8-bit grey TIFF, one strip; its header may claim another
// size than the strip holds.
Bytes TiffGrey(const Grey& g, uint32_t claimWidth = 0, uint32_t claimHeight = 0);
// Uncompressed 16-bit grey TIFF in either byte order.
Bytes TiffGrey16(const Grey& g, bool bigEndian);

// Through the system imaging component's encoders (COM): JPEG and TIFF.
// Empty on failure.
Bytes WicEncode(const GUID& container, const Colour& c);
Bytes WicEncodeGrey(const GUID& container, const Grey& g);

// The file's bytes in a movable block, as GetFileData would give them.
HGLOBAL ToBlock(const Bytes& bytes);

}  // namespace svctest
