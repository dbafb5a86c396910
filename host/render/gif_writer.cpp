#include "gif_writer.h"
#include "common/wide_files.h"
#include "common/whole_file.h"
#include <stdint.h>
#include <string.h>
#include <initializer_list>
#include <memory>

namespace txhost {

namespace {

constexpr int kPaletteSize = kGifRedLevels * kGifGreenLevels * kGifBlueLevels;   // 252 of 256
static_assert(kPaletteSize <= 256, "one byte an index");

// The 8 x 8 Bayer matrix: thresholds spread so that every 8 x 8 block meets
// each of them once.
constexpr BYTE kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};

// For each threshold and byte value, the channel's level already weighted
// by its place in the index: floor(v * (levels - 1) / 255 + t), t =
// (threshold + 0.5) / 64, which keeps the mean of the levels at the value.
struct DitherTables {
    BYTE red[64][256], green[64][256], blue[64][256];
    DitherTables() {
        fill(red, kGifRedLevels, kGifGreenLevels * kGifBlueLevels);
        fill(green, kGifGreenLevels, kGifBlueLevels);
        fill(blue, kGifBlueLevels, 1);
    }
    static void fill(BYTE (&t)[64][256], int levels, int weight) {
        for (int m = 0; m < 64; ++m)
            for (int v = 0; v < 256; ++v) {
                // In integers: (v (levels - 1) 128 + (2 m + 1) 255) / (255 128).
                const int level = (v * (levels - 1) * 128 + (2 * m + 1) * 255) / (255 * 128);
                t[m][v] = (BYTE)((level < levels ? level : levels - 1) * weight);
            }
    }
};

const DitherTables& tables() {
    static const DitherTables t;
    return t;
}

int levelValue(int level, int levels) { return (level * 255 * 2 + (levels - 1)) / (2 * (levels - 1)); }

void putBytes(std::vector<BYTE>& out, std::initializer_list<BYTE> bytes) {
    for (BYTE b : bytes) out.push_back(b);
}

void putWord(std::vector<BYTE>& out, unsigned v) {
    out.push_back((BYTE)(v & 0xFF));
    out.push_back((BYTE)(v >> 8));
}

// The variable-length LZW of the image data (minimum code size 8), with the
// code size raised and the table cleared as GIF decoders expect; the codes
// go out in sub-blocks of at most 255 bytes.
class LzwCoder {
public:
    explicit LzwCoder(std::vector<BYTE>& out) : out_(out) {}

    void code(const BYTE* pixels, size_t n) {
        out_.push_back(8);
        blockStart_ = out_.size();
        out_.push_back(0);
        reset();
        put(kClear);
        if (n == 0) {
            put(kEnd);
            finish();
            return;
        }
        int current = pixels[0];
        for (size_t i = 1; i < n; ++i) {
            const int c = pixels[i];
            const uint32_t key = ((uint32_t)current << 8) | (uint32_t)c;
            uint32_t slot = hash(key);
            while (keys_[slot] != kEmpty && keys_[slot] != key) slot = (slot + 1) & (kSlots - 1);
            if (keys_[slot] == key) {
                current = codes_[slot];
                continue;
            }
            put(current);
            current = c;
            if (next_ >= kMaxCode) {
                put(kClear);
                reset();
            } else {
                keys_[slot] = key;
                codes_[slot] = (uint16_t)next_++;
            }
        }
        put(current);
        put(kEnd);
        finish();
    }

private:
    static constexpr int kClear = 256, kEnd = 257, kMaxCode = 4095;
    static constexpr uint32_t kSlots = 8192, kEmpty = 0xFFFFFFFFu;

    static uint32_t hash(uint32_t key) { return (key * 2654435761u) >> 19; }

    void reset() {
        memset(keys_, 0xFF, sizeof keys_);
        next_ = kEnd + 1;
        bits_ = 9;
    }

    // Writes the code at the current size; the size grows once the next
    // code to be made no longer fits.
    void put(int code) {
        acc_ |= (uint32_t)code << accBits_;
        accBits_ += bits_;
        while (accBits_ >= 8) {
            byte((BYTE)acc_);
            acc_ >>= 8;
            accBits_ -= 8;
        }
        if (next_ >= (1 << bits_) && bits_ < 12) ++bits_;
    }

    void byte(BYTE b) {
        if (out_[blockStart_] == 255) {
            blockStart_ = out_.size();
            out_.push_back(0);
        }
        out_.push_back(b);
        ++out_[blockStart_];
    }

