// txhost render's outputs and instance settings, and txhost gallery: the
// key list and its progress values, the progress line, YUV conversion, and
// renders whose PNG sheet and GIF are read back through the imaging
// component and whose Y4M stream is read by its header, frame count and
// bytes.  Solid-colour sources make every expected byte a hand sum.
#include <gtest/gtest.h>
#include <wincodec.h>
#include <algorithm>
#include <string>
#include <vector>
#include "imaging/images.h"
#include "commands/render_options.h"
#include "render/render_job.h"
#include "render/gif_timing.h"
#include "render/gif_writer.h"
#include "render/png_queue.h"
#include "render/key_list.h"
#include "render/progress_bar.h"
#include "render/y4m_writer.h"
#include "test_support.h"
#include "txhost_runner.h"

using namespace zfctest;
using txhost::Picture;

namespace {

// A solid 24-bit BMP file of w x h pixels.
void writeSolidBmp(const std::string& path, LONG w, LONG h, BYTE r, BYTE g, BYTE b) {
    const DWORD stride = ((DWORD)w * 3 + 3) & ~3u, image = stride * (DWORD)h;
    std::vector<BYTE> f(54 + image, 0);
    auto put32 = [&](size_t at, DWORD v) { memcpy(&f[at], &v, 4); };
    f[0] = 'B', f[1] = 'M';
    put32(2, (DWORD)f.size());   // file size
    put32(10, 54);               // pixel offset
    put32(14, 40);               // header size
    put32(18, (DWORD)w);
    put32(22, (DWORD)h);
    f[26] = 1;                   // planes
    f[28] = 24;                  // bits per pixel
    put32(34, image);
    for (LONG y = 0; y < h; ++y)
        for (LONG x = 0; x < w; ++x) {
            BYTE* p = &f[54 + y * stride + x * 3];
            p[0] = b, p[1] = g, p[2] = r;
        }
    ASSERT_TRUE(WriteBytes(path, f.data(), f.size()));
}

TEST(RenderKeys, ParseKeyList) {
    std::vector<TRACKKEY> keys;
    std::string error;
    ASSERT_TRUE(txhost::ParseKeyList("0:0,12:1,24:0", keys, error)) << error;
    ASSERT_EQ(3u, keys.size());
    EXPECT_EQ(12u, keys[1].nFrame);
    EXPECT_EQ(1.0f, keys[1].fValue);
    EXPECT_EQ(24u, keys[2].nFrame);
    for (const char* bad : {"", "0:0", "1:0,5:1", "0:0,0:1", "0:0,5:x", "0:0;5:1", "0:0,5:nan", "0:0,5:1,",
                            "0:0,7:1,3:0", ":1,5:1"}) {
        error.clear();
        EXPECT_FALSE(txhost::ParseKeyList(bad, keys, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// The values the manager's key track gives (the render tests' figures).
TEST(RenderKeys, ProgressValues) {
    const std::vector<TRACKKEY> standard = {{0, 0.0f}, {14, 1.0f}};
    EXPECT_DOUBLE_EQ(0.0, txhost::KeyTrackValue(standard, 0, 15));
    EXPECT_DOUBLE_EQ(0.5, txhost::KeyTrackValue(standard, 7, 15));
    EXPECT_DOUBLE_EQ(1.0, txhost::KeyTrackValue(standard, 14, 15));
    EXPECT_DOUBLE_EQ(0.25, txhost::KeyTrackValue(standard, 1, 5));   // rescaled to 5 frames
    const std::vector<TRACKKEY> upDown = {{0, 0.0f}, {10, 1.0f}, {20, 0.0f}};
    EXPECT_DOUBLE_EQ(0.5, txhost::KeyTrackValue(upDown, 15, 21));
    EXPECT_DOUBLE_EQ(1.0, txhost::KeyTrackValue(upDown, 10, 21));
}

TEST(RenderCommandLine, OutputsAndInstanceSettings) {
    txhost::RenderOptions o;
    std::string error;
    ASSERT_TRUE(txhost::ParseRenderOptions(
        {"WIPE", "--sheet", "s.png", "--gif", "a.gif", "--y4m", "-", "--tv-range", "--param0", "0x10", "--param1",
         "7", "--param2", "12", "--f1", "0.25", "--f2", "2", "--keys", "0:0,12:1,24:0"},
        o, error)) << error;
    EXPECT_EQ("s.png", o.sheet);
    EXPECT_EQ("a.gif", o.gif);
    EXPECT_EQ("-", o.y4m);
    EXPECT_TRUE(o.tvRange);
    EXPECT_EQ(16u, o.param0.value());
    EXPECT_EQ(7u, o.param1.value());
    EXPECT_EQ(12u, o.param2.value());
    EXPECT_EQ(0.25f, o.f1.value());
    EXPECT_EQ(2.0f, o.f2.value());
    EXPECT_EQ(3u, o.keys.size());
    EXPECT_EQ(25u, o.frames);   // the last key's frame + 1
    EXPECT_FALSE(o.outGiven);

    txhost::RenderOptions f;
    ASSERT_TRUE(txhost::ParseRenderOptions({"WIPE", "--keys", "0:0,5:1", "--frames", "9"}, f, error));
    EXPECT_EQ(9u, f.frames);

    // --at: one frame per progress value, keys at frames 0, 1, 2.
    txhost::RenderOptions at;
    ASSERT_TRUE(txhost::ParseRenderOptions({"WIPE", "--at", "0.25,0.5,0.75"}, at, error)) << error;
    EXPECT_EQ(3u, at.frames);
    ASSERT_EQ(3u, at.keys.size());
    EXPECT_EQ(2u, at.keys[2].nFrame);
    EXPECT_EQ(0.75f, at.keys[2].fValue);
    // One value: one still, the value held over the track's two keys.
    txhost::RenderOptions still;
    ASSERT_TRUE(txhost::ParseRenderOptions({"WIPE", "--at", "0.5"}, still, error)) << error;
    EXPECT_EQ(1u, still.frames);
    ASSERT_EQ(2u, still.keys.size());
    EXPECT_EQ(0.5f, still.keys[1].fValue);

    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"WIPE", "--param0", "-1"}, {"WIPE", "--param1", "x"},
          {"WIPE", "--param2", "4294967296"}, {"WIPE", "--f1", "nan"}, {"WIPE", "--f2"},
          {"WIPE", "--keys", "1:0,2:1"}, {"WIPE", "--size", "20000x10"}, {"WIPE", "--gif"},
          {"WIPE", "--at", ""}, {"WIPE", "--at", "0,x"}, {"WIPE", "--at", "0,1,"},
          {"WIPE", "--at", "0,1", "--frames", "5"}, {"WIPE", "--at", "0,1", "--keys", "0:0,1:1"}}) {
        txhost::RenderOptions b;
        error.clear();
        EXPECT_FALSE(txhost::ParseRenderOptions(bad, b, error)) << bad[1] << " " << (bad.size() > 2 ? bad[2] : "");
    }
}

TEST(RenderProgress, LineShowsFramesRateAndTimeLeft) {
    EXPECT_EQ("[####......]  12/25 frames  10.0 fps  0:01 left", txhost::ProgressBar::Line(12, 25, 1.2, 10));
    EXPECT_EQ("[..........]  0/25 frames", txhost::ProgressBar::Line(0, 25, 0.0, 10));
    EXPECT_EQ("[##########]  300/300 frames  2.0 fps  0:00 left", txhost::ProgressBar::Line(300, 300, 150.0, 10));
    EXPECT_EQ("[#####.....]  50/100 frames  0.5 fps  1:40 left", txhost::ProgressBar::Line(50, 100, 100.0, 10));
}

// Full-range BT.601: red (255, 0, 0) is Y 76, U 85, V 255; blue is Y 29,
// U 255, V 107.  Chroma planes are rounded up for odd sizes.
TEST(RenderY4m, PictureToYuv420) {
    Picture p;
    p.resize(3, 3);
    for (LONG y = 0; y < 3; ++y)
        for (LONG x = 0; x < 3; ++x) {
            BYTE* px = &p.bits[y * p.stride() + x * 3];
            px[0] = 0, px[1] = 0, px[2] = 255;
        }
    std::vector<BYTE> planes;
    txhost::PictureToYuv420(p, planes);
    ASSERT_EQ(9u + 4u + 4u, planes.size());
    EXPECT_EQ(std::vector<BYTE>(9, 76), std::vector<BYTE>(planes.begin(), planes.begin() + 9));
    EXPECT_EQ(std::vector<BYTE>(4, 85), std::vector<BYTE>(planes.begin() + 9, planes.begin() + 13));
    EXPECT_EQ(std::vector<BYTE>(4, 255), std::vector<BYTE>(planes.begin() + 13, planes.end()));
}

// A 3 x 3 frame of varied colours against BT.601 worked out by hand, in
// both ranges: Y = .299 R + .587 G + .114 B (TV: 16 + Y * 219 / 255); U =
// 128 - .168736 R - .331264 G + .5 B, V = 128 + .5 R - .418688 G - .081312 B
// (TV: 128 + (U - 128) * 224 / 255) over the mean of each 2 x 2 block, the
// last column and row counted twice; rounded to nearest.
TEST(RenderY4m, ConversionMatchesHandWorkedValuesInBothRanges) {
    const BYTE rgb[3][3][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},          // top row
                               {{255, 255, 255}, {0, 0, 0}, {128, 64, 32}},
                               {{10, 200, 90}, {250, 250, 5}, {60, 60, 60}}};
    Picture p;
    p.resize(3, 3);
    for (LONG y = 0; y < 3; ++y)
        for (LONG x = 0; x < 3; ++x) {
            BYTE* px = &p.bits[(2 - y) * p.stride() + x * 3];   // bottom-up rows
            px[0] = rgb[y][x][2], px[1] = rgb[y][x][1], px[2] = rgb[y][x][0];
        }
    const struct {
        bool tv;
        std::vector<BYTE> planes;
    } cases[] = {
        // Y: red 76.245, green 149.685, blue 29.07, white, black, 79.488,
        // 130.65, 222.07, 60; U 96.125 178.35 55.28 128; V 133.184 134.934
        // 94.933 128.
        {false, {76, 150, 29, 255, 0, 79, 131, 222, 60, 96, 178, 55, 128, 133, 135, 95, 128}},
        // Y 81.481 144.553 40.966 235 16 84.266 128.205 206.719 67.529;
        // U 100.0 172.229 64.12 128; V 132.553 134.091 98.953 128.
        {true, {81, 145, 41, 235, 16, 84, 128, 207, 68, 100, 172, 64, 128, 133, 134, 99, 128}},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> planes;
        txhost::PictureToYuv420(p, planes, c.tv);
        EXPECT_EQ(c.planes, planes) << (c.tv ? "TV range" : "full range");
    }
}

// The same bytes on every row of a wide frame, so the vector loops agree
// with the scalar tail: each row is the 3 x 3 frame's first row repeated.
TEST(RenderY4m, WideRowsConvertLikeNarrowOnes) {
    for (bool tv : {false, true}) {
        Picture narrow, wide;
        narrow.resize(3, 2);
        wide.resize(99, 2);
        for (LONG y = 0; y < 2; ++y)
            for (LONG x = 0; x < 99; ++x) {
                const BYTE c[3] = {(BYTE)(x * 37 % 256), (BYTE)(x * 101 % 256), (BYTE)(255 - x * 53 % 256)};
                memcpy(&wide.bits[y * wide.stride() + x * 3], c, 3);
            }
        std::vector<BYTE> all;
        txhost::PictureToYuv420(wide, all, tv);
        const BYTE* Y = all.data();
        const BYTE* U = Y + 99 * 2;
        const BYTE* V = U + 50;
        for (LONG x = 0; x + 1 < 99; x += 2) {
            for (LONG y = 0; y < 2; ++y)
                memcpy(&narrow.bits[y * narrow.stride()], &wide.bits[y * wide.stride() + x * 3], 9);
            std::vector<BYTE> one;
            txhost::PictureToYuv420(narrow, one, tv);
            EXPECT_EQ(one[0], Y[x]) << x;
            EXPECT_EQ(one[1], Y[x + 1]) << x;
            EXPECT_EQ(one[6], U[x / 2]) << x;
            EXPECT_EQ(one[8], V[x / 2]) << x;
        }
    }
}

struct Renders {
    ScratchFolder out{"outs"}, appData{"outsapp"};
    ScopedEnv env{"ZFCTX_APPDATA_DIR", appData.path().c_str()};
};

// A dissolve of red into blue, sources of 4 x 3 scaled to 8 x 6, three
// frames: the first all red, the last all blue.
TEST(RenderY4m, StreamHeaderFramesAndBytes) {
    Renders r;
    writeSolidBmp(r.out / "red.bmp", 4, 3, 255, 0, 0);
    writeSolidBmp(r.out / "blue.bmp", 4, 3, 0, 0, 255);
    txhost::RenderOptions o;
    o.effect = "DISSOLVE";
    o.sourceA = r.out / "red.bmp";
    o.sourceB = r.out / "blue.bmp";
    o.width = 8;
    o.height = 6;
    o.frames = 3;
    o.y4m = r.out / "d.y4m";
    o.outFolder = r.out / "frames";
    ASSERT_EQ(0, txhost::RunRender(o));
    EXPECT_FALSE(FileExists(o.outFolder)) << "no PNG files without --out";

    const std::vector<unsigned char> s = ReadBytes(o.y4m);
    const std::string header = "YUV4MPEG2 W8 H6 F25:1 Ip A1:1 C420jpeg XCOLORRANGE=FULL\n";
    const size_t frameBytes = 6 + 48 + 12 + 12;   // "FRAME\n", Y, U, V
    ASSERT_EQ(header.size() + 3 * frameBytes, s.size());
    EXPECT_EQ(header, std::string(s.begin(), s.begin() + header.size()));
    auto frame = [&](int i) { return s.begin() + header.size() + i * frameBytes; };
    for (int i = 0; i < 3; ++i) EXPECT_EQ("FRAME\n", std::string(frame(i), frame(i) + 6)) << i;
    struct Expected {
        int frame;
        BYTE y, u, v;
    } ends[] = {{0, 76, 85, 255}, {2, 29, 255, 107}};
    for (const Expected& e : ends) {
        auto y = frame(e.frame) + 6;
        EXPECT_EQ(std::vector<BYTE>(48, e.y), std::vector<BYTE>(y, y + 48)) << e.frame;
        EXPECT_EQ(std::vector<BYTE>(12, e.u), std::vector<BYTE>(y + 48, y + 60)) << e.frame;
        EXPECT_EQ(std::vector<BYTE>(12, e.v), std::vector<BYTE>(y + 60, y + 72)) << e.frame;
    }
}

// --tv-range: the header says so, and red is Y 81, U 90, V 240.
TEST(RenderY4m, TvRangeStream) {
    Renders r;
    writeSolidBmp(r.out / "red.bmp", 4, 2, 255, 0, 0);
    txhost::RenderOptions o;
    o.effect = "DISSOLVE";
    o.sourceA = o.sourceB = r.out / "red.bmp";
    o.frames = 1;
    o.y4m = r.out / "tv.y4m";
    o.tvRange = true;
    ASSERT_EQ(0, txhost::RunRender(o));
    const std::vector<unsigned char> s = ReadBytes(o.y4m);
    const std::string header = "YUV4MPEG2 W4 H2 F25:1 Ip A1:1 C420jpeg XCOLORRANGE=LIMITED\nFRAME\n";
    ASSERT_EQ(header.size() + 8 + 2 + 2, s.size());
    EXPECT_EQ(header, std::string(s.begin(), s.begin() + header.size()));
    const std::vector<BYTE> planes = {81, 81, 81, 81, 81, 81, 81, 81, 90, 90, 240, 240};
    EXPECT_EQ(planes, std::vector<BYTE>(s.begin() + header.size(), s.end()));
}

// The sheet (read back as a PNG) and the GIF (frame count and size through
// the imaging component's decoder) of one render; PNG files too with --out.
TEST(RenderOutputs, SheetAndGifReadBack) {
    Renders r;
    txhost::RenderOptions o;
    o.effect = "WIPE";
    o.frames = 12;
    o.sheet = r.out / "sheet.png";
    o.gif = r.out / "wipe.gif";
    o.outFolder = r.out / "frames";
    o.outGiven = true;
    ASSERT_EQ(0, txhost::RunRender(o));
    EXPECT_TRUE(FileExists(o.outFolder + "\\frame0012.png"));

    txhost::Imaging imaging;
    ASSERT_TRUE(imaging.ready());
    Picture sheet;
    std::string error;
    ASSERT_TRUE(imaging.read(o.sheet, 0, 0, sheet, error)) << error;
    // Six 192 x 153 pictures a row (720 x 576 scaled), two rows, 8 pixels
    // apart, a heading line of 16 and a caption line of 16 under each.
    EXPECT_EQ(8 + 6 * (192 + 8), sheet.header.biWidth);
    EXPECT_EQ(8 + (16 + 8) + 2 * (153 + 16 + 8), sheet.header.biHeight);

    auto* f = static_cast<IWICImagingFactory*>(imaging.factory());
    IWICBitmapDecoder* decoder = nullptr;
    std::wstring path(o.gif.begin(), o.gif.end());
    ASSERT_TRUE(SUCCEEDED(f->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                       WICDecodeMetadataCacheOnDemand, &decoder)));
    GUID container{};
    decoder->GetContainerFormat(&container);
    EXPECT_TRUE(container == GUID_ContainerFormatGif);
    UINT count = 0;
    decoder->GetFrameCount(&count);
    EXPECT_EQ(12u, count);
    IWICBitmapFrameDecode* last = nullptr;
    ASSERT_TRUE(SUCCEEDED(decoder->GetFrame(11, &last)));
    UINT w = 0, h = 0;
    last->GetSize(&w, &h);
    EXPECT_EQ(720u, w);
    EXPECT_EQ(576u, h);
    // 25 frames a second: 4 hundredths each.
    IWICMetadataQueryReader* meta = nullptr;
    ASSERT_TRUE(SUCCEEDED(last->GetMetadataQueryReader(&meta)));
    PROPVARIANT delay;
    PropVariantInit(&delay);
    ASSERT_TRUE(SUCCEEDED(meta->GetMetadataByName(L"/grctlext/Delay", &delay)));
    EXPECT_EQ(VT_UI2, delay.vt);
    EXPECT_EQ(4, delay.uiVal);
    meta->Release();
    last->Release();
    decoder->Release();
}

