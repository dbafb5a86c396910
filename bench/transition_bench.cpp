// Per-frame cost of every shipped transition at 1080p, 24-bit, on one thread
// and on every core (the modules cut their tiles into bands of rows, see
// effects/common/txe_fork.h), against the floor of a weighted blend of two
// fresh frames on one thread and on every core, as one tile and as 4 x 3
// tiles (the manager renders in the instance's tiles), and against ffmpeg's
// xfade filter when run_transition_bench.sh hands in its figures.  Then: the
// dissolve, the soft iris, the blur and the zoom on 1, 2, 4, 8 and all
// threads; where cutting a tile into bands starts to pay; and one pass of
// every transition at 3840 x 2160.
//
//   transition_bench.exe [xfade times file]
//   transition_bench.exe bands        only where cutting a tile pays
//   transition_bench.exe scaling      only the table of thread counts
//
// Frames rotate through four sets of three (75 MB at 1080p), more than the
// caches hold, so every render and the floor read frames fresh from memory,
// as an editor's do.  The xfade file has lines "<transition> <ms per frame
// on one thread> <ms per frame with ffmpeg's default threads>".  Prints
// medians and ratios; reads the modules of build/dist/EFFECTS.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "bench_timing.h"
#include "render/tiles.h"
#include "txe_fork.h"
#include "zfctxmodule.h"

namespace {

constexpr int kSets = 4;   // 4 x 3 frames of 6.2 MB at 1080p: 75 MB
int gRuns = 24;

// The frame size in use, and its frames.
LONG gWidth = 1920, gHeight = 1080;
size_t gStride = 0, gBytes = 0;

struct Frame {
    BITMAPINFOHEADER header{};
    BYTE* bits;
    explicit Frame(BYTE seed) {
        header.biSize = sizeof header;
        header.biWidth = gWidth;
        header.biHeight = gHeight;
        header.biPlanes = 1;
        header.biBitCount = 24;
        bits = static_cast<BYTE*>(VirtualAlloc(nullptr, gBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        for (size_t i = 0; i < gBytes; ++i) bits[i] = (BYTE)((i / 3 % gWidth) * 7 + (i / gStride) * 3 + seed);
    }
    ~Frame() { VirtualFree(bits, 0, MEM_RELEASE); }
};

struct FrameSet {
    Frame a, b, target;
    explicit FrameSet(int k) : a((BYTE)(10 * k + 1)), b((BYTE)(10 * k + 2)), target((BYTE)(10 * k + 3)) {}
};

std::vector<FrameSet*> gSets;
std::vector<BYTE> gMask;   // for mask transitions: a ramp of the frame's size

// Frames (and the mask) of width x height, `sets` sets of them.
void useFrames(LONG width, LONG height, int sets) {
    for (FrameSet* s : gSets) delete s;
    gSets.clear();
    gWidth = width;
    gHeight = height;
    gStride = ((size_t)width * 3 + 3) & ~(size_t)3;
    gBytes = gStride * height;
    for (int k = 0; k < sets; ++k) gSets.push_back(new FrameSet(k));
    const size_t maskStride = ((size_t)width + 3) & ~(size_t)3;
    gMask.assign(maskStride * height, 0);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) gMask[(size_t)y * maskStride + x] = (BYTE)(x * 255 / (width - 1));
}

// Median of gRuns calls of fn(set), each on the next set of frames.
template <class Fn>
double fresh(Fn fn) {
    size_t k = 0;
    return bench::MedianOf(gRuns, [&] { fn(*gSets[k++ % gSets.size()]); });
}

// The floor: out = (a (256 - w) + b w + 128) >> 8, the dissolve's blend.
inline __attribute__((always_inline)) void blendBody(BYTE* d, const BYTE* a, const BYTE* b, size_t n) {
    for (size_t i = 0; i < n; ++i) d[i] = (BYTE)((a[i] * 128u + b[i] * 128u + 128) >> 8);
}
__attribute__((target("sse2"))) void floorSse2(BYTE* d, const BYTE* a, const BYTE* b, size_t n) { blendBody(d, a, b, n); }
__attribute__((target("avx2"))) void floorAvx2(BYTE* d, const BYTE* a, const BYTE* b, size_t n) { blendBody(d, a, b, n); }

struct FloorJob {
    FrameSet* set;
    bool avx2;
};

// The floor on every core: bands of rows through the modules' own fork-join.
void floorBand(const TxeTile& band, const void* context) {
    const FloorJob& job = *static_cast<const FloorJob*>(context);
    const size_t at = (size_t)band.y0 * gStride, n = (size_t)(band.y1 - band.y0) * gStride;
    FrameSet& s = *job.set;
    if (job.avx2) floorAvx2(s.target.bits + at, s.a.bits + at, s.b.bits + at, n);
    else floorSse2(s.target.bits + at, s.a.bits + at, s.b.bits + at, n);
}

struct Floors {
    double copy = 0, sse2 = 0, avx2 = 0, one = 0, all = 0;
};

Floors measureFloors() {
    Floors f;
    f.copy = fresh([](FrameSet& s) { memcpy(s.target.bits, s.a.bits, gBytes); });
    f.sse2 = fresh([](FrameSet& s) { floorSse2(s.target.bits, s.a.bits, s.b.bits, gBytes); });
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) f.avx2 = fresh([](FrameSet& s) { floorAvx2(s.target.bits, s.a.bits, s.b.bits, gBytes); });
    f.one = avx2 && f.avx2 < f.sse2 ? f.avx2 : f.sse2;
    TxeTile frame{};
    frame.frameWidth = frame.x1 = gWidth;
    frame.frameHeight = frame.y1 = gHeight;
    f.all = fresh([&](FrameSet& s) {
        const FloorJob job{&s, avx2 && f.avx2 < f.sse2};
        TxeRenderBands(frame, floorBand, &job, 1);
    });
    return f;
}

std::string effectsFolder() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dir(path, n);
    // build/bench/transition_bench/ -> build/dist/EFFECTS/
    return dir.substr(0, dir.find_last_of('\\') + 1) + "..\\..\\dist\\EFFECTS\\";
}

