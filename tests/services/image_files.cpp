// Writers of the test image files (see image_files.h).
#include "image_files.h"
#include <objbase.h>
#include <wincodec.h>
#include <string.h>

namespace svctest {

namespace {

// Low byte first, as BMP, GIF and the stored block lengths of deflate want it. Bits above the low
// 16 are dropped.
void Put16(Bytes& b, unsigned v) {
    b.push_back(BYTE(v));
    b.push_back(BYTE(v >> 8));
}
// Low half first, so the four bytes come out little-endian: 54 gives 36 00 00 00 in hex.
void Put32(Bytes& b, unsigned v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// High byte first, the order PNG uses for lengths, sizes and check sums and zlib for its closing
// sum.
void PutBe32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(BYTE(v >> s));
}
void PutText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// File header, 40-byte info header and palette of a BMP.
Bytes BmpHeaders(int w, int h, int bits, bool topDown, int colours, size_t pixelBytes) {
    Bytes b;
    // Where the pixels start: 54 without a palette, 54 + 1024 = 1078 with 256 entries. The caller
    // must append exactly colours * 4 palette bytes before the rows, or this offset points to the
    // wrong place.
    const unsigned offset = 14 + 40 + colours * 4;
    PutText(b, "BM");
    Put32(b, unsigned(offset + pixelBytes));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, unsigned(w));
    // A negative height marks rows stored top first; -5 is written as its two's complement, FB FF
    // FF FF. The row order chosen by FileRow has to agree with this sign.
    Put32(b, unsigned(topDown ? -h : h));
    Put16(b, 1);
    Put16(b, unsigned(bits));
    Put32(b, 0);   // BI_RGB
    Put32(b, unsigned(pixelBytes));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, unsigned(colours));
    Put32(b, 0);
    return b;
}

// Maps a picture row to its place in the file. With h = 5, picture row 0 is file row 4 when
// bottom-up and file row 0 when top-down.
int FileRow(int h, int y, bool topDown) { return topDown ? y : h - 1 - y; }

