// Mask transitions with mask files through the real service libraries: each
// format the tests write arrives in the module resampled to the frame, and
// the cache serves a file read once.
#include <gtest/gtest.h>
#include <math.h>
#include <string>
#include "mask_files.h"
#include "render_fixture.h"
#include "test_support.h"

using masktest::GreyPicture;
using rendertest::Frame;

namespace {

class MaskFiles : public rendertest::RenderTest {
protected:
    // The mask the module gets for one frame of `width` x `height` with the
    // mask file at `path` (bottom row first, rows padded to 4).
    std::vector<BYTE> ModuleMask(const std::string& path, LONG width, LONG height) {
        GETEFF r = Add("MASKREC");
        r.nMaskSource = 15;
        r.pData = const_cast<char*>(path.c_str());
        r.cbData = static_cast<DWORD>(path.size() + 1);
        int h = CzTxEffect::vxApplyBegin(&r, 15);
        Frame f(width, height);
        int answer = Apply(h, f, 15, 1);
        CzTxEffect::vxApplyEnd(h);
        r.pData = nullptr;
        r.cbData = 0;
        r.nMaskSource = -16;
        fx_->vxClipDelete(&r);
        RECORDERSTATE* s = Recorder("MASKREC", false);
        if (answer != 1 || !s) return {};
        return std::vector<BYTE>(s->mask, s->mask + s->nMaskBytes);
    }
};

// The ramp at target pixel (X, Y), Y counted from the bottom row, with pixel
// centres aligned and the edges held.
double Expected(const GreyPicture& p, LONG W, LONG H, LONG X, LONG Y) {
    auto source = [](LONG i, LONG target, LONG n) {
        double s = (i + 0.5) * n / target - 0.5;
        return s < 0 ? 0 : (s > n - 1 ? n - 1 : s);
    };
    double x = source(X, W, p.width), row = source(H - 1 - Y, H, p.height);
    return (255.0 * x / (p.width - 1) + 255.0 * row / (p.height - 1)) / 2;
}

struct Format {
    const char* name;
    std::string (*write)(const GreyPicture&);
};

TEST_F(MaskFiles, RampArrivesResampledWithin2InEveryFormat) {
    startWith({"MASKREC"});
    zfctest::ScratchFolder folder("masks");
    const GreyPicture ramp = masktest::Ramp(64, 32);
    const Format formats[] = {{"ramp8.pgm", masktest::PgmBinary8}, {"ramp16.pgm", masktest::PgmBinary16},
                              {"ramptxt.pgm", masktest::PgmText}, {"ramp.bmp", masktest::Bmp24},
                              {"ramp.png", masktest::PngGrey8}};
    struct Size { LONG w, h; } sizes[] = {{64, 32}, {100, 40}, {40, 20}, {37, 51}};
    for (const Format& fmt : formats) {
        std::string path = folder / fmt.name;
        std::string bytes = fmt.write(ramp);
        ASSERT_TRUE(zfctest::WriteBytes(path, bytes.data(), bytes.size()));
        for (const Size& s : sizes) {
            std::vector<BYTE> mask = ModuleMask(path, s.w, s.h);
            const LONG stride = (s.w + 3) & ~3;
            ASSERT_EQ(static_cast<size_t>(stride * s.h), mask.size()) << fmt.name << " " << s.w;
            int worst = 0;
            for (LONG y = 0; y < s.h; ++y)
                for (LONG x = 0; x < s.w; ++x) {
                    int d = static_cast<int>(fabs(mask[y * stride + x] - Expected(ramp, s.w, s.h, x, y)) + 0.5);
                    if (d > worst) worst = d;
                }
            EXPECT_LE(worst, 2) << fmt.name << " at " << s.w << " x " << s.h;
            if (s.w == 64 && s.h == 32) {
                // The identity size is exact: row 0 is the file's last row.
                for (LONG y = 0; y < 32; ++y)
                    for (LONG x = 0; x < 64; ++x)
                        ASSERT_EQ(ramp.at(x, 31 - y), mask[y * stride + x]) << fmt.name << " " << x << "," << y;
            }
        }
    }
}

// 16-bit grey TIFF masks of either byte order give the mask the 16-bit PGM
// of the same picture gives, byte for byte.
TEST_F(MaskFiles, SixteenBitTiffOfEitherByteOrderMatchesThePgm) {
    startWith({"MASKREC"});
    zfctest::ScratchFolder folder("masks");
    const GreyPicture ramp = masktest::Ramp(48, 20);
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {{"ramp16.pgm", masktest::PgmBinary16(ramp)},
                 {"little.tif", masktest::TiffGrey16(ramp, false)},
                 {"big.tif", masktest::TiffGrey16(ramp, true)}};
    for (const auto& f : files) ASSERT_TRUE(zfctest::WriteBytes(folder / f.name, f.bytes.data(), f.bytes.size()));
    for (LONG w : {48L, 77L, 30L}) {
        const std::vector<BYTE> pgm = ModuleMask(folder / "ramp16.pgm", w, 25);
        ASSERT_FALSE(pgm.empty());
        EXPECT_TRUE(pgm == ModuleMask(folder / "little.tif", w, 25)) << "little-endian at width " << w;
        EXPECT_TRUE(pgm == ModuleMask(folder / "big.tif", w, 25)) << "big-endian at width " << w;
    }
}

// Read once: with the file gone, the same path still gives its mask; a
// missing file keeps the cache for the path before.
TEST_F(MaskFiles, CacheServesTheFileReadOnce) {
    startWith({"MASKREC"});
    zfctest::ScratchFolder folder("masks");
    const GreyPicture ramp = masktest::Ramp(16, 8);
    std::string a = folder / "a.pgm";
    std::string bytes = masktest::PgmBinary16(ramp);
    ASSERT_TRUE(zfctest::WriteBytes(a, bytes.data(), bytes.size()));
    GETEFF r = {};
    r.dwFlags = 0x04;
    r.nMaskSource = 15;
    r.pData = const_cast<char*>(a.c_str());
    void* first = nullptr;
    ASSERT_EQ(1, CzTxEffect::vxGetMask(&r, &first));
    ASSERT_TRUE(DeleteFileA(a.c_str()));
    void* second = nullptr;
    EXPECT_EQ(1, CzTxEffect::vxGetMask(&r, &second));
    EXPECT_EQ(first, second);
    EXPECT_EQ(16, static_cast<BITMAPINFOHEADER*>(first)->biWidth);
    EXPECT_EQ(8, static_cast<BITMAPINFOHEADER*>(first)->biHeight);

    std::string missing = folder / "missing.pgm";
    GETEFF m = r;
    m.pData = const_cast<char*>(missing.c_str());
    void* out = nullptr;
    EXPECT_EQ(0, CzTxEffect::vxGetMask(&m, &out));
    EXPECT_EQ(1, CzTxEffect::vxGetMask(&r, &second));
    EXPECT_EQ(first, second);

    // A file that is no image: refused, and the cache keeps a.
    std::string junk = folder / "junk.pgm";
    ASSERT_TRUE(zfctest::WriteBytes(junk, "P5\n46341 46341\n255\n", 19));
    m.pData = const_cast<char*>(junk.c_str());
    EXPECT_EQ(0, CzTxEffect::vxGetMask(&m, &out));
    EXPECT_EQ(1, CzTxEffect::vxGetMask(&r, &second));
    EXPECT_EQ(first, second);
}

}  // namespace
