// Per-frame cost of every shipped transition at 1080p, 24-bit, one thread,
// against the floor of a weighted blend of two fresh frames, as one tile and
// as 4 x 3 tiles (the manager renders in the instance's tiles), and against
// ffmpeg's xfade filter when run_transition_bench.sh hands in its figures.
//
//   transition_bench.exe [xfade times file]
//
// Frames rotate through four sets of three (75 MB), more than the caches
// hold, so every render and the floor read frames fresh from memory, as an
// editor's do.  The xfade file has lines "<transition> <ms per frame>".
// Prints medians and ratios; reads the modules of build/dist/EFFECTS.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "bench_timing.h"
#include "render/tiles.h"
#include "zfctxmodule.h"

namespace {

constexpr LONG kWidth = 1920, kHeight = 1080;
constexpr size_t kStride = ((size_t)kWidth * 3 + 3) & ~(size_t)3;
constexpr size_t kBytes = kStride * kHeight;
constexpr int kSets = 4;   // 4 x 3 frames of 6.2 MB: 75 MB
constexpr int kRuns = 24;

struct Frame {
    BITMAPINFOHEADER header{};
    BYTE* bits;
    explicit Frame(BYTE seed) {
        header.biSize = sizeof header;
        header.biWidth = kWidth;
        header.biHeight = kHeight;
        header.biPlanes = 1;
        header.biBitCount = 24;
        bits = static_cast<BYTE*>(VirtualAlloc(nullptr, kBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        for (size_t i = 0; i < kBytes; ++i) bits[i] = (BYTE)((i / 3 % kWidth) * 7 + (i / kStride) * 3 + seed);
    }
};

struct FrameSet {
    Frame a, b, target;
    explicit FrameSet(int k) : a((BYTE)(10 * k + 1)), b((BYTE)(10 * k + 2)), target((BYTE)(10 * k + 3)) {}
};

std::vector<FrameSet*> gSets;
std::vector<BYTE> gMask;   // for mask transitions: a ramp of the frame's size

// Median of kRuns calls of fn(set), each on the next set of frames.
template <class Fn>
double fresh(Fn fn) {
    int k = 0;
    return bench::MedianOf(kRuns, [&] { fn(*gSets[k++ % kSets]); });
}

// The floor: out = (a (256 - w) + b w + 128) >> 8, the dissolve's blend.
inline __attribute__((always_inline)) void blendBody(BYTE* d, const BYTE* a, const BYTE* b, size_t n) {
    for (size_t i = 0; i < n; ++i) d[i] = (BYTE)((a[i] * 128u + b[i] * 128u + 128) >> 8);
}
__attribute__((target("sse2"))) void floorSse2(BYTE* d, const BYTE* a, const BYTE* b, size_t n) { blendBody(d, a, b, n); }
__attribute__((target("avx2"))) void floorAvx2(BYTE* d, const BYTE* a, const BYTE* b, size_t n) { blendBody(d, a, b, n); }

std::string effectsFolder() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dir(path, n);
    // build/bench/transition_bench/ -> build/dist/EFFECTS/
    return dir.substr(0, dir.find_last_of('\\') + 1) + "..\\..\\dist\\EFFECTS\\";
}

struct Loaded {
    HMODULE module = nullptr;
    TXE_RENDER_ENTRY render = nullptr;
    EFFDESC desc{};
    explicit Loaded(const std::string& path) {
        module = LoadLibraryA(path.c_str());
        if (!module) return;
        auto info = reinterpret_cast<TXE_INFO_ENTRY>(reinterpret_cast<void*>(GetProcAddress(module, "TxEffectInfo")));
        render = reinterpret_cast<TXE_RENDER_ENTRY>(reinterpret_cast<void*>(GetProcAddress(module, "TxEffectRender")));
        if (info) info(&desc);
    }
    ~Loaded() {
        if (module) FreeLibrary(module);
    }
};

struct Params {
    DWORD p0 = 0, p1 = 0xFF00, p2 = 0;
    float f1 = 0.5f, f2 = 0.5f;
};

// One frame at progress 0.5 in columns x rows tiles, the manager's layout.
double timeRender(const Loaded& m, const Params& params, int columns, int rows) {
    VXAPPLYPARAM p{};
    p.dwParam0 = params.p0;
    p.dwParam1 = params.p1;
    p.dwParam2 = params.p2;
    p.fParam1 = params.f1;
    p.fParam2 = params.f2;
    p.fProgress = 0.5f;
    if (m.desc.dwEffectFlags & TXE_EF_MASK) {
        p.pMaskBits = gMask.data();
        p.dwFlags = TXE_EF_MASK;
    }
    const std::vector<zfc::TileRect> tiles = zfc::TileGrid(kWidth, kHeight, columns, rows).all();
    return fresh([&](FrameSet& s) {
        p.pTargetHeader = &s.target.header;
        p.pTargetBits = s.target.bits;
        p.pSrc1Header = &s.a.header;
        p.pSrc1Bits = s.a.bits;
        p.pSrc2Header = &s.b.header;
        p.pSrc2Bits = s.b.bits;
        for (const zfc::TileRect& tile : tiles) {
            zfc::PlaceTile(p, tile);
            m.render(TXE_CMD_RENDER, &p, 0);
        }
    });
}

// xfade's transitions and their counterparts.
struct Counterpart {
    const char* xfade;
    const char* file;
    Params params;
};
const Counterpart kCounterparts[] = {
    {"fade", "DISSOLVE.TXE", {0}},       {"fadefast", "DISSOLVE.TXE", {1}},
    {"fadeslow", "DISSOLVE.TXE", {2}},   {"fadeblack", "DIP.TXE", {0}},
    {"fadewhite", "DIP.TXE", {1}},       {"fadegrays", "DIP.TXE", {3}},
    {"dissolve", "NOISE.TXE", {0}},      {"distance", "DISTANCE.TXE", {0}},
    {"hblur", "BLUR.TXE", {1}},          {"wiperight", "WIPE.TXE", {0}},
    {"wipeleft", "WIPE.TXE", {1}},       {"wipedown", "WIPE.TXE", {2}},
    {"wipeup", "WIPE.TXE", {3}},         {"smoothright", "WIPE.TXE", {4}},
    {"smoothleft", "WIPE.TXE", {5}},     {"smoothdown", "WIPE.TXE", {6}},
    {"smoothup", "WIPE.TXE", {7}},       {"diagtl", "DIAGONAL.TXE", {0}},
    {"diagtr", "DIAGONAL.TXE", {1}},     {"diagbl", "DIAGONAL.TXE", {2}},
    {"diagbr", "DIAGONAL.TXE", {3}},     {"wipetl", "DIAGONAL.TXE", {4}},
    {"wipetr", "DIAGONAL.TXE", {5}},     {"wipebl", "DIAGONAL.TXE", {6}},
    {"wipebr", "DIAGONAL.TXE", {7}},     {"horzopen", "BARNDOOR.TXE", {0}},
    {"horzclose", "BARNDOOR.TXE", {1}},  {"vertopen", "BARNDOOR.TXE", {2}},
    {"vertclose", "BARNDOOR.TXE", {3}},  {"hrslice", "SLICES.TXE", {0}},
    {"hlslice", "SLICES.TXE", {1}},      {"vdslice", "SLICES.TXE", {2}},
    {"vuslice", "SLICES.TXE", {3}},      {"hrwind", "WIND.TXE", {0}},
    {"hlwind", "WIND.TXE", {1}},         {"vdwind", "WIND.TXE", {2}},
    {"vuwind", "WIND.TXE", {3}},         {"radial", "CLOCK.TXE", {0}},
    {"slideleft", "PUSH.TXE", {0}},      {"slideright", "PUSH.TXE", {1}},
    {"slideup", "PUSH.TXE", {2}},        {"slidedown", "PUSH.TXE", {3}},
    {"coverleft", "COVER.TXE", {0}},     {"coverright", "COVER.TXE", {1}},
    {"coverup", "COVER.TXE", {2}},       {"coverdown", "COVER.TXE", {3}},
    {"revealleft", "REVEAL.TXE", {0}},   {"revealright", "REVEAL.TXE", {1}},
    {"revealup", "REVEAL.TXE", {2}},     {"revealdown", "REVEAL.TXE", {3}},
    {"squeezeh", "SQUEEZE.TXE", {0}},    {"squeezev", "SQUEEZE.TXE", {1}},
    {"circleopen", "IRIS.TXE", {0, 0xFF00, 1100}}, {"circleclose", "IRIS.TXE", {4, 0xFF00, 1100}},
    {"circlecrop", "CROP.TXE", {0}},     {"rectcrop", "CROP.TXE", {1}},
    {"pixelize", "PIXELIZE.TXE", {0}},   {"zoomin", "ZOOM.TXE", {0}},
};

// Cases without an xfade counterpart worth seeing besides each module's
// default: the wide soft edges that used to be slow.
const Counterpart kExtras[] = {
    {nullptr, "WIPE.TXE", {0, 0xFF00, 200}},
    {nullptr, "WIPE.TXE", {0, 0xFF00, 1920}},
    {nullptr, "DIP.TXE", {2, 0x3366CC}},
    {nullptr, "BLUR.TXE", {0}},
};

std::map<std::string, double> readXfade(const char* path) {
    std::map<std::string, double> times;
    FILE* f = path ? fopen(path, "r") : nullptr;
    if (!f) return times;
    char name[64];
    double ms;
    while (fscanf(f, "%63s %lf", name, &ms) == 2) times[name] = ms;
    fclose(f);
    return times;
}

std::vector<std::string> moduleFiles(const std::string& dir) {
    std::vector<std::string> files;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "*.TXE").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return files;
    do files.push_back(fd.cFileName);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    return files;
}

struct Goals {
    int floorMissed = 0, tilesMissed = 0, xfadeMissed = 0;
};

void row(const char* label, const Loaded& m, const Params& params, double floor, double xfadeMs,
         Goals& goals) {
    const double whole = timeRender(m, params, 1, 1), tiled = timeRender(m, params, 4, 3);
    const double x = whole / floor, t = tiled / whole;
    goals.floorMissed += x > 3.0;
    goals.tilesMissed += t > 1.15;
    printf("%-40s %7.3f %6.2f%s %7.3f %5.2f%s", label, whole * 1e3, x, x > 3.0 ? "!" : " ", tiled * 1e3, t,
           t > 1.15 ? "!" : " ");
    if (xfadeMs > 0) {
        const double faster = xfadeMs / (whole * 1e3);
        goals.xfadeMissed += faster < 5.0;
        printf(" %8.2f %6.1f%s", xfadeMs, faster, faster < 5.0 ? "!" : " ");
    }
    printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    for (int k = 0; k < kSets; ++k) gSets.push_back(new FrameSet(k));
    const size_t maskStride = ((size_t)kWidth + 3) & ~(size_t)3;
    gMask.resize(maskStride * kHeight);
    for (LONG y = 0; y < kHeight; ++y)
        for (LONG x = 0; x < kWidth; ++x) gMask[(size_t)y * maskStride + x] = (BYTE)(x * 255 / (kWidth - 1));
    const std::map<std::string, double> xfade = readXfade(argc > 1 ? argv[1] : nullptr);

    const double copy = fresh([](FrameSet& s) { memcpy(s.target.bits, s.a.bits, kBytes); });
    const double sse2 = fresh([](FrameSet& s) { floorSse2(s.target.bits, s.a.bits, s.b.bits, kBytes); });
    double floor = sse2, avx2 = 0;
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        avx2 = fresh([](FrameSet& s) { floorAvx2(s.target.bits, s.a.bits, s.b.bits, kBytes); });
        if (avx2 < floor) floor = avx2;
    }
    printf("1920 x 1080 x 24 bits, %zu bytes a frame, %d sets of 3 frames rotated, median of %d runs\n",
           kBytes, kSets, kRuns);
    printf("copy of one frame %.3f ms; weighted blend of two: SSE2 %.3f ms, AVX2 %.3f ms -> floor %.3f ms\n\n",
           copy * 1e3, sse2 * 1e3, avx2 * 1e3, floor * 1e3);
    printf("%-40s %7s %7s %7s %6s %8s %7s\n", "transition at progress 0.5", "1x1 ms", "xfloor", "4x3 ms",
           "4x3/1", "xfade ms", "faster");