// The CRC-32 of PNG, bit by bit with the reflected polynomial. No bytes at all give 0.
uint32_t Crc32(const BYTE* p, size_t n) {
    uint32_t c = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0u - (c & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Appends length, type, data and CRC to what out already holds. The length counts the data alone,
// while the CRC covers type and data, hence the joined copy. An empty chunk such as IEND still has
// a type to sum.
void PngChunkIn(Bytes& out, const char* type, const Bytes& data) {
    PutBe32(out, uint32_t(data.size()));
    // Takes exactly four characters, so type must have at least that many.
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBe32(out, Crc32(typed.data(), typed.size()));
}

// zlib stream of stored blocks of the raw scanlines.
Bytes ZlibIn(const Bytes& raw) {
    // Deflate with a 32K window; the second byte makes the pair, read as 0x7801 = 30721, a
    // multiple of 31, which zlib readers check.
    Bytes z = {0x78, 0x01};
    size_t at = 0;
    // The test comes last so that empty input still yields one final block of length 0; without it
    // the stream would have no end.
    do {
        // A stored block has a 16-bit length, so 70000 bytes become a block of 65535 and one of
        // 4465.
        size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        // Bit 0 marks the last block and the two type bits above it are 0 for stored. The rest of
        // the byte is padding, as the length starts on a byte boundary.
        z.push_back(at + n == raw.size() ? 1 : 0);
        Put16(z, unsigned(n));
        // The length again with its bits inverted, which an inflater compares with the first.
        Put16(z, unsigned(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    // Adler-32 of the raw bytes, not of the blocks around them. A single byte 1 gives a = 2, b = 2
    // and so 00 02 00 02.
    uint32_t a = 1, b = 0;
    for (BYTE v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    PutBe32(z, (b << 16) | a);
    return z;
}

// Depth and colour type are written as given, without a check that PNG allows the pair. The three
// closing zeros are deflate compression, the standard filter set and no interlacing.
Bytes HeaderIn(int w, int h, int bits, int colourType) {
    Bytes ihdr;
    PutBe32(ihdr, uint32_t(w));
    PutBe32(ihdr, uint32_t(h));
    ihdr.push_back(BYTE(bits));
    ihdr.push_back(BYTE(colourType));
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    return ihdr;
}

// Joins the chunks in the order PNG demands, with the palette ahead of the image data. An empty
// palette leaves the PLTE chunk out.
Bytes Png(int w, int h, int bits, int colourType, const Bytes& raw, const Bytes& palette = {}) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PngChunkIn(out, "IHDR", HeaderIn(w, h, bits, colourType));
    if (!palette.empty()) PngChunkIn(out, "PLTE", palette);
    PngChunkIn(out, "IDAT", ZlibIn(raw));
    PngChunkIn(out, "IEND", {});
    return out;
}

// Holds one COM reference and gives it up at the end of the scope. Creating calls fill p directly
// through its address, so p must still be null at that point.
template <class T>
struct ComRef {
    T* p = nullptr;
    ~ComRef() {
        if (p) p->Release();
    }
};

// Runs the pixels through a system encoder into a memory stream and copies the bytes out. Any step
// that fails skips the rest and leaves the result empty, which the caller must test for. Rows come
// top first, each stride bytes long.
Bytes Encode(const GUID& container, int w, int h, const GUID& format, const BYTE* rows, UINT stride) {
    Bytes result;
    // Kept for the end: S_OK and S_FALSE both need a matching CoUninitialize, but a failure, as
    // when the thread already has another apartment model, must not get one.
    HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        // The references live in this inner block so that they are released before CoUninitialize
        // runs. They go in reverse order: frame, encoder, stream, factory.
        ComRef<IWICImagingFactory> f;
        ComRef<IStream> stream;
        ComRef<IWICBitmapEncoder> enc;
        ComRef<IWICBitmapFrameEncode> frame;
        // SetPixelFormat may replace this with the nearest format the encoder supports. Comparing
        // it afterwards refuses such a change, since the rows would then be read in the wrong
        // layout.
        WICPixelFormatGUID pf = format;
        if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IWICImagingFactory, reinterpret_cast<void**>(&f.p))) &&
            SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream.p)) &&
            SUCCEEDED(f.p->CreateEncoder(container, nullptr, &enc.p)) &&
            SUCCEEDED(enc.p->Initialize(stream.p, WICBitmapEncoderNoCache)) &&
            SUCCEEDED(enc.p->CreateNewFrame(&frame.p, nullptr)) && SUCCEEDED(frame.p->Initialize(nullptr)) &&
            SUCCEEDED(frame.p->SetSize(UINT(w), UINT(h))) && SUCCEEDED(frame.p->SetPixelFormat(&pf)) &&
            IsEqualGUID(pf, format) &&
            SUCCEEDED(frame.p->WritePixels(UINT(h), stride, stride * UINT(h), const_cast<BYTE*>(rows))) &&
            SUCCEEDED(frame.p->Commit()) && SUCCEEDED(enc.p->Commit())) {
            // The stream owns this block (TRUE at its creation) and frees it on release, so the
            // bytes are copied while the stream is alive and the block is not freed here.
            HGLOBAL block = nullptr;
            if (SUCCEEDED(GetHGlobalFromStream(stream.p, &block))) {
                // The block can be larger than what was written to it, so the length comes from
                // the stream and not from GlobalSize.
                STATSTG st = {};
                stream.p->Stat(&st, STATFLAG_NONAME);
                const BYTE* p = static_cast<const BYTE*>(GlobalLock(block));
                result.assign(p, p + st.cbSize.LowPart);
                GlobalUnlock(block);
            }
        }
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return result;
}

}  // namespace

