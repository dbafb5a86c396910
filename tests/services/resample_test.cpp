// svcBase.dll's resampler on 8-bit DIB rows: exact at the same size, hand-
// worked values when enlarging and shrinking, ramps within 1, rows kept
// bottom-up, padding and the bytes after the target left alone, bad jobs
// refused without a write.
#include <gtest/gtest.h>
#include <string.h>
#include <vector>
#include "svcBase.h"
#include "test_support.h"

namespace {

constexpr BYTE kGuard = 0xA5;
constexpr size_t kGuardBytes = 64;

DWORD Stride(DWORD w) { return (w + 3) & ~3u; }

// A source DIB header and its rows (bottom-up unless height < 0).
struct Source {
    BITMAPINFOHEADER header{};
    std::vector<BYTE> rows;
    Source(LONG w, LONG h, BYTE padding = 0xFF) {
        header.biSize = sizeof header;
        header.biWidth = w;
        header.biHeight = h;
        header.biPlanes = 1;
        header.biBitCount = 8;
        header.biClrUsed = 256;
        rows.assign(size_t(Stride(DWORD(w))) * DWORD(h < 0 ? -h : h), padding);
    }
    BYTE& at(DWORD x, DWORD memoryRow) { return rows[size_t(memoryRow) * Stride(DWORD(header.biWidth)) + x]; }
};

// Target rows with guard bytes after them; padding bytes start as guards too.
struct Target {
    DWORD w, h;
    std::vector<BYTE> bytes;
    Target(DWORD width, DWORD height) : w(width), h(height), bytes(size_t(Stride(width)) * height + kGuardBytes, kGuard) {}
    BYTE at(DWORD x, DWORD memoryRow) const { return bytes[size_t(memoryRow) * Stride(w) + x]; }
    bool GuardsIntact() const {
        for (DWORD r = 0; r < h; ++r)
            for (DWORD x = w; x < Stride(w); ++x)
                if (at(x, r) != kGuard) return false;
        for (size_t i = size_t(Stride(w)) * h; i < bytes.size(); ++i)
            if (bytes[i] != kGuard) return false;
        return true;
    }
};

// ResampleInit, Run and End as the manager calls them.
bool Resample(Source& s, Target& t) {
    RESAMPLEJOB job = {&s.header, t.w, t.h, 4};
    if (!ResampleInit(&job)) return false;
    int ran = ResampleRun(4, s.rows.data(), &s.header, t.bytes.data(), t.w, t.h, 4, &job);
    int ended = ResampleEnd(&job);
    return ran && ended;
}

TEST(Resample, SameSizeIsAnExactCopy) {
    for (DWORD w : {1u, 3u, 16u, 17u, 37u}) {
        Source s(LONG(w), 23);
        for (DWORD r = 0; r < 23; ++r)
            for (DWORD x = 0; x < w; ++x) s.at(x, r) = BYTE((x * 131 + r * 71 + 7) & 0xFF);
        Target t(w, 23);
        ASSERT_TRUE(Resample(s, t)) << w;
        for (DWORD r = 0; r < 23; ++r)
            for (DWORD x = 0; x < w; ++x) ASSERT_EQ(s.at(x, r), t.at(x, r)) << w << ": " << x << "," << r;
        EXPECT_TRUE(t.GuardsIntact()) << w;
    }
}

// Values worked by hand.  Enlarging 2 -> 4: target centres fall at source
// -0.25 (clamped to 0), 0.25, 0.75, 1.25 (clamped to 1).  Shrinking 4 -> 2
// averages pairs; 3 -> 2 weighs the middle sample half to each side:
// (30 + 0.5 x 90) / 1.5 = 50 and (0.5 x 90 + 150) / 1.5 = 130.
TEST(Resample, OneRowWorkedByHand) {
    struct Case {
        std::vector<BYTE> in;
        std::vector<BYTE> out;
    };
    const Case cases[] = {
        {{0, 200}, {0, 50, 150, 200}},
        {{0, 100, 200, 40}, {50, 120}},
        {{30, 90, 150}, {50, 130}},
        {{77}, {77, 77, 77}},
        {{10, 20, 30, 40, 50, 60}, {35}},
        {{0, 255, 0, 255, 0, 255, 0, 255}, {128, 128, 128, 128}},
    };
    for (const Case& c : cases) {
        Source s(LONG(c.in.size()), 1);
        memcpy(s.rows.data(), c.in.data(), c.in.size());
        Target t(DWORD(c.out.size()), 1);
        ASSERT_TRUE(Resample(s, t));
        for (size_t x = 0; x < c.out.size(); ++x) EXPECT_EQ(c.out[x], t.at(DWORD(x), 0)) << c.in.size() << " -> " << x;
        EXPECT_TRUE(t.GuardsIntact());
    }
}

// The same along the rows: a column of 2 samples enlarged to 4 rows.
TEST(Resample, OneColumnWorkedByHand) {
    Source s(3, 2);
    for (DWORD x = 0; x < 3; ++x) {
        s.at(x, 0) = 0;
        s.at(x, 1) = 200;
    }
    Target t(3, 4);
    ASSERT_TRUE(Resample(s, t));
    const BYTE expect[4] = {0, 50, 150, 200};
    for (DWORD r = 0; r < 4; ++r)
        for (DWORD x = 0; x < 3; ++x) EXPECT_EQ(expect[r], t.at(x, r)) << x << "," << r;
    EXPECT_TRUE(t.GuardsIntact());
}

// Every kernel level of the resampler, chosen for each job.
const char* const kLevels[] = {"scalar", "sse2", "avx2"};

// Nine or more identical rows shrunk to one row take more taps down than the
// ring holds, so each source row is scaled across by the two-tap row pass
// (enlarging 21 -> 45: eight targets a step and a tail of five) and added
// into the sums.  Identical rows average to themselves, so the row is the
// row enlarged: source 12 x s, target centre (7i - 4) / 15 in source samples,
// value 12 (7i - 4) / 15 = (28i - 16) / 5, never a half (nearest: (28i - 14)
// / 5 in integers); the first and last centres fall outside and hold the end
// samples.
TEST(Resample, ManyRowsShrunkToOneAndEnlargedAcross) {
    BYTE expect[45];
    for (int i = 0; i < 45; ++i) expect[i] = BYTE(i == 0 ? 0 : i == 44 ? 240 : (28 * i - 14) / 5);
    const BYTE spot[][2] = {{1, 2}, {2, 8}, {3, 14}, {8, 42}, {40, 221}, {43, 238}};   // worked one by one
    for (const auto& p : spot) ASSERT_EQ(p[1], expect[p[0]]) << int(p[0]);
    for (const char* level : kLevels) {
        zfctest::ScopedEnv env("ZFCTX_TXE_KERNELS", level);
        for (LONG h : {9, 16, 100, -9}) {
            Source s(21, h);
            for (DWORD r = 0; r < DWORD(h < 0 ? -h : h); ++r)
                for (DWORD x = 0; x < 21; ++x) s.at(x, r) = BYTE(12 * x);
            Target t(45, 1);
            ASSERT_TRUE(Resample(s, t)) << level << " " << h;
            for (DWORD x = 0; x < 45; ++x) EXPECT_EQ(expect[x], t.at(x, 0)) << level << " " << h << ": " << x;
            EXPECT_TRUE(t.GuardsIntact()) << level << " " << h;
        }
    }
}

// Samples 0 and 5 enlarged to 5, across and down: centres at -0.3 (held at
// 0), 0.1, 0.5, 0.9 and 1.3 (held at 1).  Each target is a blend from its
// nearer sample with f = 4 x the farther weight, the weights Q14 rounded to
// nearest (1638.4, 8192.5 and 1638.4 from the far side): 0 + 640 x 6552 /
// 65536 = 63 -> 0; 0 + 640 x 32767 / 65536 = 319 -> 2; 640 - 640 x 6552 /
// 65536 = 576, exactly 4.5 -> 5.  Without the rounding of the weights the
// last one is 575 -> 4.
TEST(Resample, TwoSamplesEnlargedToFiveRoundTheWeights) {
    const BYTE expect[5] = {0, 0, 2, 5, 5};
    for (const char* level : kLevels) {
        zfctest::ScopedEnv env("ZFCTX_TXE_KERNELS", level);
        Source row(2, 1);
        row.at(0, 0) = 0;
        row.at(1, 0) = 5;
        Target across(5, 1);
        ASSERT_TRUE(Resample(row, across)) << level;
        Source column(1, 2);
        column.at(0, 0) = 0;
        column.at(0, 1) = 5;
        Target down(1, 5);
        ASSERT_TRUE(Resample(column, down)) << level;
        for (DWORD i = 0; i < 5; ++i) {
            EXPECT_EQ(expect[i], across.at(i, 0)) << level << " across " << i;
            EXPECT_EQ(expect[i], down.at(0, i)) << level << " down " << i;
        }
        EXPECT_TRUE(across.GuardsIntact() && down.GuardsIntact()) << level;
    }
}

// The levels agree byte for byte on noise, in every mode of the plan: one
// tap or two each way, the band of eight rows, the sums beyond eight taps
// down, widths on and off the vector steps, rows either way up.
TEST(Resample, EveryLevelGivesTheSameBytes) {
    struct Case {
        LONG w, h;
        DWORD W, H;
    };
    const Case cases[] = {{21, 9, 45, 1},   {21, 100, 45, 7},  {37, 5, 37, 23},  {50, 40, 50, 3},
                          {13, 11, 67, 29}, {90, 70, 33, 31},  {33, 31, 90, 70}, {200, 17, 61, 2},
                          {7, -19, 40, 2},  {64, -48, 129, 97}, {100, 3, 17, 50}, {1, 9, 33, 1}};
    for (const Case& c : cases) {
        Source s(c.w, c.h);
        DWORD seed = 12345;
        for (BYTE& b : s.rows) b = BYTE((seed = seed * 1103515245u + 12345u) >> 23);
        std::vector<std::vector<BYTE>> out;
        for (const char* level : kLevels) {
            zfctest::ScopedEnv env("ZFCTX_TXE_KERNELS", level);
            Target t(c.W, c.H);
            ASSERT_TRUE(Resample(s, t)) << level;
            EXPECT_TRUE(t.GuardsIntact()) << level;
            out.push_back(t.bytes);
        }
        for (size_t k = 1; k < out.size(); ++k)
            EXPECT_TRUE(out[k] == out[0]) << kLevels[k] << " against scalar: " << c.w << "x" << c.h << " -> "
                                          << c.W << "x" << c.H;
    }
}

// A ramp of 1 per pixel across and 1 per row upward stays a ramp: enlarged
// 720 x 576 -> 1920 x 1080, or shrunk back, each pixel within 1 of the
// ramp at its centre (clamped where bilinear holds the edge value).
TEST(Resample, RampsStayRampsWithinOne) {
    struct Case {
        DWORD w, h, W, H;
    };
    const Case cases[] = {{200, 150, 1920, 1080}, {1920, 1080, 200, 150}, {240, 100, 97, 230},
                         {64, 48, 64, 100},     {200, 400, 1000, 150},   {720, 576, 720, 576}};
    for (const Case& c : cases) {
        Source s(LONG(c.w), LONG(c.h));
        // 0..199 across plus 0..55 up in the 200 x 150 source: below 256.
        auto ramp = [&](double x, double y) { return x * 200.0 / c.w + y * 55.0 / c.h; };
        for (DWORD r = 0; r < c.h; ++r)
            for (DWORD x = 0; x < c.w; ++x) s.at(x, r) = BYTE(ramp(x + 0.5, r + 0.5));
        Target t(c.W, c.H);
        ASSERT_TRUE(Resample(s, t));
        int worst = 0;
        for (DWORD r = 0; r < c.H; ++r)
            for (DWORD x = 0; x < c.W; ++x) {
                // Centres of source pixels hold ramp(centre) truncated; a
                // target centre maps into the source, clamped to the first
                // and last source centres.
                double sx = (x + 0.5) * c.w / c.W, sy = (r + 0.5) * c.h / c.H;
                sx = sx < 0.5 ? 0.5 : sx > c.w - 0.5 ? c.w - 0.5 : sx;
                sy = sy < 0.5 ? 0.5 : sy > c.h - 0.5 ? c.h - 0.5 : sy;
                int d = int(t.at(x, r)) - int(ramp(sx, sy) - 0.5 + 0.5);
                if (d < 0) d = -d;
                if (d > worst) worst = d;
            }
        EXPECT_LE(worst, 1) << c.w << "x" << c.h << " -> " << c.W << "x" << c.H;
        EXPECT_TRUE(t.GuardsIntact());
    }
}

// A source whose bottom row (memory row 0 of a bottom-up DIB) is black and
// the rest white: the target's bottom rows are black, its top rows white.
// A top-down source (negative height) with its top row black gives the
// target's top row black.
TEST(Resample, RowOrderIsKept) {
    for (LONG sign : {1, -1}) {
        Source s(8, 8 * sign);
        for (DWORD r = 0; r < 8; ++r)
            for (DWORD x = 0; x < 8; ++x) s.at(x, r) = r == 0 ? 0 : 255;
        Target t(20, 20);
        ASSERT_TRUE(Resample(s, t));
        const DWORD black = sign > 0 ? 0 : 19, white = sign > 0 ? 19 : 0;
        for (DWORD x = 0; x < 20; ++x) {
            EXPECT_EQ(0, t.at(x, black)) << sign << " " << x;
            EXPECT_EQ(255, t.at(x, white)) << sign << " " << x;
        }
    }
}

// Padding bytes of the source (0xFF here) are never read as pixels.
TEST(Resample, SourcePaddingIsNotRead) {
    for (DWORD W : {2u, 5u, 10u, 33u}) {
        Source s(5, 3, 0xFF);
        for (DWORD r = 0; r < 3; ++r)
            for (DWORD x = 0; x < 5; ++x) s.at(x, r) = 40;
        Target t(W, 7);
        ASSERT_TRUE(Resample(s, t)) << W;
        for (DWORD r = 0; r < 7; ++r)
            for (DWORD x = 0; x < W; ++x) ASSERT_EQ(40, t.at(x, r)) << W << ": " << x << "," << r;
        EXPECT_TRUE(t.GuardsIntact()) << W;
    }
}

// Every width from 1 to 40 enlarged and shrunk: the bytes after each row's
// pixels and after the last row stay as they were.
TEST(Resample, NothingIsWrittenOutsideTheTargetRows) {
    for (DWORD w = 1; w <= 40; ++w) {
        Source s(LONG(w), 9);
        for (BYTE& b : s.rows) b = 99;
        for (DWORD W : {DWORD(1), w, 2 * w + 1, DWORD(41)}) {
            Target t(W, 5);
            ASSERT_TRUE(Resample(s, t)) << w << " -> " << W;
            ASSERT_TRUE(t.GuardsIntact()) << w << " -> " << W;
        }
    }
}

TEST(Resample, BadJobsAreRefusedWithoutAWrite) {
    Source s(16, 16);
    struct Case {
        const char* label;
        LONG srcW, srcH;
        WORD bits;
        DWORD W, H, entry;
    };
    const Case cases[] = {
        {"target width 0", 16, 16, 8, 0, 10, 4},
        {"target height 0", 16, 16, 8, 10, 0, 4},
        {"target height -20", 16, 16, 8, 30, DWORD(-20), 4},
        {"target 46341 x 46341", 16, 16, 8, 46341, 46341, 4},
        {"target 100000 x 1", 16, 16, 8, 100000, 1, 4},
        {"target 70000 wide", 16, 16, 8, 70000, 2, 4},
        {"source 24 bits", 16, 16, 24, 10, 10, 4},
        {"source width 0", 0, 16, 8, 10, 10, 4},
        {"source width -5", -5, 16, 8, 10, 10, 4},
        {"source height 0", 16, 0, 8, 10, 10, 4},
        {"source 46341 x 46341", 46341, 46341, 8, 10, 10, 4},
        {"entries of 3 bytes", 16, 16, 8, 10, 10, 3},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER h = s.header;
        h.biWidth = c.srcW;
        h.biHeight = c.srcH;
        h.biBitCount = c.bits;
        RESAMPLEJOB job = {&h, c.W, c.H, c.entry};
        EXPECT_EQ(0, ResampleInit(&job)) << c.label;
        EXPECT_EQ(0, ResampleRun(4, s.rows.data(), &h, s.rows.data(), c.W, c.H, 4, &job)) << c.label;
        EXPECT_EQ(0, ResampleEnd(&job)) << c.label;
    }
    EXPECT_EQ(0, ResampleInit(nullptr));
    RESAMPLEJOB noSource = {nullptr, 10, 10, 4};
    EXPECT_EQ(0, ResampleInit(&noSource));
}

// A prepared job runs only on the rows and sizes it was prepared for, and
// only until it is ended.
TEST(Resample, RunChecksTheJobItWasPreparedFor) {
    Source s(16, 16);
    Target t(10, 10);
    RESAMPLEJOB job = {&s.header, 10, 10, 4};
    BITMAPINFOHEADER other = s.header;
    other.biWidth = 15;
    RESAMPLEJOB unprepared = job;
    ASSERT_EQ(1, ResampleInit(&job));
    EXPECT_EQ(0, ResampleRun(4, s.rows.data(), &s.header, t.bytes.data(), 11, 10, 4, &job));
    EXPECT_EQ(0, ResampleRun(4, s.rows.data(), &s.header, t.bytes.data(), 10, 9, 4, &job));
    EXPECT_EQ(0, ResampleRun(4, s.rows.data(), &other, t.bytes.data(), 10, 10, 4, &job));
    EXPECT_EQ(0, ResampleRun(3, s.rows.data(), &s.header, t.bytes.data(), 10, 10, 4, &job));
    EXPECT_EQ(0, ResampleRun(4, s.rows.data(), &s.header, t.bytes.data(), 10, 10, 5, &job));
    EXPECT_EQ(0, ResampleRun(4, nullptr, &s.header, t.bytes.data(), 10, 10, 4, &job));
    EXPECT_EQ(0, ResampleRun(4, s.rows.data(), &s.header, nullptr, 10, 10, 4, &job));
    EXPECT_EQ(0, ResampleRun(4, s.rows.data(), &s.header, t.bytes.data(), 10, 10, 4, &unprepared));
    for (size_t i = 0; i < t.bytes.size(); ++i) ASSERT_EQ(kGuard, t.bytes[i]) << i;
    EXPECT_EQ(1, ResampleRun(4, s.rows.data(), &s.header, t.bytes.data(), 10, 10, 4, &job));
    EXPECT_EQ(1, ResampleEnd(&job));
    EXPECT_EQ(0, ResampleEnd(&job));
    EXPECT_EQ(0, ResampleRun(4, s.rows.data(), &s.header, t.bytes.data(), 10, 10, 4, &job));
}

// Jobs that are prepared and never ended (the manager ends none whose run
// failed) do not use the library up: beyond 64, the oldest is taken over
// and fails to run; the newest still works.
TEST(Resample, JobsNeverEndedDoNotUseTheLibraryUp) {
    Source s(16, 16);
    Target t(10, 10);
    std::vector<RESAMPLEJOB> jobs(70, RESAMPLEJOB{&s.header, 10, 10, 4});
    for (RESAMPLEJOB& job : jobs) ASSERT_EQ(1, ResampleInit(&job));
    EXPECT_EQ(0, ResampleRun(4, s.rows.data(), &s.header, t.bytes.data(), 10, 10, 4, &jobs[0]));
    EXPECT_EQ(1, ResampleRun(4, s.rows.data(), &s.header, t.bytes.data(), 10, 10, 4, &jobs[69]));
    EXPECT_TRUE(t.GuardsIntact());
    int ended = 0;
    for (RESAMPLEJOB& job : jobs) ended += ResampleEnd(&job);
    EXPECT_EQ(64, ended);
}

}  // namespace
