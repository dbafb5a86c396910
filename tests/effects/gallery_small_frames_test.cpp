// Frames of one or two pixels across: every slide, shape, stylised and mask
// module still gives the sources exactly at the ends, renders in between,
// and writes nothing past the frame (the frame sits inside a larger buffer
// whose bytes around it must stay as they were).
#include <string.h>
#include "gallery_checks.h"

using namespace fxtest;

namespace {

struct Case {
    const char* file;
    std::vector<DWORD> variants;   // dwParam0 values
    DWORD dwParam2;
};

const Case kCases[] = {
    {"PUSH.TXE", {0, 1, 2, 3}, 0},       {"COVER.TXE", {0, 1, 2, 3}, 0}, {"REVEAL.TXE", {0, 1, 2, 3}, 0},
    {"SPLIT.TXE", {0, 1, 2, 3, 4, 5}, 0},      {"SQUEEZE.TXE", {0, 1}, 0},     {"IRIS.TXE", {0, 1, 2, 3, 4, 7}, 3},
    {"CROP.TXE", {0, 1}, 2},             {"PIXELIZE.TXE", {0}, 5},       {"ZOOM.TXE", {0}, 900},
    {"MASKLUMA.TXE", {0, 1}, 10},
};

// An image whose pixel rows lie inside a buffer with 64 guard bytes on
// each side.
struct Framed {
    Image picture;
    std::vector<BYTE> buffer;
    explicit Framed(const Image& im) : picture(im), buffer(im.bits.size() + 128, 0x5A) {
        memcpy(buffer.data() + 64, im.bits.data(), im.bits.size());
    }
    BYTE* bits() { return buffer.data() + 64; }
    bool guardsIntact() const {
        for (size_t i = 0; i < 64; ++i)
            if (buffer[i] != 0x5A || buffer[buffer.size() - 1 - i] != 0x5A) return false;
        return true;
    }
    Image pixels() const {
        Image im = picture;
        memcpy(im.bits.data(), buffer.data() + 64, im.bits.size());
        return im;
    }
};

TEST(GallerySmallFrames, EndsExactAndNothingWrittenPastTheFrame) {
    const LONG sizes[][2] = {{1, 1}, {1, 7}, {7, 1}, {2, 2}, {3, 2}};
    for (const Case& c : kCases) {
        Module m(c.file);
        ASSERT_TRUE(m.loaded()) << c.file;
        for (const auto& size : sizes) {
            const LONG w = size[0], h = size[1];
            Image a = PatternA(w, h), b = PatternB(w, h);
            std::vector<BYTE> mask(((size_t)w + 3) / 4 * 4 * h, 0);
            for (size_t i = 0; i < mask.size(); ++i) mask[i] = (BYTE)(i * 97);
            for (DWORD v : c.variants)
                for (float progress : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f}) {
                    Framed target(Image(w, h)), fa(a), fb(b);
                    Params p;
                    p.dwParam0 = v;
                    p.dwParam2 = c.dwParam2;
                    VXAPPLYPARAM block = MakeBlock(target.picture, a, b, progress, p, {0, 0, w, h}, mask.data());
                    block.pTargetBits = target.bits();
                    block.pSrc1Bits = fa.bits();
                    block.pSrc2Bits = fb.bits();
                    ASSERT_EQ(1, m.render(TXE_CMD_RENDER, &block)) << c.file;
                    EXPECT_TRUE(target.guardsIntact() && fa.guardsIntact() && fb.guardsIntact())
                        << c.file << " " << w << "x" << h << " dwParam0 " << v << " progress " << progress;
                    if (progress == 0.0f || progress == 1.0f) {
                        EXPECT_TRUE(SamePixels(progress == 0.0f ? a : b, target.pixels()))
                            << c.file << " " << w << "x" << h << " dwParam0 " << v << " progress " << progress;
                    }
                }
        }
    }
}

}  // namespace
