// txhost render's YUV4MPEG2 input: the header (what is read, what is
// refused and why), each chroma layout and range converted against
// hand-worked values, the vector rows against the plain ones, a stream cut
// short naming its frame, and a render whose sources are streams (rate,
// aspect and range carried to the output; a stream read and written again
// keeps its pixels).
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <string>
#include <vector>
#include "commands/render_options.h"
#include "render/frame_source.h"
#include "render/render_job.h"
#include "render/y4m_reader.h"
#include "test_support.h"

using namespace zfctest;
using txhost::ChromaLayout;
using txhost::Picture;
using txhost::Y4mFormat;

namespace {

Y4mFormat formatOf(const std::string& fields) {
    Y4mFormat f;
    std::string error;
    EXPECT_TRUE(txhost::ParseY4mHeader(fields, f, error)) << fields << ": " << error;
    return f;
}

// The conversion written out in doubles: R = Y' + 2 (1 - Kr) V', B = Y' +
// 2 (1 - Kb) U', G from both, Y' and the chroma scaled from TV range.
void reference(const Y4mFormat& f, int y, int u, int v, int rgb[3]) {
    const double kr = f.bt709 ? 0.2126 : 0.299, kb = f.bt709 ? 0.0722 : 0.114, kg = 1 - kr - kb;
    const double Y = f.tvRange ? (y - 16) * 255.0 / 219 : y;
    const double U = (u - 128) * (f.tvRange ? 255.0 / 224 : 1), V = (v - 128) * (f.tvRange ? 255.0 / 224 : 1);
    const double r = Y + 2 * (1 - kr) * V, b = Y + 2 * (1 - kb) * U;
    const double g = Y - 2 * (1 - kb) * kb / kg * U - 2 * (1 - kr) * kr / kg * V;
    const double c[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) rgb[i] = c[i] < 0 ? 0 : c[i] > 255 ? 255 : (int)floor(c[i] + 0.5);
}

// Planes where every sample differs: Y from its place, each chroma sample
// from its own place, so a sample taken from the wrong place shows.
std::vector<BYTE> planesFor(const Y4mFormat& f) {
    std::vector<BYTE> p(f.frameBytes());
    const size_t luma = (size_t)f.width * f.height, chroma = (size_t)f.chromaWidth() * f.chromaHeight();
    for (size_t i = 0; i < luma; ++i) p[i] = (BYTE)(20 + (i * 37) % 215);
    for (size_t i = 0; i < chroma; ++i) {
        p[luma + i] = (BYTE)(30 + (i * 53) % 200);
        p[luma + chroma + i] = (BYTE)(225 - (i * 29) % 190);
    }
    return p;
}

// Every pixel against the reference, its chroma from the sample whose block
// holds it.
void expectConverted(const Y4mFormat& f, const std::vector<BYTE>& p, const Picture& pic, int tolerance,
                     const std::string& what) {
    const LONG w = f.width, h = f.height, cw = f.chromaWidth();
    const size_t luma = (size_t)w * h, chroma = (size_t)cw * f.chromaHeight();
    int worst = 0;
    for (LONG y = 0; y < h; ++y)
        for (LONG x = 0; x < w; ++x) {
            int u = 128, v = 128;
            if (f.layout != ChromaLayout::Mono) {
                const LONG cx = f.layout == ChromaLayout::C444 ? x : x / 2;
                const LONG cy = f.layout == ChromaLayout::C420 ? y / 2 : y;
                u = p[luma + (size_t)cy * cw + cx];
                v = p[luma + chroma + (size_t)cy * cw + cx];
            }
            int rgb[3];
            reference(f, p[(size_t)y * w + x], u, v, rgb);
            const BYTE* got = &pic.bits[(size_t)(h - 1 - y) * pic.stride() + x * 3];
            for (int c = 0; c < 3; ++c) {
                const int d = abs(rgb[c] - got[2 - c]);
                if (d > worst) worst = d;
            }
        }
    EXPECT_LE(worst, tolerance) << what;
}

TEST(Y4mReader, HeaderFieldsAndRefusals) {
    const Y4mFormat f = formatOf("W1920 H1080 F30000:1001 I? Ip A16:15 C420mpeg2 XYSCSS=420MPEG2 XCOLORRANGE=FULL");
    EXPECT_EQ(1920, f.width);
    EXPECT_EQ(1080, f.height);
    EXPECT_EQ(30000u, f.rateNum);
    EXPECT_EQ(1001u, f.rateDen);
    EXPECT_EQ(16u, f.aspectNum);
    EXPECT_EQ("420mpeg2", f.chromaTag);
    EXPECT_FALSE(f.tvRange);
    EXPECT_FALSE(f.bt709);
    // Unstated: TV range, BT.601, 4:2:0 with JPEG siting, no rate.
    const Y4mFormat plain = formatOf("W3 H3");
    EXPECT_TRUE(plain.tvRange);
    EXPECT_EQ(ChromaLayout::C420, plain.layout);
    EXPECT_EQ("420jpeg", plain.chromaTag);
    EXPECT_EQ(0u, plain.rateNum);
    EXPECT_EQ(3u * 3 + 2 * 2 * 2, plain.frameBytes());   // chroma rounded up
    EXPECT_TRUE(formatOf("W4 H2 C444alpha XCOLORMATRIX=BT709").bt709);
    EXPECT_EQ(4u * 2 * 4, formatOf("W4 H2 C444alpha").frameBytes());
    EXPECT_EQ(5u * 3 + 2 * 3 * 3, formatOf("W5 H3 C422").frameBytes());
    EXPECT_EQ(6u, formatOf("W3 H2 Cmono").frameBytes());

    struct Bad {
        const char* fields;
        const char* says;
    } bad[] = {
        {"W320 H240 It", "interlaced"}, {"W320 H240 Ib", "interlaced"}, {"W320 H240 Im", "interlaced"},
        {"W320 H240 C420p10", "more than 8 bits"}, {"W320 H240 C411", "not read"}, {"H240", "no width"},
        {"W0 H240", "1 to 16384"}, {"W320 H240 Fx", "frame rate"}, {"W320 H240 A1", "pixel aspect"},
    };
    for (const Bad& b : bad) {
        Y4mFormat f2;
        std::string error;
        EXPECT_FALSE(txhost::ParseY4mHeader(b.fields, f2, error)) << b.fields;
        EXPECT_NE(std::string::npos, error.find(b.says)) << b.fields << ": " << error;
    }
}

// Worked by hand from the formulas (Y 100, U 90, V 200): full range BT.601
// R 100 + 1.402 x 72 = 200.9, G 100 + .344136 x 38 - .714136 x 72 = 61.7,
// B 100 - 1.772 x 38 = 32.7; TV range (Y' 84 x 255/219 = 97.8, U' -38 x
// 255/224 = -43.26, V' 72 x 255/224 = 81.96) BT.601 212.7, 54.2, 21.2 and
// BT.709 (1.5748, .187324, .468124, 1.8556) 226.9, 67.5, 17.5.  TV black
// and white are 0 and 255, and what lies beyond them clamps.
TEST(Y4mReader, HandWorkedValues) {
    struct Case {
        const char* fields;
        BYTE y, u, v;
        int r, g, b;
    } cases[] = {
        {"W1 H1 C444 XCOLORRANGE=FULL", 100, 90, 200, 201, 62, 33},
        {"W1 H1 C444", 100, 90, 200, 213, 54, 21},
        {"W1 H1 C444 XCOLORRANGE=LIMITED XCOLORMATRIX=BT709", 100, 90, 200, 227, 68, 18},
        {"W1 H1 C444", 16, 128, 128, 0, 0, 0},
        {"W1 H1 C444", 235, 128, 128, 255, 255, 255},
        {"W1 H1 C444", 250, 128, 128, 255, 255, 255},
        {"W1 H1 C444", 5, 128, 128, 0, 0, 0},
        {"W1 H1 C444 XCOLORRANGE=FULL", 128, 128, 128, 128, 128, 128},
        {"W1 H1 C444 XCOLORRANGE=FULL", 0, 128, 255, 178, 0, 0},   // R 1.402 x 127 = 178.1, G below 0
    };
    for (const Case& c : cases) {
        const Y4mFormat f = formatOf(c.fields);
        const BYTE planes[3] = {c.y, c.u, c.v};
        Picture p;
        txhost::YuvToPicture(f, planes, p);
        const BYTE* px = p.bits.data();
        EXPECT_EQ(c.r, px[2]) << c.fields << " Y" << (int)c.y;
        EXPECT_EQ(c.g, px[1]) << c.fields << " Y" << (int)c.y;
        EXPECT_EQ(c.b, px[0]) << c.fields << " Y" << (int)c.y;
    }
}

// Each layout and range at an odd size (the last chroma column and row
// cover one pixel) and at widths the vector rows take (37: 32 AVX2 pixels
// or two blocks of 16, and a tail; 50: 32, 16 and a tail) and below 16 (the plain loop alone); the fixed-point sums
// stay within one level of the doubles.
TEST(Y4mReader, EveryLayoutAndRange) {
    for (const char* layout : {"C420jpeg", "C420mpeg2", "C420paldv", "C420", "C422", "C444", "Cmono"})
        for (const char* range : {"XCOLORRANGE=FULL", "XCOLORRANGE=LIMITED", "XCOLORMATRIX=BT709"})
            for (const char* size : {"W3 H3", "W37 H5", "W50 H3"}) {
                const std::string fields = std::string(size) + " " + layout + " " + range;
                const Y4mFormat f = formatOf(fields);
                const std::vector<BYTE> planes = planesFor(f);
                Picture fast, plain;
                txhost::YuvToPicture(f, planes.data(), fast);
                expectConverted(f, planes, fast, 1, fields);
                // Below 16 pixels a row takes the plain loop alone.
                Y4mFormat narrow = f;
                narrow.width = 15;
                const std::vector<BYTE> np = planesFor(narrow);
                txhost::YuvToPicture(narrow, np.data(), plain);
                expectConverted(narrow, np, plain, 1, fields + " narrow");
            }
}

std::string Fmt(int i) {
    char name[16];
    snprintf(name, sizeof name, "s%d.png", i);
    return name;
}

std::string streamOf(const std::string& header, const std::vector<std::vector<BYTE>>& frames) {
    std::string s("YUV4MPEG2 ");
    s.append(header).push_back('\n');
    for (const auto& f : frames) {
        s.append("FRAME\n");
        s.append(reinterpret_cast<const char*>(f.data()), f.size());
    }
    return s;
}

TEST(Y4mReader, FramesEndAndACutStream) {
    ScratchFolder dir("y4mr");
    const Y4mFormat f = formatOf("W4 H2 C420jpeg");
    const std::vector<BYTE> planes = planesFor(f);
    std::string s = streamOf("W4 H2 F24:1 C420jpeg", {planes, planes, planes});
    ASSERT_TRUE(WriteBytes(dir / "whole.y4m", s.data(), s.size()));
    s.resize(s.size() - 3);
    ASSERT_TRUE(WriteBytes(dir / "cut.y4m", s.data(), s.size()));
    {
        txhost::Y4mReader r;
        std::string error;
        ASSERT_TRUE(r.open(dir / "whole.y4m", error)) << error;
        EXPECT_EQ(3, r.knownFrames());
        Picture p;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(txhost::Y4mReader::Frame, r.read(p, error)) << error;
        EXPECT_EQ(txhost::Y4mReader::End, r.read(p, error));
    }
    txhost::Y4mReader r;
    std::string error;
    ASSERT_TRUE(r.open(dir / "cut.y4m", error)) << error;
    EXPECT_EQ(-1, r.knownFrames());
    Picture p;
    EXPECT_EQ(txhost::Y4mReader::Frame, r.read(p, error));
    EXPECT_EQ(txhost::Y4mReader::Frame, r.read(p, error));
    EXPECT_EQ(txhost::Y4mReader::Failed, r.read(p, error));
    EXPECT_NE(std::string::npos, error.find("inside frame 3 (9 of its 12 bytes came)")) << error;

    txhost::Y4mReader notStream;
    ASSERT_TRUE(WriteBytes(dir / "x.y4m", "P6 1 1 255\n", 11));
    EXPECT_FALSE(notStream.open(dir / "x.y4m", error));
    EXPECT_NE(std::string::npos, error.find("not a YUV4MPEG2 stream")) << error;
}

TEST(Y4mReader, RatesAndSequences) {
    unsigned n = 0, d = 0;
    struct Rate {
        const char* text;
        unsigned n, d;
    } good[] = {{"25", 25, 1}, {"30000/1001", 30000, 1001}, {"29.97", 2997, 100}, {"50/2", 25, 1}};
    for (const Rate& r : good) {
        ASSERT_TRUE(txhost::ParseRate(r.text, n, d)) << r.text;
        EXPECT_EQ(r.n, n) << r.text;
        EXPECT_EQ(r.d, d) << r.text;
    }
    for (const char* bad : {"", "0", "-5", "x", "25/0", "2000", "1/", "/2"}) EXPECT_FALSE(txhost::ParseRate(bad, n, d)) << bad;

    ScratchFolder dir("y4mseq");
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(WriteBytes(dir / Fmt(i), "x", 1));
    std::vector<std::string> files;
    ASSERT_TRUE(txhost::SequenceFiles(dir / "s%d.png", files));
    ASSERT_EQ(3u, files.size());   // numbered from 1 when there is no 0
    EXPECT_EQ(dir / "s3.png", files[2]);
    std::string folder = dir.path();
    folder.pop_back();   // the folder itself, without its backslash
    ASSERT_TRUE(txhost::SequenceFiles(folder, files));
    EXPECT_EQ(3u, files.size());
    EXPECT_FALSE(txhost::SequenceFiles(dir / "s1.png", files));   // a file, not a sequence
}

// A render from two streams: the frame count from the shorter, the first
// stream's rate, aspect, siting, range and matrix on the output; the first and
// last frames of a dissolve (progress 0 and 1) come back within a level of
// the sources' own samples.
TEST(Y4mReader, RenderFromStreams) {
    ScratchFolder dir("y4mrun"), app("y4mapp");
    ScopedEnv env("ZFCTX_APPDATA_DIR", app.path().c_str());
    const Y4mFormat f = formatOf("W32 H18 C420mpeg2");
    // Samples inside the RGB cube (a colour outside it clamps and cannot
    // come back).
    std::vector<BYTE> a(f.frameBytes()), b(f.frameBytes());
    const size_t luma = (size_t)f.width * f.height;
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = (BYTE)(i < luma ? 60 + (i * 7) % 120 : 118 + (i * 3) % 20);
        b[i] = (BYTE)(i < luma ? 90 + (i * 5) % 100 : 120 + (i * 7) % 16);
    }
    // Each range and matrix comes back as it was read: the header says it,
    // and the samples survive the trip through RGB.
    struct Tags {
        const char* in;
        const char* out;
    } tags[] = {{"", "XCOLORRANGE=LIMITED"},
                {" XCOLORRANGE=FULL", "XCOLORRANGE=FULL"},
                {" XCOLORMATRIX=BT709", "XCOLORRANGE=LIMITED XCOLORMATRIX=BT709"}};
    txhost::RenderOptions o;
    std::string error;
    for (const Tags& t : tags) {
        const std::string sa = streamOf(std::string("W32 H18 F30000:1001 A4:3 C420mpeg2") + t.in, {a, a, a, a});
        const std::string sb = streamOf(std::string("W32 H18 F25:1 C420mpeg2") + t.in, {b, b, b});
        ASSERT_TRUE(WriteBytes(dir / "a.y4m", sa.data(), sa.size()));
        ASSERT_TRUE(WriteBytes(dir / "b.y4m", sb.data(), sb.size()));
        o = txhost::RenderOptions{};
        error.clear();
        ASSERT_TRUE(txhost::ParseRenderOptions({"DISSOLVE", dir / "a.y4m", dir / "b.y4m", "--y4m", dir / "o.y4m"}, o,
                                               error)) << error;
        ASSERT_EQ(0, txhost::RunRender(o));
        const std::vector<unsigned char> s = ReadBytes(dir / "o.y4m");
        const std::string header = std::string("YUV4MPEG2 W32 H18 F30000:1001 Ip A4:3 C420mpeg2 ") + t.out + "\n";
        ASSERT_EQ(header.size() + 3 * (6 + f.frameBytes()), s.size()) << t.in;
        EXPECT_EQ(header, std::string(s.begin(), s.begin() + header.size()));
        auto worst = [&](int frame, const std::vector<BYTE>& want) {
            int w = 0;
            const size_t at = header.size() + frame * (6 + f.frameBytes()) + 6;
            for (size_t i = 0; i < want.size(); ++i) w = std::max(w, abs((int)s[at + i] - (int)want[i]));
            return w;
        };
        EXPECT_LE(worst(0, a), 2) << t.in;
        EXPECT_LE(worst(2, b), 2) << t.in;
    }