// Frames of smooth gradients through the GIF encoder, read back by the
// imaging component's decoder: every channel of every pixel within one
// palette step of its source, and the mean of every 8 x 8 block (one whole
// dither pattern) within two levels of the source's, so gradients show no
// bands.
TEST(RenderGif, FramesReadBackWithinTheDitheringError) {
    ScratchFolder out("gifrb");
    const std::string file = out / "g.gif";
    const LONG w = 160, h = 96;
    std::vector<Picture> frames(3);
    for (size_t n = 0; n < frames.size(); ++n) {
        frames[n].resize(w, h);
        for (LONG y = 0; y < h; ++y)
            for (LONG x = 0; x < w; ++x) {
                BYTE* px = &frames[n].bits[(h - 1 - y) * frames[n].stride() + x * 3];
                px[2] = (BYTE)(x * 255 / (w - 1));                       // red across
                px[1] = (BYTE)(y * 255 / (h - 1));                       // green down
                px[0] = (BYTE)((x + y + 40 * n) * 255 / (w + h + 80));   // blue diagonally, moving
            }
    }
    txhost::GifWriter gif;
    std::string error;
    ASSERT_TRUE(gif.open(file, error)) << error;
    for (const Picture& f : frames) ASSERT_TRUE(gif.add(f, 4, error)) << error;
    ASSERT_TRUE(gif.close(error)) << error;

    txhost::Imaging imaging;
    ASSERT_TRUE(imaging.ready());
    auto* f = static_cast<IWICImagingFactory*>(imaging.factory());
    IWICBitmapDecoder* decoder = nullptr;
    std::wstring path(file.begin(), file.end());
    ASSERT_TRUE(SUCCEEDED(f->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                       WICDecodeMetadataCacheOnDemand, &decoder)));
    UINT count = 0;
    decoder->GetFrameCount(&count);
    ASSERT_EQ(frames.size(), count);
    for (UINT n = 0; n < count; ++n) {
        // The decoder's indices through the palette it read from the file.
        IWICBitmapFrameDecode* frame = nullptr;
        IWICPalette* palette = nullptr;
        ASSERT_TRUE(SUCCEEDED(decoder->GetFrame(n, &frame)));
        ASSERT_TRUE(SUCCEEDED(f->CreatePalette(&palette)));
        ASSERT_TRUE(SUCCEEDED(frame->CopyPalette(palette)));
        WICColor colours[256] = {};
        UINT used = 0;
        ASSERT_TRUE(SUCCEEDED(palette->GetColors(256, colours, &used)));
        std::vector<BYTE> indices((size_t)w * h);
        ASSERT_TRUE(SUCCEEDED(frame->CopyPixels(nullptr, w, (UINT)indices.size(), indices.data())));
        palette->Release();
        frame->Release();
        const UINT stride = w * 3;
        std::vector<BYTE> back(stride * h);
        for (size_t i = 0; i < indices.size(); ++i)
            for (int c = 0; c < 3; ++c) back[i * 3 + c] = (BYTE)(colours[indices[i]] >> (8 * c));   // 0xAARRGGBB
        int worst = 0, worstMean = 0;
        for (LONG by = 0; by < h; by += 8)
            for (LONG bx = 0; bx < w; bx += 8)
                for (int c = 0; c < 3; ++c) {
                    int sumSource = 0, sumBack = 0;
                    for (LONG y = by; y < by + 8; ++y)
                        for (LONG x = bx; x < bx + 8; ++x) {
                            const int s = frames[n].bits[(h - 1 - y) * frames[n].stride() + x * 3 + c];
                            const int b = back[y * stride + x * 3 + c];   // top row first
                            worst = std::max(worst, abs(s - b));
                            sumSource += s;
                            sumBack += b;
                        }
                    worstMean = std::max(worstMean, abs(sumSource - sumBack) / 64);
                }
        EXPECT_LE(worst, txhost::kGifMaxError) << "frame " << n;
        EXPECT_LE(worstMean, 2) << "frame " << n;
    }
    decoder->Release();
}