// Sets (or, for null, removes) an environment variable the modules read
// when they are loaded.
void setEnv(const char* name, const char* value) { SetEnvironmentVariableA(name, value); }

struct Loaded {
    HMODULE module = nullptr;
    TXE_RENDER_ENTRY render = nullptr;
    EFFDESC desc{};
    // threads 0: as many as the module chooses (every processor).
    Loaded(const std::string& path, int threads) {
        char count[16];
        snprintf(count, sizeof count, "%d", threads);
        setEnv("ZFCTX_TXE_THREADS", threads > 0 ? count : nullptr);
        module = LoadLibraryA(path.c_str());
        setEnv("ZFCTX_TXE_THREADS", nullptr);
        if (!module) return;
        auto info = reinterpret_cast<TXE_INFO_ENTRY>(reinterpret_cast<void*>(GetProcAddress(module, "TxEffectInfo")));
        render = reinterpret_cast<TXE_RENDER_ENTRY>(reinterpret_cast<void*>(GetProcAddress(module, "TxEffectRender")));
        if (info) info(&desc);
    }
    ~Loaded() {
        if (module) FreeLibrary(module);
    }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
};

struct Params {
    DWORD dwParam0 = 0, dwParam1 = 0xFF00, dwParam2 = 0;
    float fParam1 = 0.5f, fParam2 = 0.5f;
};

VXAPPLYPARAM blockOf(const Loaded& m, const Params& params) {
    VXAPPLYPARAM p{};
    TxeCopyInstanceFields(p, params);
    p.fProgress = 0.5f;
    if (m.desc.dwEffectFlags & TXE_EF_MASK) {
        p.pMaskBits = gMask.data();
        p.dwFlags = TXE_IF_MASK;
    }
    return p;
}

void setImages(VXAPPLYPARAM& p, FrameSet& s) {
    zfc::PlaceImages(p, &s.target.header, s.target.bits, &s.a.header, s.a.bits, &s.b.header, s.b.bits);
}