// Rises by step per column and half a step per row, so neighbouring rows differ. The remainder
// keeps values within 0..maxval: with step 36 and maxval 255, x = 6, y = 4 gives 216 + 72 = 288,
// stored as 32.
Grey GreyRamp(int width, int height, int step, int maxval) {
    Grey g{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) g.v.push_back((x * step + y * step / 2) % (maxval + 1));
    return g;
}

// Red depends on the column, green on the row and blue on both, so swapped channels or axes show
// up. Red stays free of wrapping up to 7 columns and green up to 5 rows; beyond that the byte
// casts wrap.
Colour ColourPattern(int width, int height) {
    Colour c{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            c.v.push_back(Rgb{BYTE(200 - 30 * x), BYTE(20 + 50 * y), BYTE((37 * (x + y)) & 0xFF)});
    return c;
}

Bytes BmpIndexed(const Grey& g, int bits, bool topDown) {
    // The grey distance between palette entries: 255 for 1 bit, 17 for 4 bits, 1 for 8 bits.
    const int colours = 1 << bits, scale = 255 / (colours - 1);
    // Rows are padded to 32 bits: 9 pixels take 4 bytes at 1 bit and 8 bytes at 4 bits.
    const size_t row = ((size_t(g.width) * bits + 31) / 32) * 4;
    Bytes b = BmpHeaders(g.width, g.height, bits, topDown, colours, row * g.height);
    for (int i = 0; i < colours; ++i) {
        BYTE v = BYTE(i * scale);
        // Blue, green, red and a reserved zero; being grey, the entry cannot show a wrong channel
        // order.
        b.insert(b.end(), {v, v, v, 0});
    }
    Bytes rows(row * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
        BYTE* r = rows.data() + row * FileRow(g.height, y, topDown);
        for (int x = 0; x < g.width; ++x) {
            // Rounds down, so a grey that is not a multiple of scale is changed: 36 at 4 bits
            // becomes index 2, which is grey 34.
            int index = g.at(x, y) / scale;
            int bit = x * bits;
            // The leftmost pixel takes the highest bits of a byte. At 4 bits x = 0 is shifted by 4
            // and x = 1 by 0; at 1 bit x = 8 lands in the top bit of the second byte. OR works
            // because the rows start as zeros.
            r[bit / 8] |= BYTE(index << (8 - bits - bit % 8));
        }
    }
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

Bytes BmpColour(const Colour& c, int bits, bool topDown) {
    const int bpp = bits / 8;
    // Rounded up to a multiple of 4: 6 pixels at 24 bits are 18 bytes in a row of 20.
    const size_t row = (size_t(c.width) * bpp + 3) & ~size_t(3);
    Bytes b = BmpHeaders(c.width, c.height, bits, topDown, 0, row * c.height);
    Bytes rows(row * c.height, 0xEE);   // padding that must not be read as pixels
    for (int y = 0; y < c.height; ++y) {
        BYTE* r = rows.data() + row * FileRow(c.height, y, topDown);
        for (int x = 0; x < c.width; ++x) {
            Rgb p = c.at(x, y);
            BYTE* q = r + x * bpp;
            // BMP stores blue first.
            q[0] = p.b;
            q[1] = p.g;
            q[2] = p.r;
            if (bpp == 4) q[3] = 0;
        }
    }
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

namespace {

// Writes the samples in the order given and does not check them against maxval. The comment line
// in the header makes a reader skip one, and the single newline after maxval is the separator that
// binary samples must directly follow.
Bytes Pnm(char kind, int w, int h, int maxval, bool text, const std::vector<int>& samples) {
    Bytes b;
    PutText(b, std::string("P") + kind + "\n# written by the tests\n" + std::to_string(w) + " " +
                   std::to_string(h) + "\n" + std::to_string(maxval) + "\n");
    for (size_t i = 0; i < samples.size(); ++i) {
        int v = samples[i];
        if (text) {
            // A line break after each twelfth sample keeps text lines short; the breaks do not
            // follow the picture's rows.
            PutText(b, std::to_string(v) + ((i + 1) % 12 ? " " : "\n"));
        } else if (maxval > 255) {
            // Above maxval 255 a binary sample takes two bytes, the high one first.
            b.push_back(BYTE(v >> 8));
            b.push_back(BYTE(v));
        } else {
            b.push_back(BYTE(v));
        }
    }
    return b;
}

}  // namespace

Bytes Pgm(const Grey& g, int maxval, bool text) { return Pnm(text ? '2' : '5', g.width, g.height, maxval, text, g.v); }

// Stretches 0..255 to 0..maxval, rounding down. With 65535 the factor is exactly 257, so 200
// becomes 51400 and nothing is lost.
Bytes Ppm(const Colour& c, int maxval, bool text) {
    std::vector<int> s;
    for (Rgb p : c.v)
        for (int v : {p.r, p.g, p.b}) s.push_back(v * maxval / 255);
    return Pnm(text ? '3' : '6', c.width, c.height, maxval, text, s);
}

Bytes PngSignature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }
void PngChunk(Bytes& out, const char* type, const Bytes& data) { PngChunkIn(out, type, data); }
Bytes PngHeader(int w, int h, int bits, int colourType) { return HeaderIn(w, h, bits, colourType); }
Bytes ZlibStored(const Bytes& raw) { return ZlibIn(raw); }

// One filter byte and then the row, so a 7 x 5 picture gives 5 * 8 = 40 bytes. Values are cut to
// their low 8 bits.
Bytes Scanlines(const Grey& g) {
    Bytes raw;
    for (int y = 0; y < g.height; ++y) {
        raw.push_back(0);   // no filter
        for (int x = 0; x < g.width; ++x) raw.push_back(BYTE(g.at(x, y)));
    }
    return raw;
}

// Colour type 3 with the samples used as palette indexes. They are not compared with entries, so a
// picture can name an index past the palette's end.
Bytes PngIndexed(const Grey& indexes, int entries) {
    Bytes palette;
    for (int i = 0; i < entries; ++i) {
        // Four entries give 0, 85, 170 and 255. A single entry is black, which avoids dividing by
        // 0.
        BYTE v = BYTE(entries > 1 ? 255 * i / (entries - 1) : 0);
        palette.insert(palette.end(), {v, v, v});
    }
    return Png(indexes.width, indexes.height, 8, 3, Scanlines(indexes), palette);
}

// Colour type 0; bits is 8 or 16. At 16 the high byte goes first, as PNG wants.
Bytes PngGrey(const Grey& g, int bits) {
    Bytes raw;
    for (int y = 0; y < g.height; ++y) {
        raw.push_back(0);   // no filter
        for (int x = 0; x < g.width; ++x) {
            if (bits == 16) raw.push_back(BYTE(g.at(x, y) >> 8));
            raw.push_back(BYTE(g.at(x, y)));
        }
    }
    return Png(g.width, g.height, bits, 0, raw);
}

Bytes PngColour(const Colour& c) {
    Bytes raw;
    for (int y = 0; y < c.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < c.width; ++x) raw.insert(raw.end(), {c.at(x, y).r, c.at(x, y).g, c.at(x, y).b});
    }
    return Png(c.width, c.height, 8, 2, raw);
}

// Builds header, grey palette, optional transparency and one image whose LZW data is nothing but
// literals, clear codes and an end code. Samples must be 0..255, as a larger one would be taken
// for a control or table code.
Bytes GifGrey(const Grey& g, size_t pixels, int transparent) {
    Bytes b;
    PutText(b, "GIF89a");
    Put16(b, unsigned(g.width));
    Put16(b, unsigned(g.height));
    b.insert(b.end(), {0xF7, 0, 0});   // global table of 256 entries
    for (int i = 0; i < 256; ++i) b.insert(b.end(), {BYTE(i), BYTE(i), BYTE(i)});
    // This block applies to the image that follows it, so it has to come before the image
    // descriptor.
    if (transparent >= 0)   // graphic control: that index transparent
        b.insert(b.end(), {0x21, 0xF9, 4, 1, 0, 0, BYTE(transparent), 0});
    b.push_back(0x2C);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, unsigned(g.width));
    Put16(b, unsigned(g.height));
    b.push_back(0);
    b.push_back(8);   // code size: 9-bit codes, clear 256, end 257
    // A clear code before every 200 literals keeps the code width at 9.
    Bytes codes;
    uint32_t acc = 0;
    int nbits = 0;
    // Packs codes low bit first. At most 7 bits wait in acc, so 16 are in use at the peak. A first
    // code of 256 puts out byte 0 and leaves a single 1 bit for the next byte.
    auto emit = [&](unsigned code) {
        acc |= code << nbits;
        nbits += 9;
        while (nbits >= 8) {
            codes.push_back(BYTE(acc));
            acc >>= 8;
            nbits -= 8;
        }
    };
    // Stopping at pixels still writes the end code and the closing bytes, so the file is well
    // formed but has too little picture data.
    for (size_t i = 0; i < g.v.size() && i < pixels; ++i) {
        // After a clear, a decoder adds one table entry per literal from the second on, starting
        // at 258. 200 literals thus reach entry 456, short of 512, where codes would grow to 10
        // bits.
        if (i % 200 == 0) emit(256);
        emit(unsigned(g.v[i]));
    }
    emit(257);
    if (nbits) codes.push_back(BYTE(acc));
    // Data goes in sub-blocks of at most 255 bytes, each led by its length. The zero length after
    // the loop ends them.
    for (size_t at = 0; at < codes.size(); at += 255) {
        size_t n = codes.size() - at < 255 ? codes.size() - at : 255;
        b.push_back(BYTE(n));
        b.insert(b.end(), codes.begin() + at, codes.begin() + at + n);
    }
    b.push_back(0);
    b.push_back(0x3B);
    return b;
}