    // A numbered sequence of pictures moves too: three grey PPM files give
    // three frames, each its own picture (a dissolve at progress 0 shows A).
    for (int i = 0; i < 3; ++i) {
        std::string ppm = "P6 32 18 255\n";
        ppm.append(32 * 18 * 3, (char)(40 + 60 * i));
        char name[32];
        snprintf(name, sizeof name, "g%03d.ppm", i);
        ASSERT_TRUE(WriteBytes(dir / name, ppm.data(), ppm.size()));
    }
    o = txhost::RenderOptions{};
    error.clear();
    ASSERT_TRUE(txhost::ParseRenderOptions({"DISSOLVE", dir / "g%03d.ppm", dir / "b.y4m", "--keys", "0:0,2:0",
                                            "--y4m", dir / "g.y4m", "--tv-range"}, o, error)) << error;
    ASSERT_EQ(0, txhost::RunRender(o));
    const std::vector<unsigned char> g = ReadBytes(dir / "g.y4m");
    const size_t gh = std::string(g.begin(), g.end()).find('\n') + 1;
    ASSERT_EQ(gh + 3 * (6 + 32 * 18 * 3 / 2), g.size());
    for (int i = 0; i < 3; ++i) {
        // Grey v in TV range: 16 + v x 219 / 255.
        const int want = (int)lround(16 + (40 + 60 * i) * 219.0 / 255);
        EXPECT_NEAR(want, g[gh + i * (6 + 32 * 18 * 3 / 2) + 6], 1) << "frame " << i;
    }

    // One source standard input, not both; --fps where no stream states one.
    EXPECT_FALSE(txhost::ParseRenderOptions({"DISSOLVE", "-", "-"}, o, error));
    EXPECT_NE(std::string::npos, error.find("only one source")) << error;
    txhost::RenderOptions r;
    error.clear();
    ASSERT_TRUE(txhost::ParseRenderOptions({"DISSOLVE", "--fps", "50", "--frames", "2", "--size", "8x8", "--y4m",
                                            dir / "p.y4m"}, r, error)) << error;
    ASSERT_EQ(0, txhost::RunRender(r));
    const std::vector<unsigned char> p = ReadBytes(dir / "p.y4m");
    EXPECT_EQ("YUV4MPEG2 W8 H8 F50:1 ", std::string(p.begin(), p.begin() + 22));
}

}  // namespace