// One frame at progress 0.5 in columns x rows tiles, the manager's layout.
double timeRender(const Loaded& m, const Params& params, int columns, int rows) {
    VXAPPLYPARAM p = blockOf(m, params);
    const std::vector<zfc::TileRect> tiles = zfc::TileGrid(gWidth, gHeight, columns, rows).all();
    return fresh([&](FrameSet& s) {
        setImages(p, s);
        for (const zfc::TileRect& tile : tiles) {
            zfc::PlaceTile(p, tile);
            m.render(TXE_CMD_RENDER, &p, 0);
        }
    });
}

// One tile of whole rows across the middle of the frame.
double timeTile(const Loaded& m, const Params& params, LONG rows) {
    VXAPPLYPARAM p = blockOf(m, params);
    p.nTileX = 0;
    p.nTileWidth = gWidth;
    p.nTileY = (gHeight - rows) / 2;
    p.nTileHeight = rows;
    return fresh([&](FrameSet& s) {
        setImages(p, s);
        m.render(TXE_CMD_RENDER, &p, 0);
    });
}

struct Counterpart {
    const char* xfade;
    const char* file;
    Params params;
};

// Cases without an xfade counterpart worth seeing besides each module's
// default: the wide soft edges that used to be slow.
const Counterpart kExtras[] = {
    {nullptr, "WIPE.TXE", {0, 0xFF00, 200}},
    {nullptr, "WIPE.TXE", {0, 0xFF00, 1920}},
    {nullptr, "DIP.TXE", {2, 0x3366CC}},
    {nullptr, "BLUR.TXE", {0}},
};

// What a user can pick: each value of a module's choice of dwParam0 (its
// variants; a module without one, its defaults) and each of its presets,
// read from the module's own description (TxEffectParams).
struct Pick {
    std::string label;   // "SLICES.TXE 4 (hrslice-like)" or "hrslice"
    std::string file;
    std::string preset;  // the preset's name, or empty for a variant
    Params params;
};

std::vector<Pick> picksOf(const std::string& dir, const std::string& file) {
    std::vector<Pick> picks;
    Loaded m(dir + file, 1);
    if (!m.render) return picks;
    Params defaults;
    defaults.dwParam0 = m.desc.dwDefaultParam0;
    std::vector<BYTE> block;
    auto entry = reinterpret_cast<TXE_PARAMS_ENTRY>(
        reinterpret_cast<void*>(GetProcAddress(m.module, "TxEffectParams")));
    const int size = entry ? entry(nullptr, 0) : 0;
    if (size >= (int)sizeof(TXEPARAMS)) {
        block.resize((size_t)size);
        if (entry(block.data(), size) != size) block.clear();
    }
    if (block.empty()) {
        picks.push_back({file + " (defaults)", file, "", defaults});
        return picks;
    }
    TXEPARAMS h;
    memcpy(&h, block.data(), sizeof h);
    const BYTE* params = block.data() + h.cbHeader;
    const BYTE* choices = params + (size_t)h.nParams * h.cbParam;
    const BYTE* presets = choices + (size_t)h.nChoices * h.cbChoice;
    bool variants = false;
    for (WORD i = 0; i < h.nParams && !variants; ++i) {
        TXEPARAM p;
        memcpy(&p, params + (size_t)i * h.cbParam, sizeof p);
        if (p.nField != TXE_FIELD_PARAM0 || p.nKind != TXE_KIND_CHOICE) continue;
        variants = true;
        for (WORD c = 0; c < p.nChoices; ++c) {
            TXECHOICE choice;
            memcpy(&choice, choices + (size_t)(p.nFirstChoice + c) * h.cbChoice, sizeof choice);
            Params v = defaults;
            v.dwParam0 = TxeParamPut(&p, v.dwParam0, choice.dwValue);
            char label[80];
            snprintf(label, sizeof label, "%s %lu %s", file.c_str(),
                     (unsigned long)(v.dwParam0 & (TxeParamMask(&p) << p.nFirstBit)), choice.szName);
            picks.push_back({label, file, "", v});
        }
    }
    if (!variants) picks.push_back({file + " (defaults)", file, "", defaults});
    for (WORD i = 0; i < h.nPresets; ++i) {
        TXEPRESET s;
        memcpy(&s, presets + (size_t)i * h.cbPreset, sizeof s);
        Params v = defaults;
        TxePutPresetFields(v, s);
        picks.push_back({std::string(s.szName) + " = " + file, file, s.szName, v});
    }
    return picks;
}