// PNG files written by several threads while the caller goes on: every
// file holds its own picture once finish() returns, and a file that cannot
// be written fails the next call.
TEST(RenderPng, QueuedFilesAreWrittenWhileTheCallerGoesOn) {
    ScratchFolder out("pngq");
    auto name = [&](int n) {
        char file[16];
        snprintf(file, sizeof file, "f%d.png", n);
        return out / file;
    };
    txhost::Imaging imaging;
    ASSERT_TRUE(imaging.ready());
    std::string error;
    {
        txhost::PngQueue queue(imaging, 3);
        for (int n = 0; n < 12; ++n) {
            Picture p;
            p.resize(33, 17);
            for (size_t i = 0; i < p.bits.size(); ++i) p.bits[i] = (BYTE)(i * 7 + n * 13);
            ASSERT_TRUE(queue.add(name(n), p, error)) << error;
        }
        ASSERT_TRUE(queue.finish(error)) << error;
    }
    for (int n = 0; n < 12; ++n) {
        Picture back;
        ASSERT_TRUE(imaging.read(name(n), 0, 0, back, error)) << error;
        ASSERT_EQ(33, back.header.biWidth);
        ASSERT_EQ(17, back.header.biHeight);
        for (LONG y = 0; y < 17; ++y)
            for (LONG x = 0; x < 33 * 3; ++x)
                ASSERT_EQ((BYTE)((y * back.stride() + x) * 7 + n * 13), back.bits[y * back.stride() + x])
                    << "file " << n << " byte " << x << " of row " << y;
    }

    txhost::PngQueue queue(imaging, 2);
    Picture p;
    p.resize(4, 4);
    ASSERT_TRUE(queue.add(out / "no such folder\\f.png", p, error)) << error;
    EXPECT_FALSE(queue.finish(error));
    EXPECT_NE(std::string::npos, error.find("f.png")) << error;
    EXPECT_FALSE(queue.add(out / "g.png", p, error));
}