    const std::string dir = effectsFolder();
    Goals goals;
    std::set<std::string> measured;
    for (const Counterpart& c : kCounterparts) {
        Loaded m(dir + c.file);
        char label[80];
        snprintf(label, sizeof label, "%s = %s %lu", c.xfade, c.file, c.params.p0);
        auto it = xfade.find(c.xfade);
        if (!m.render) {
            printf("%-40s (no module)\n", label);
            continue;
        }
        row(label, m, c.params, floor, it == xfade.end() ? 0 : it->second, goals);
        if (c.params.p0 == m.desc.dwDefaultParam0 && c.params.p2 == 0) measured.insert(c.file);
    }
    for (const Counterpart& c : kExtras) {
        Loaded m(dir + c.file);
        if (!m.render) continue;
        char label[80];
        snprintf(label, sizeof label, "%s %lu, dwParam1 0x%lX, dwParam2 %lu", c.file, c.params.p0, c.params.p1,
                 c.params.p2);
        row(label, m, c.params, floor, 0, goals);
    }
    // Every other module with a new instance's parameters.
    for (const std::string& file : moduleFiles(dir)) {
        if (measured.count(file)) continue;
        Loaded m(dir + file);
        if (!m.render) continue;
        Params defaults;
        defaults.p0 = m.desc.dwDefaultParam0;
        row((file + " (defaults)").c_str(), m, defaults, floor, 0, goals);
    }