Bytes Tiff(const TiffLayout& t) {
    const bool be = t.bigEndian;
    Bytes b;
    // Writes the low bytes of v in the file's byte order: 256 in two bytes is 01 00 when
    // big-endian and 00 01 otherwise.
    auto put = [&](unsigned v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(BYTE(v >> (8 * (be ? bytes - 1 - i : i))));
    };
    struct Entry {
        unsigned tag, type, count, value;
    };
    // TIFF wants tags in ascending order, and the colour map's 320 still fits at the end. The
    // strip's offset and size are 0 for now, since they depend on the number of entries.
    std::vector<Entry> entries = {{256, 4, 1, t.width}, {257, 4, 1, t.height}, {258, 3, 1, t.bits},
                                  {259, 3, 1, t.compression}, {262, 3, 1, t.photometric}, {273, 4, 1, 0},
                                  {277, 3, 1, t.samples}, {278, 4, 1, t.height}, {279, 4, 1, 0}};
    const unsigned mapEntries = t.colourMap ? 3u << t.bits : 0;
    if (t.colourMap) entries.push_back({320, 3, mapEntries, 0});
    // An entry count, 12 bytes per entry and the next directory's offset. Nine entries take 114
    // bytes, so with the 8-byte header the strip starts at 122; an 8-bit colour map moves it to
    // 134 + 1536 = 1670.
    const unsigned dirBytes = 2 + unsigned(entries.size()) * 12 + 4;
    const unsigned mapAt = 8 + dirBytes, stripAt = mapAt + mapEntries * 2;
    for (Entry& e : entries) {
        // A negative field means the true place; 0 and up is written as it stands, even if it
        // points outside the file. The strip itself does not move.
        if (e.tag == 273) e.value = t.stripOffset < 0 ? stripAt : unsigned(t.stripOffset);
        if (e.tag == 279) e.value = t.stripBytes < 0 ? unsigned(t.strip.size()) : unsigned(t.stripBytes);
        if (e.tag == 320) e.value = mapAt;
    }
    put(be ? 0x4D4D : 0x4949, 2);
    put(42, 2);
    put(8, 4);
    put(unsigned(entries.size()), 2);
    for (const Entry& e : entries) {
        put(e.tag, 2);
        put(e.type, 2);
        put(e.count, 4);
        // A single 16-bit value sits in the first two bytes of the 4-byte field, which matters
        // when big-endian: 8 is 00 08 00 00. The colour map has many values, so its field holds an
        // offset instead.
        if (e.type == 3 && e.count == 1) {
            put(e.value, 2);
            put(0, 2);
        } else {
            put(e.value, 4);
        }
    }
    put(0, 4);   // no next directory
    // Reds, then greens, then blues; the remainder restarts the same ramp for each. With 8 bits it
    // runs from 0 to 255 * 257 = 65535.
    for (unsigned i = 0; i < mapEntries; ++i) put((i % (1u << t.bits)) * 257u, 2);
    b.insert(b.end(), t.strip.begin(), t.strip.end());
    return b;
}