// xfade's time per frame on one thread and with ffmpeg's default threads.
struct Xfade {
    double one = 0, all = 0;
};

std::map<std::string, Xfade> readXfade(const char* path) {
    std::map<std::string, Xfade> times;
    FILE* f = path ? fopen(path, "r") : nullptr;
    if (!f) return times;
    char line[160], name[64];
    Xfade x;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "%63s %lf %lf", name, &x.one, &x.all) >= 2) times[name] = x;
    fclose(f);
    return times;
}

// The transitions whose per-pixel work makes them the heavy ones: at least
// twice as fast as xfade with its threads.
bool heavy(const char* xfade) {
    static const char* const names[] = {"circleopen", "circleclose", "circlecrop", "radial",  "dissolve",
                                        "distance",   "pixelize",    "zoomin",     "hblur",   "diagtl",
                                        "diagtr",     "diagbl",      "diagbr",     "squeezeh", "squeezev",
                                        "hrslice",    "hlslice",     "vdslice",    "vuslice"};
    for (const char* n : names)
        if (xfade && strcmp(n, xfade) == 0) return true;
    return false;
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
    int floorMissed = 0, xfadeMissed = 0;
};

// One transition: one thread against the one-thread floor, every core
// against the all-core floor (goal: at most 2 x), 4 x 3 tiles on every
// core, and xfade with its default threads (goal: not slower, the heavy
// ones at least 2 x faster).
void row(const char* label, const std::string& path, const Params& params, const Floors& floors,
         const char* xfadeName, const Xfade* xfade, Goals& goals) {
    double one, all, tiled;
    {
        Loaded m(path, 1);
        if (!m.render) return;
        one = timeRender(m, params, 1, 1);
    }
    {
        Loaded m(path, 0);
        all = timeRender(m, params, 1, 1);
        tiled = timeRender(m, params, 4, 3);
    }
    const double x1 = one / floors.one, xa = all / floors.all;
    goals.floorMissed += xa > 2.0;
    printf("%-40s %7.3f %5.2f %7.3f %5.2f%s %6.2f %7.3f %5.2f", label, one * 1e3, x1, all * 1e3, xa,
           xa > 2.0 ? "!" : " ", one / all, tiled * 1e3, tiled / all);
    if (xfade) {
        const double need = heavy(xfadeName) ? 2.0 : 1.0, faster = xfade->all / (all * 1e3);
        goals.xfadeMissed += faster < need;
        printf(" %7.2f %7.2f %6.1f%s", xfade->one, xfade->all, faster, faster < need ? "!" : " ");
    }
    printf("\n");
}

const char* const kHeading =
    "%-40s %7s %5s %7s %6s %6s %7s %5s %7s %7s %6s\n";

void printHeading(const char* what) {
    printf(kHeading, what, "1 thr", "xfl1", "all ms", "xflA", "1/all", "4x3 ms", "/1x1", "xf 1 ms",
           "xf all", "faster");
}

// A module with parameters, for the tables of thread counts.
struct Case {
    const char* label;
    const char* file;
    Params params;
};

// 1, 2, 4, 8 and every thread (0: the module's own choice).
const int kThreadCounts[] = {1, 2, 4, 8, 0};

// Times on each thread count, in `unit`s: the first alone, the others with
// their speed-up against it.
void printTimes(const std::vector<double>& times, double unit, const char* first) {
    printf(first, times[0] * unit);
    for (size_t i = 1; i < times.size(); ++i) printf(" %7.3f (%4.2f)", times[i] * unit, times[0] / times[i]);
    printf("\n");
}

