// Per-frame cost of the shipped transitions at 1080p against memory
// bandwidth: each render entry call on a whole 1920 x 1080 24-bit frame, and
// the floors of copying one frame (memcpy) and of reading two frames while
// writing one (a plain byte average).  Reads the modules of build/dist/EFFECTS.  Prints medians.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>
#include "bench_timing.h"
#include "zfctxmodule.h"

namespace {

constexpr LONG kWidth = 1920, kHeight = 1080;
constexpr size_t kStride = ((size_t)kWidth * 3 + 3) & ~(size_t)3;
constexpr size_t kBytes = kStride * kHeight;
constexpr int kRuns = 60;

template <class Fn>
double median(Fn fn) {
    return bench::MedianOf(kRuns, fn);
}

struct Frame {
    BITMAPINFOHEADER header{};
    std::vector<BYTE> bits;
    explicit Frame(BYTE seed) : bits(kBytes) {
        header.biSize = sizeof header;
        header.biWidth = kWidth;
        header.biHeight = kHeight;
        header.biPlanes = 1;
        header.biBitCount = 24;
        for (size_t i = 0; i < kBytes; ++i) bits[i] = (BYTE)(i * 7 + seed);
    }
};

void report(const char* what, double seconds, double floor) {
    printf("%-34s %7.3f ms  %5.1f GB/s  %4.2f x floor\n", what, seconds * 1e3,
           3.0 * kBytes / seconds / 1e9, seconds / floor);
}

}  // namespace

int main() {
    Frame a(1), b(2), target(3);
    volatile BYTE sink = 0;

    double copy = median([&] { memcpy(target.bits.data(), a.bits.data(), kBytes); });
    double average = median([&] {
        BYTE* d = target.bits.data();
        const BYTE *x = a.bits.data(), *y = b.bits.data();
        for (size_t i = 0; i < kBytes; ++i) d[i] = (BYTE)((x[i] + y[i] + 1) >> 1);
    });
    sink = target.bits[kBytes / 2];
    printf("1920 x 1080 x 24 bits, %zu bytes a frame, median of %d runs\n", kBytes, kRuns);
    printf("%-34s %7.3f ms  %5.1f GB/s (two frames moved)\n", "floor: memcpy of one frame", copy * 1e3,
           2.0 * kBytes / copy / 1e9);
    printf("%-34s %7.3f ms  %5.1f GB/s  (the floor below)\n", "floor: average of two frames",
           average * 1e3, 3.0 * kBytes / average / 1e9);

    const struct {
        const char* file;
        const char* what;
        float progress;
        DWORD param0, param2;
        int tilesX, tilesY;
    } cases[] = {
        {"DISSOLVE.TXE", "dissolve at 0.5", 0.5f, 0, 0, 1, 1},
        {"DISSOLVE.TXE", "dissolve at 0.5, 4 x 3 tiles", 0.5f, 0, 0, 4, 3},
        {"DISSOLVE.TXE", "dissolve at 0 (a copy)", 0.0f, 0, 0, 1, 1},
        {"WIPE.TXE", "wipe left to right, hard", 0.5f, 0, 0, 1, 1},
        {"WIPE.TXE", "wipe left to right, soft 200", 0.5f, 0, 200, 1, 1},
        {"WIPE.TXE", "wipe left to right, soft 1920", 0.5f, 0, 1920, 1, 1},
        {"WIPE.TXE", "wipe top to bottom, soft 200", 0.5f, 2, 200, 1, 1},
    };
    char folder[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, folder, sizeof folder);
    std::string dir(folder, n);
    // The installation's modules: build/bench/transition_bench/ -> build/dist/EFFECTS/.
    dir = dir.substr(0, dir.find_last_of('\\') + 1) + "..\\..\\dist\\EFFECTS\\";
    for (const auto& c : cases) {
        HMODULE module = LoadLibraryA((dir + c.file).c_str());
        auto render = module ? reinterpret_cast<TXE_RENDER_ENTRY>(
                                   reinterpret_cast<void*>(GetProcAddress(module, "TxEffectRender")))
                             : nullptr;
        if (!render) {
            printf("%-34s %s not found in %s\n", c.what, c.file, dir.c_str());
            continue;
        }
        VXAPPLYPARAM p{};
        p.pTargetHeader = &target.header;
        p.pTargetBits = target.bits.data();
        p.pSrc1Header = &a.header;
        p.pSrc1Bits = a.bits.data();
        p.pSrc2Header = &b.header;
        p.pSrc2Bits = b.bits.data();
        p.dwParam0 = c.param0;
        p.dwParam2 = c.param2;
        p.fProgress = c.progress;
        const float cw = (float)kWidth / c.tilesX, rh = (float)kHeight / c.tilesY;
        double t = median([&] {
            for (int i = 1; i <= c.tilesX; ++i)
                for (int j = 1; j <= c.tilesY; ++j) {
                    p.nTileX = (LONG)((i - 1) * cw + 0.5f);
                    p.nTileWidth = (LONG)(i * cw + 0.5f) - p.nTileX;
                    p.nTileY = (LONG)((j - 1) * rh + 0.5f);
                    p.nTileHeight = (LONG)(j * rh + 0.5f) - p.nTileY;
                    render(TXE_CMD_RENDER, &p, 0);
                }
        });
        report(c.what, t, average);
        FreeLibrary(module);
    }
    return sink == 0 ? 0 : 0;   // reads the sink, so the floors' stores stay
}