// Two one-pixel images without extensions, as the imaging component under
// Wine writes them: each gets a graphic control extension with the delay,
// and the file a loop-forever application extension after its header.
TEST(RenderGif, TimingIsAddedToEveryImage) {
    const std::vector<BYTE> image = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x00,   // descriptor, no colour table
                                     2, 2, 0x4C, 0x01, 0};               // LZW size, one sub-block, end
    std::vector<BYTE> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x00, 0, 0};   // screen, no table
    for (int i = 0; i < 2; ++i) gif.insert(gif.end(), image.begin(), image.end());
    gif.push_back(0x3B);
    std::string error;
    ASSERT_TRUE(txhost::SetGifTiming(gif, 4, error)) << error;
    std::vector<BYTE> expected(gif.begin(), gif.begin() + 13);
    const BYTE loop[] = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    const BYTE control[] = {0x21, 0xF9, 4, 0, 4, 0, 0, 0};   // delay 4 hundredths
    expected.insert(expected.end(), loop, loop + sizeof loop);
    for (int i = 0; i < 2; ++i) {
        expected.insert(expected.end(), control, control + sizeof control);
        expected.insert(expected.end(), image.begin(), image.end());
    }
    expected.push_back(0x3B);
    EXPECT_EQ(expected, gif);

    // Run again, the file keeps one loop extension and sets the delay anew.
    ASSERT_TRUE(txhost::SetGifTiming(gif, 10, error)) << error;
    expected[13 + sizeof loop + 4] = 10;
    expected[13 + sizeof loop + sizeof control + image.size() + 4] = 10;
    EXPECT_EQ(expected, gif);

    std::vector<BYTE> cut(gif.begin(), gif.end() - 5);
    const std::vector<BYTE> before = cut;
    EXPECT_FALSE(txhost::SetGifTiming(cut, 4, error));
    EXPECT_EQ(before, cut);
}

