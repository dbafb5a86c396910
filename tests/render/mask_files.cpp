/*
 * Builds complete image files as byte strings from one 8-bit grey picture, so the same picture can
 * be stored in several formats and the results compared. The writers share no state: they put a
 * header, the rows and any checksums together from small byte-order helpers, or hand the picture
 * to svctest for TIFF. The output is valid only if pixels holds width x height bytes.
 */
#include "mask_files.h"
#include <stdio.h>
#include "image_files.h"

namespace masktest {

namespace {

void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void put32(std::string& s, unsigned long v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
void put32be(std::string& s, unsigned long v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

// Bit by bit: 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the
// polynomial is applied without a branch.
unsigned long crc32(const std::string& data) {
    unsigned long c = 0xFFFFFFFFul;
    for (unsigned char b : data) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320ul & (0ul - (c & 1)));
    }
    return c ^ 0xFFFFFFFFul;
}

// The length counts the body alone, while the CRC covers type and body.
void chunk(std::string& png, const char* type, const std::string& body) {
    put32be(png, body.size());
    std::string typed = std::string(type, 4) + body;
    png += typed;
    put32be(png, crc32(typed));
}

std::string header(const char* magic, const GreyPicture& p, unsigned maxval) {
    char text[64];
    snprintf(text, sizeof text, "%s\n# made by the mask tests\n%ld %ld\n%u\n", magic,
             static_cast<long>(p.width), static_cast<long>(p.height), maxval);
    return text;
}

}  // namespace

// Both sides must be at least 2, since width - 1 and height - 1 are divisors. The cast truncates,
// so 0.5 is added to round: the top right pixel is 127.5 + 0.5 = 128.
GreyPicture Ramp(LONG width, LONG height) {
    GreyPicture p{width, height, {}};
    for (LONG r = 0; r < height; ++r)
        for (LONG x = 0; x < width; ++x)
            p.pixels.push_back(static_cast<BYTE>(
                (255.0 * x / (width - 1) + 255.0 * r / (height - 1)) / 2 + 0.5));
    return p;
}

std::string PgmBinary8(const GreyPicture& p) {
    return header("P5", p, 255) + std::string(p.pixels.begin(), p.pixels.end());
}

std::string PgmBinary16(const GreyPicture& p) {
    std::string s = header("P5", p, 65535);
    for (BYTE v : p.pixels) {   // big-endian samples
        s += static_cast<char>(v);
        s += static_cast<char>(v);
    }
    return s;
}

std::string PgmText(const GreyPicture& p) {
    std::string s = header("P2", p, 255);
    // Sixteen samples of up to three digits and a separator make at most 64 characters, under
    // plain PGM's limit of 70 a line.
    for (size_t i = 0; i < p.pixels.size(); ++i)
        s += std::to_string(p.pixels[i]) + ((i + 1) % 16 ? " " : "\n");
    return s + "\n";
}

std::string Bmp24(const GreyPicture& p) {
    // Rows are padded to a multiple of four bytes: width 37 needs 111 and gets 112.
    const unsigned long stride = (p.width * 3 + 3) & ~3ul, bytes = stride * p.height;
    std::string s = "BM";
    put32(s, 54 + bytes);   // file size
    put32(s, 0);
    put32(s, 54);           // offset of the rows
    put32(s, 40);
    put32(s, p.width);
    put32(s, p.height);     // bottom-up
    put16(s, 1);
    put16(s, 24);
    put32(s, 0);
    put32(s, bytes);
    put32(s, 2835);
    put32(s, 2835);
    put32(s, 0);
    put32(s, 0);
    for (LONG y = p.height - 1; y >= 0; --y) {
        std::string row;
        for (LONG x = 0; x < p.width; ++x) row.append(3, static_cast<char>(p.at(x, y)));
        row.resize(stride, 0);
        s += row;
    }
    return s;
}

std::string PngGrey8(const GreyPicture& p) {
    std::string raw;
    for (LONG r = 0; r < p.height; ++r) {
        raw += '\0';   // filter: none
        raw.append(reinterpret_cast<const char*>(&p.pixels[static_cast<size_t>(r) * p.width]), p.width);
    }
    std::string z = "\x78\x01";
    // A stored block has a 16-bit length, so longer data is split; only the last block gets the
    // final flag 1.
    for (size_t at = 0; at < raw.size(); at += 65535) {
        size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        z += static_cast<char>(at + n == raw.size() ? 1 : 0);
        put16(z, static_cast<unsigned>(n));
        put16(z, static_cast<unsigned>(~n & 0xFFFF));
        z += raw.substr(at, n);
    }
    // Adler-32 runs over the unpacked rows with their filter bytes, not over z.
    unsigned long a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32be(z, (b << 16) | a);
    std::string ihdr;
    put32be(ihdr, p.width);
    put32be(ihdr, p.height);
    // The explicit length keeps the zero bytes, which would otherwise end the string.
    ihdr += std::string("\x08\x00\x00\x00\x00", 5);   // 8 bits, grey, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

std::string TiffGrey16(const GreyPicture& p, bool bigEndian) {
    svctest::Grey g{int(p.width), int(p.height), {}};
    for (BYTE v : p.pixels) g.v.push_back(v * 257);
    const svctest::Bytes b = svctest::TiffGrey16(g, bigEndian);
    return std::string(b.begin(), b.end());
}

}  // namespace masktest