    // The dissolve at each kernel level (not counted in the goals), and in
    // bands of whole rows.
    printf("\n");
    Goals levels;
    for (const char* level : {"scalar", "sse2", "avx2"}) {
        SetEnvironmentVariableA("ZFCTX_TXE_KERNELS", level);
        Loaded m(dir + "DISSOLVE.TXE");
        char label[80];
        snprintf(label, sizeof label, "DISSOLVE.TXE, %s kernels", level);
        if (m.render) row(label, m, Params{}, floor, 0, levels);
    }
    SetEnvironmentVariableA("ZFCTX_TXE_KERNELS", nullptr);
    {
        Loaded m(dir + "DISSOLVE.TXE");
        if (m.render) {
            const double whole = timeRender(m, Params{}, 1, 1), bands = timeRender(m, Params{}, 1, 12);
            printf("%-40s %7.3f ms in 1 x 12 bands of whole rows: %.2f x one tile\n", "DISSOLVE.TXE", whole * 1e3,
                   bands / whole);
        }
    }
    printf("\ngoals missed (marked !): %d above 3 x floor, %d with 4 x 3 tiles above 1.15 x one tile, "
           "%d less than 5 x faster than xfade%s\n",
           goals.floorMissed, goals.tilesMissed, goals.xfadeMissed,
           xfade.empty() ? " (no xfade figures: see run_transition_bench.sh)" : "");
    return 0;
}