// The instance settings reach the module: the wipe's dwParam0 is its
// direction, so right to left gives another middle frame than the default.
TEST(RenderOutputs, ParametersReachTheModule) {
    Renders r;
    txhost::RenderOptions o;
    o.effect = "WIPE";
    o.width = 64;
    o.height = 48;
    o.frames = 3;
    o.outFolder = r.out / "ltr";
    ASSERT_EQ(0, txhost::RunRender(o));
    o.param0 = 1;
    o.outFolder = r.out / "rtl";
    ASSERT_EQ(0, txhost::RunRender(o));
    txhost::Imaging imaging;
    Picture ltr, rtl;
    std::string error;
    ASSERT_TRUE(imaging.read(r.out / "ltr\\frame0002.png", 0, 0, ltr, error)) << error;
    ASSERT_TRUE(imaging.read(r.out / "rtl\\frame0002.png", 0, 0, rtl, error)) << error;
    EXPECT_NE(ltr.bits, rtl.bits);
    // Keys 0:0, 1:1, 2:0 bring the last frame back to the first source.
    o.param0.reset();
    o.keys = {{0, 0.0f}, {1, 1.0f}, {2, 0.0f}};
    o.outFolder = r.out / "keys";
    ASSERT_EQ(0, txhost::RunRender(o));
    Picture first, back;
    ASSERT_TRUE(imaging.read(r.out / "keys\\frame0001.png", 0, 0, first, error)) << error;
    ASSERT_TRUE(imaging.read(r.out / "keys\\frame0003.png", 0, 0, back, error)) << error;
    EXPECT_EQ(first.bits, back.bits);
    // Progress 1 then 0 (--at 1,0): the second source first.
    o.keys = {{0, 1.0f}, {1, 0.0f}};
    o.frames = 2;
    o.outFolder = r.out / "at";
    ASSERT_EQ(0, txhost::RunRender(o));
    Picture atFirst, atLast, last;
    ASSERT_TRUE(imaging.read(r.out / "at\\frame0001.png", 0, 0, atFirst, error)) << error;
    ASSERT_TRUE(imaging.read(r.out / "at\\frame0002.png", 0, 0, atLast, error)) << error;
    ASSERT_TRUE(imaging.read(r.out / "ltr\\frame0003.png", 0, 0, last, error)) << error;
    EXPECT_EQ(last.bits, atFirst.bits);
    EXPECT_EQ(first.bits, atLast.bits);
}