// Per-frame times of a few modules on 1, 2, 4, 8 and every thread.
void scalingTable(const std::string& dir) {
    const Case cases[] = {
        {"DISSOLVE.TXE (fade)", "DISSOLVE.TXE", {0}},
        {"IRIS.TXE soft 1100 (circleopen)", "IRIS.TXE", {0, 0xFF00, 1100}},
        {"BLUR.TXE both ways", "BLUR.TXE", {0}},
        {"ZOOM.TXE (zoomin)", "ZOOM.TXE", {0}},
    };
    printf("\nthreads, ms a frame (speed-up against one)   %8s %14s %14s %14s %14s\n", "1", "2", "4", "8",
           "all");
    for (const Case& c : cases) {
        printf("%-44s", c.label);
        std::vector<double> times;
        for (int n : kThreadCounts) {
            Loaded m(dir + c.file, n);
            times.push_back(timeRender(m, c.params, 1, 1));
        }
        printTimes(times, 1e3, " %8.3f");
    }
}

// A tile of whole rows on 1, 2, 4, 8 or every thread, whatever its size
// (ZFCTX_TXE_BAND_PIXELS 1): where waking threads starts to pay
// (kTxeBandPixels).
void bandTable(const std::string& dir) {
    const Case cases[] = {
        {"DISSOLVE.TXE", "DISSOLVE.TXE", {0}},
        {"IRIS.TXE soft 1100", "IRIS.TXE", {0, 0xFF00, 1100}},
    };
    const LONG rows[] = {4, 8, 16, 32, 64, 128, 256, 540};
    printf("\none tile of 1920-pixel rows on 1 .. all threads, microseconds (speed-up against one)\n");
    printf("%-24s %6s %8s %8s %14s %14s %14s %14s\n", "", "rows", "pixels", "1", "2", "4", "8", "all");
    setEnv("ZFCTX_TXE_BAND_PIXELS", "1");
    for (const Case& c : cases) {
        // One load at a time: a second load of a loaded module is the same
        // module, with the thread count of the first.
        std::vector<std::vector<double>> times(sizeof rows / sizeof rows[0]);
        for (int n : kThreadCounts) {
            Loaded m(dir + c.file, n);
            for (size_t j = 0; j < times.size(); ++j) times[j].push_back(timeTile(m, c.params, rows[j]));
        }
        for (size_t j = 0; j < times.size(); ++j) {
            printf("%-24s %6ld %8ld", c.label, rows[j], rows[j] * gWidth);
            printTimes(times[j], 1e6, " %8.1f");
        }
    }
    setEnv("ZFCTX_TXE_BAND_PIXELS", nullptr);
}

void printFloors(const Floors& f) {
    printf("%ld x %ld x 24 bits, %zu bytes a frame, %zu sets of 3 frames rotated, median of %d runs\n", gWidth,
           gHeight, gBytes, gSets.size(), gRuns);
    printf("copy of one frame %.3f ms; weighted blend of two: SSE2 %.3f ms, AVX2 %.3f ms -> floor %.3f ms; "
           "on %d threads %.3f ms (%.2f x)\n\n",
           f.copy * 1e3, f.sse2 * 1e3, f.avx2 * 1e3, f.one * 1e3, TxeThreads(), f.all * 1e3, f.one / f.all);
}

}  // namespace

// Every variant and every preset of every module at the frame size in use:
// one thread, every core, the all-core floor's multiple (goal: at most 2 x),
// and for a preset with xfade's name xfade with its default threads (goal:
// not slower, the heavy ones at least 2 x faster).  ZFCTX_BENCH_ONLY (a
// start of a module's file name) narrows it to one module.
Goals everyPick(const std::string& dir, const Floors& floors, const std::map<std::string, Xfade>& xfade) {
    char only[64] = "";
    GetEnvironmentVariableA("ZFCTX_BENCH_ONLY", only, sizeof only);
    printf("%-34s %7s %6s %7s %6s %6s %8s %8s %7s\n", "variant or preset, progress 0.5", "1 thr", "x fl1",
           "all ms", "x flA", "1/all", "xf 1 ms", "xf all", "faster");
    Goals goals;
    for (const std::string& file : moduleFiles(dir)) {
        if (*only && file.compare(0, strlen(only), only) != 0) continue;
        for (const Pick& pick : picksOf(dir, file)) {
            double one, all;
            {
                Loaded m(dir + file, 1);
                one = timeRender(m, pick.params, 1, 1);
            }
            {
                Loaded m(dir + file, 0);
                all = timeRender(m, pick.params, 1, 1);
            }
            const double xa = all / floors.all;
            goals.floorMissed += xa > 2.0;
            printf("%-34s %7.3f %6.2f %7.3f %6.2f%s %5.2f", pick.label.c_str(), one * 1e3, one / floors.one,
                   all * 1e3, xa, xa > 2.0 ? "!" : " ", one / all);
            auto it = pick.preset.empty() ? xfade.end() : xfade.find(pick.preset);
            if (it != xfade.end()) {
                const double need = heavy(pick.preset.c_str()) ? 2.0 : 1.0, faster = it->second.all / (all * 1e3);
                goals.xfadeMissed += faster < need;
                printf(" %8.2f %8.2f %6.1f%s", it->second.one, it->second.all, faster, faster < need ? "!" : " ");
            }
            printf("\n");
        }
    }
    return goals;
}