// A claimed side of 0 means the real one. The strip and its stated size follow the real pixels
// whatever the header claims.
Bytes TiffGrey(const Grey& g, uint32_t claimWidth, uint32_t claimHeight) {
    TiffLayout t;
    t.width = claimWidth ? claimWidth : uint32_t(g.width);
    t.height = claimHeight ? claimHeight : uint32_t(g.height);
    for (int v : g.v) t.strip.push_back(BYTE(v));
    return Tiff(t);
}

Bytes TiffGrey16(const Grey& g, bool bigEndian) {
    TiffLayout t;
    t.width = uint32_t(g.width);
    t.height = uint32_t(g.height);
    t.bits = 16;
    t.bigEndian = bigEndian;
    for (int v : g.v) {
        // The strip is copied into the file as it is, so the samples must be put in the file's
        // byte order here.
        BYTE hi = BYTE(v >> 8), lo = BYTE(v);
        t.strip.insert(t.strip.end(), bigEndian ? std::initializer_list<BYTE>{hi, lo} : std::initializer_list<BYTE>{lo, hi});
    }
    return Tiff(t);
}

Bytes WicEncode(const GUID& container, const Colour& c) {
    // Rows rounded up to 4 bytes: 6 pixels take 20 bytes, 24 pixels take 72. Encode gets the same
    // stride.
    const UINT stride = UINT(c.width * 3 + 3) & ~3u;
    Bytes rows(size_t(stride) * c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            BYTE* q = rows.data() + size_t(y) * stride + x * 3;
            // The format passed below is BGR, so blue goes first.
            q[0] = c.at(x, y).b;
            q[1] = c.at(x, y).g;
            q[2] = c.at(x, y).r;
        }
    return Encode(container, c.width, c.height, GUID_WICPixelFormat24bppBGR, rows.data(), stride);
}

// One byte per pixel with rows rounded up to 4 bytes, so 7 pixels take 8. Empty when the encoder
// will not take 8-bit grey as it is.
Bytes WicEncodeGrey(const GUID& container, const Grey& g) {
    const UINT stride = UINT(g.width + 3) & ~3u;
    Bytes rows(size_t(stride) * g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) rows[size_t(y) * stride + x] = BYTE(g.at(x, y));
    return Encode(container, g.width, g.height, GUID_WICPixelFormat8bppGray, rows.data(), stride);
}

// The caller owns the block and frees it with GlobalFree; null if the allocation fails. Empty
// input still gets one byte, because a movable block of size 0 has no memory to lock.
HGLOBAL ToBlock(const Bytes& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
    if (!block) return nullptr;
    void* p = GlobalLock(block);
    if (!bytes.empty()) memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

}  // namespace svctest