// The command in a process of its own: Y4M on stdout, errors with their
// exit codes and no file left behind, and no progress noise when stderr is
// a file.
TEST(RenderCommand, StdoutAndErrors) {
    Installation inst;
    Output y = inst.run("render WIPE --size 16x8 --frames 2 --y4m -");
    ASSERT_EQ(0, y.exitCode) << y.err;
    EXPECT_EQ(0u, y.out.find("YUV4MPEG2 W16 H8 F25:1")) << y.out.substr(0, 40);
    EXPECT_EQ(std::string::npos, y.err.find('\r'));
    EXPECT_TRUE(Has(y.err, "2 frames of 16x8 written to stdout (YUV4MPEG2)")) << y.err;

    struct Case {
        const char* args;
        int exitCode;
        const char* message;
    } cases[] = {
        {"render NOSUCH --gif out.gif", 2, "no effect is named \"NOSUCH\""},
        {"render WIPE missing.png other.png --gif out.gif", 1, "no such file"},
        {"render WIPE --keys 3:0,4:1 --gif out.gif", 2, "--keys takes FRAME:VALUE pairs"},
        {"render WIPE --size 0x9 --gif out.gif", 2, "--size takes WxH"},
        {"render WIPE --param0 x --gif out.gif", 2, "--param0 takes a number"},
    };
    for (const Case& c : cases) {
        Output r = inst.run(c.args);
        EXPECT_EQ(c.exitCode, r.exitCode) << c.args << "\n" << r.err;
        EXPECT_TRUE(Has(r.err, c.message)) << c.args << "\n" << r.err;
        EXPECT_FALSE(FileExists(inst.folder() + "out.gif")) << c.args;
        EXPECT_FALSE(FileExists(inst.folder() + "frames")) << c.args;
    }
}