int main(int argc, char** argv) {
    TxeChooseThreads();   // the all-core floor cuts its frame as the modules do
    useFrames(1920, 1080, kSets);
    if (argc > 1 && strcmp(argv[1], "bands") == 0) {   // only where cutting pays
        bandTable(effectsFolder());
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "scaling") == 0) {   // only the scaling table
        scalingTable(effectsFolder());
        return 0;
    }
    // "every [xfade times file]": only the tables of every variant and preset.
    const bool everyOnly = argc > 1 && strcmp(argv[1], "every") == 0;
    const char* xfadeFile = everyOnly ? (argc > 2 ? argv[2] : nullptr) : (argc > 1 ? argv[1] : nullptr);
    const std::map<std::string, Xfade> xfade = readXfade(xfadeFile);
    const Floors floors = measureFloors();
    printFloors(floors);
    const std::string dir = effectsFolder();
    const Goals goals = everyPick(dir, floors, xfade);
    printf("\n1920 x 1080, goals missed (marked !): %d on every core above 2 x the all-core floor, %d slower "
           "than xfade with its threads (the heavy ones: less than 2 x faster)%s\n",
           goals.floorMissed, goals.xfadeMissed,
           xfade.empty() ? " (no xfade figures: see run_transition_bench.sh)" : "");

    if (!everyOnly) {
        // A few cases in 4 x 3 tiles, as the manager renders an instance's
        // tiles, and the dissolve at each kernel level (not in the goals).
        printf("\n");
        printHeading("tiles and kernel levels");
        Goals extra;
        for (const Counterpart& c : kExtras) {
            char label[80];
            snprintf(label, sizeof label, "%s %lu, dwParam1 0x%lX, dwParam2 %lu", c.file, c.params.dwParam0, c.params.dwParam1,
                     c.params.dwParam2);
            row(label, dir + c.file, c.params, floors, nullptr, nullptr, extra);
        }
        for (const char* level : {"scalar", "sse2", "avx2"}) {
            setEnv("ZFCTX_TXE_KERNELS", level);
            char label[80];
            snprintf(label, sizeof label, "DISSOLVE.TXE, %s kernels", level);
            row(label, dir + "DISSOLVE.TXE", Params{}, floors, nullptr, nullptr, extra);
        }
        setEnv("ZFCTX_TXE_KERNELS", nullptr);
        {
            Loaded m(dir + "DISSOLVE.TXE", 1);
            if (m.render) {
                const double whole = timeRender(m, Params{}, 1, 1), bands = timeRender(m, Params{}, 1, 12);
                printf("%-40s %7.3f ms in 1 x 12 bands of whole rows: %.2f x one tile (one thread)\n",
                       "DISSOLVE.TXE", whole * 1e3, bands / whole);
            }
        }
        scalingTable(dir);
        bandTable(dir);
    }

    // Every variant and preset again at 3840 x 2160: two sets of frames
    // (300 MB) still miss the caches.
    printf("\n");
    useFrames(3840, 2160, 2);
    gRuns = 12;
    const Floors big = measureFloors();
    printFloors(big);
    const Goals bigGoals = everyPick(dir, big, {});
    printf("\n3840 x 2160: %d on every core above 2 x the all-core floor\n", bigGoals.floorMissed);
    return 0;
}