    void finish() {
        if (accBits_ > 0) byte((BYTE)acc_);
        acc_ = 0;
        accBits_ = 0;
        out_.push_back(0);   // the terminator (the last block holds at least the end code)
    }

    std::vector<BYTE>& out_;
    size_t blockStart_ = 0;
    uint32_t acc_ = 0;
    int accBits_ = 0, bits_ = 9, next_ = kEnd + 1;
    uint32_t keys_[kSlots];
    uint16_t codes_[kSlots];
};

}  // namespace

unsigned GifPaletteColour(int i) {
    if (i < 0 || i >= kPaletteSize) return 0;
    const int r = i / (kGifGreenLevels * kGifBlueLevels), g = i / kGifBlueLevels % kGifGreenLevels,
              b = i % kGifBlueLevels;
    return (unsigned)levelValue(r, kGifRedLevels) << 16 | (unsigned)levelValue(g, kGifGreenLevels) << 8 |
           (unsigned)levelValue(b, kGifBlueLevels);
}

void GifDither(const Picture& p, std::vector<BYTE>& indices) {
    const DitherTables& t = tables();
    const LONG w = p.header.biWidth, h = p.header.biHeight;
    indices.resize((size_t)w * h);
    for (LONG y = 0; y < h; ++y) {
        const BYTE* row = &p.bits[(size_t)(h - 1 - y) * p.stride()];
        BYTE* out = &indices[(size_t)y * w];
        const BYTE* bayer = kBayer[y & 7];
        for (LONG x = 0; x < w; ++x) {
            const int m = bayer[x & 7];
            const BYTE* px = row + (size_t)x * 3;
            out[x] = (BYTE)(t.red[m][px[2]] + t.green[m][px[1]] + t.blue[m][px[0]]);
        }
    }
}

GifWriter::~GifWriter() {
    if (!file_) return;
    fclose(file_);
    DiscardPart(path_);   // never finished: the target keeps what it had
}

bool GifWriter::open(const std::string& path, std::string& error) {
    file_ = OpenStdio(PartName(path), "wb");
    if (!file_) {
        error = "the file " + path + " cannot be created";
        return false;
    }
    path_ = path;
    width_ = height_ = 0;
    return true;
}

bool GifWriter::add(const Picture& frame, unsigned delay, std::string& error) {
    const LONG w = frame.header.biWidth, h = frame.header.biHeight;
    if (!file_ || w <= 0 || h <= 0 || w > 65535 || h > 65535 || (width_ && (w != width_ || h != height_))) {
        error = "a frame of " + path_ + " does not fit the GIF";
        return false;
    }
    bytes_.clear();
    if (!width_) {   // the file's header, palette and loop before the first frame
        width_ = w;
        height_ = h;
        putBytes(bytes_, {'G', 'I', 'F', '8', '9', 'a'});
        putWord(bytes_, (unsigned)w);
        putWord(bytes_, (unsigned)h);
        putBytes(bytes_, {0xF7, 0, 0});   // a global table of 256 colours
        for (int i = 0; i < 256; ++i) {
            const unsigned c = GifPaletteColour(i);
            putBytes(bytes_, {(BYTE)(c >> 16), (BYTE)(c >> 8), (BYTE)c});
        }
        putBytes(bytes_, {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0,
                          0});   // loop forever
    }
    putBytes(bytes_, {0x21, 0xF9, 4, 0x04});   // graphic control: keep, no transparency
    putWord(bytes_, delay > 65535 ? 65535 : delay);
    putBytes(bytes_, {0, 0, 0x2C, 0, 0, 0, 0});
    putWord(bytes_, (unsigned)w);
    putWord(bytes_, (unsigned)h);
    bytes_.push_back(0);   // no local table, not interlaced
    GifDither(frame, indices_);
    auto coder = std::make_unique<LzwCoder>(bytes_);
    coder->code(indices_.data(), indices_.size());
    if (fwrite(bytes_.data(), 1, bytes_.size(), file_) != bytes_.size()) {
        error = "writing a frame of " + path_ + " failed";
        return false;
    }
    return true;
}

bool GifWriter::close(std::string& error) {
    if (!file_) return true;
    bool ok = fputc(0x3B, file_) != EOF;   // the trailer
    ok = fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok) {
        DiscardPart(path_);
        error = "finishing " + path_ + " failed";
        return false;
    }
    return CommitPart(path_, error);
}

}  // namespace txhost
