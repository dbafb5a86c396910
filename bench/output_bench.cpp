// What txhost's outputs cost a frame: the Y4M colour conversion at 1920 x
// 1080 (full and TV range) against a one-thread and an all-core dissolve
// frame of the same size measured in the same run, the Y4M reader's
// conversion (4:2:0 TV range to 24-bit, on every core as it runs) against
// the all-core dissolve, and a GIF frame at
// 720 x 576 (dither, LZW, write) and at 1920 x 1080.  Medians of fresh
// frames; reads DISSOLVE.TXE from build/dist/EFFECTS.
#include <windows.h>
#include <stdio.h>
#include <string>
#include <vector>
#include "bench_timing.h"
#include "render/gif_writer.h"
#include "render/tiles.h"
#include "render/y4m_reader.h"
#include "render/y4m_writer.h"
#include "zfctxmodule.h"

namespace {

constexpr int kRuns = 25, kFrames = 4;

// Frames of a moving pattern with gradients, so neither the dither nor the
// LZW coder meets a flat picture.
std::vector<txhost::Picture> frames(LONG w, LONG h) {
    std::vector<txhost::Picture> out(kFrames);
    for (int n = 0; n < kFrames; ++n) {
        out[n].resize(w, h);
        for (LONG y = 0; y < h; ++y)
            for (LONG x = 0; x < w; ++x) {
                BYTE* p = &out[n].bits[(size_t)y * out[n].stride() + (size_t)x * 3];
                p[0] = (BYTE)(x * 255 / w);
                p[1] = (BYTE)(y * 255 / h + n * 9);
                p[2] = (BYTE)((x ^ y) + n * 31);
            }
    }
    return out;
}

std::string programFolder() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dir(path, n);
    return dir.substr(0, dir.find_last_of('\\') + 1);
}

// One dissolve frame at progress 0.5 with the module on `threads` threads.
double dissolveFrame(std::vector<txhost::Picture>& f, const char* threads) {
    SetEnvironmentVariableA("ZFCTX_TXE_THREADS", threads);
    HMODULE m = LoadLibraryA((programFolder() + "..\\..\\dist\\EFFECTS\\DISSOLVE.TXE").c_str());
    SetEnvironmentVariableA("ZFCTX_TXE_THREADS", nullptr);
    auto render = m ? reinterpret_cast<TXE_RENDER_ENTRY>(reinterpret_cast<void*>(GetProcAddress(m, "TxEffectRender")))
                    : nullptr;
    if (!render) return 0;
    int k = 0;
    const double t = bench::MedianOf(kRuns, [&] {
        txhost::Picture& a = f[k % kFrames];
        txhost::Picture& b = f[(k + 1) % kFrames];
        txhost::Picture& target = f[(k + 2) % kFrames];
        ++k;
        VXAPPLYPARAM p{};
        zfc::PlaceImages(p, &target.header, target.bits.data(), &a.header, a.bits.data(), &b.header, b.bits.data());
        p.fProgress = 0.5f;
        zfc::PlaceTile(p, {0, 0, a.header.biWidth, a.header.biHeight});
        render(TXE_CMD_RENDER, &p, 0);
    });
    FreeLibrary(m);
    return t;
}

double gifFrame(const std::vector<txhost::Picture>& f) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string path = std::string(temp) + "zfc_output_bench.gif";
    txhost::GifWriter gif;
    std::string error;
    if (!gif.open(path, error)) return 0;
    int k = 0;
    const double t = bench::MedianOf(kRuns, [&] { gif.add(f[k++ % kFrames], 4, error); });
    gif.close(error);
    DeleteFileA(path.c_str());
    return t;
}

}  // namespace

int main() {
    std::vector<txhost::Picture> hd = frames(1920, 1080), pal = frames(720, 576);
    std::vector<BYTE> planes;
    int k = 0;
    const double full = bench::MedianOf(kRuns, [&] { txhost::PictureToYuv420(hd[k++ % kFrames], planes, false); });
    const double tv = bench::MedianOf(kRuns, [&] { txhost::PictureToYuv420(hd[k++ % kFrames], planes, true); });
    // Fresh 4:2:0 frames for the reader: the writer's output of the frames.
    std::vector<std::vector<BYTE>> yuv(kFrames);
    for (int n = 0; n < kFrames; ++n) txhost::PictureToYuv420(hd[n], yuv[n], true);
    txhost::Y4mFormat format;
    std::string error;
    txhost::ParseY4mHeader("W1920 H1080 C420jpeg XCOLORRANGE=LIMITED", format, error);
    std::vector<txhost::Picture> read(kFrames);
    const double reader = bench::MedianOf(kRuns, [&] {
        txhost::YuvToPicture(format, yuv[k % kFrames].data(), read[k % kFrames]);
        ++k;
    });
    const double one = dissolveFrame(hd, "1"), all = dissolveFrame(hd, nullptr);
    printf("median of %d runs over %d frames\n", kRuns, kFrames);
    printf("dissolve frame 1920 x 1080: one thread %.3f ms, every core %.3f ms\n", one * 1e3, all * 1e3);
    printf("Y4M conversion 1920 x 1080: full range %.3f ms (%.2f x the one-thread dissolve), TV range %.3f ms "
           "(%.2f x)\n",
           full * 1e3, one > 0 ? full / one : 0, tv * 1e3, one > 0 ? tv / one : 0);
    printf("Y4M reader 1920 x 1080 (4:2:0 TV range to 24-bit): %.3f ms (%.2f x the all-core dissolve; goal at most "
           "1.00)\n",
           reader * 1e3, all > 0 ? reader / all : 0);
    const double gifPal = gifFrame(pal), gifHd = gifFrame(hd);
    printf("GIF frame (dither, LZW, write): 720 x 576 %.2f ms (goal 30 ms), 1920 x 1080 %.2f ms\n", gifPal * 1e3,
           gifHd * 1e3);
    return 0;
}