TEST(Gallery, SheetOfEveryTransition) {
    Installation inst;
    Output g = inst.run("gallery --sheet g.png");
    ASSERT_EQ(0, g.exitCode) << g.err;
    EXPECT_TRUE(Has(g.err, "2 transitions drawn into ")) << g.err;
    EXPECT_TRUE(Has(g.err, "g.png\n")) << g.err;
    txhost::Imaging imaging;
    Picture sheet;
    std::string error;
    ASSERT_TRUE(imaging.read(inst.folder() + "g.png", 0, 0, sheet, error)) << error;
    // A label column of 150, three 160 x 120 pictures, two rows.
    EXPECT_EQ(8 + (150 + 8) + 3 * (160 + 8), sheet.header.biWidth);
    EXPECT_EQ(8 + (16 + 8) + 2 * (120 + 16 + 8), sheet.header.biHeight);

    for (const char* args : {"gallery", "gallery --sheet", "gallery --sheet a.png --size 4x4", "gallery --x"}) {
        Output bad = inst.run(args);
        EXPECT_EQ(2, bad.exitCode) << args;
        EXPECT_TRUE(Has(bad.err, "usage: txhost gallery --sheet FILE.png")) << args;
    }
    EXPECT_FALSE(FileExists(inst.folder() + "a.png"));

    ASSERT_TRUE(DeleteFileA((inst.effects() + "WIPE.TXE").c_str()));
    ASSERT_TRUE(DeleteFileA((inst.effects() + "DISSOLVE.TXE").c_str()));
    Output none = inst.run("gallery --sheet empty.png");
    EXPECT_EQ(1, none.exitCode);
    EXPECT_FALSE(FileExists(inst.folder() + "empty.png"));
}

}  // namespace
