// Catalog start-up with 300 effect modules, measured in one run, for two
// effect folders: one whose file order is already the catalog order, one
// whose file order is unrelated to it.
//   - vxInit without a cache file: every module loaded and registered, the
//     cache file written;
//   - the same without the scan marker: the benchmark holds the marker file
//     open, as a second scanning process would, so the start-up scans
//     unguarded (one failed open instead of the marker's writes);
//   - the floor under it: each module file loaded and freed once;
//   - vxInit with a valid cache file: the table read from it, no module loaded;
//   - the floor under the cached start-up: reading the 300-record cache file
//     once and one directory search of the effect folder, nothing else;
//   - SortEffectTable on the table as the cache file holds it (the catalog's
//     own sort source, compiled into this program over a table of its own):
//     the exchange sort's cost depends on how far that order is from the
//     catalog order;
//   - vxInit without an effect folder: the fixed part (default DIBs, apply
//     pool, paths, ini setting, an empty cache file).
//   - the marker's possible forms on their own, 300 modules' worth: one file
//     opened and mapped once, its record stored six times per module (the
//     scan's form); the same file rewritten in place with six positioned
//     WriteFile calls per module; a file created, written and closed before
//     each module and deleted after it.
// Prints medians and the ratios.
//
// Runs in its own folder beside its copies of the product DLLs, where it
// generates the EFFECTS folder from the benchmark module in module\ and
// removes it at the end; the cache file goes to a scratch application data
// folder (ZFCTX_APPDATA_DIR).
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>
#include "bench_timing.h"
#include "catalog/effect_table.h"
#include "resource_ids.h"
#include "zfctxeff.h"

namespace {

constexpr int kModules = 300;
constexpr DWORD kCacheRecordSize = 308;
constexpr DWORD kCacheFileSize = 16 + kModules * kCacheRecordSize;

using bench::Median;
using bench::Now;

std::string ProgramFolder() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string s(path, n);
    return s.substr(0, s.find_last_of('\\') + 1);
}

std::string ResString(UINT id) {
    char text[64] = "";
    LoadStringA(GetModuleHandleA("zfctxeffrc.dll"), id, text, sizeof text);
    return text;
}

// Removes the files of a folder (no subfolders are made here) and the folder.
void RemoveFolder(const std::string& folder) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA((folder + fd.cFileName).c_str());
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
}

// Loads of benchmark modules since the last reset (the module counts its
// own loads in this environment variable).
void ResetLoads() { SetEnvironmentVariableA("ZFCTX_FIXTURE_LOADS", nullptr); }
int Loads() {
    char text[16] = "";
    DWORD n = GetEnvironmentVariableA("ZFCTX_FIXTURE_LOADS", text, sizeof text);
    return (n == 0 || n >= sizeof text) ? 0 : atoi(text);
}

DWORD FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA a = {};
    return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a) ? a.nFileSizeLow : 0;
}

struct Setup {
    std::string effects, pattern, cache, appData, marker;
};

class Bench {
public:
    explicit Bench(const Setup& s) : s_(s), buffer_(kCacheFileSize + 1) {}

    // One start-up and its vxEnd; the time of vxInit alone.  `loads` is the
    // number of modules the start-up must have loaded.
    bool startUp(bool withCache, int loads, double* seconds) {
        if (!withCache) DeleteFileA(s_.cache.c_str());
        int r = timedInit(seconds);
        if (r == 1 && Loads() == loads && FileSize(s_.cache) == kCacheFileSize) return true;
        fprintf(stderr, "start-up %s cache: result %d, %d modules loaded, cache file %lu bytes\n",
                withCache ? "with" : "without", r, Loads(), FileSize(s_.cache));
        return false;
    }

    // A start-up without cache file while this program holds the marker
    // open without sharing: the scan cannot open it and runs unguarded.
    bool startUpWithoutMarker(double* seconds) {
        HANDLE held = CreateFileA(s_.marker.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (held == INVALID_HANDLE_VALUE) return false;
        bool ok = startUp(false, kModules, seconds);
        CloseHandle(held);
        DeleteFileA(s_.marker.c_str());
        return ok;
    }

    // The floor: the whole cache file in one read, and one directory search.
    bool floor(double* seconds) {
        double t0 = Now();
        HANDLE f = CreateFileA(s_.cache.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD got = 0;
        if (f != INVALID_HANDLE_VALUE) {
            ReadFile(f, buffer_.data(), static_cast<DWORD>(buffer_.size()), &got, nullptr);
            CloseHandle(f);
        }
        int matches = 0;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA(s_.pattern.c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do ++matches; while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        *seconds = Now() - t0;
        if (got == kCacheFileSize && matches == kModules) return true;
        fprintf(stderr, "floor: read %lu bytes, %d matches\n", got, matches);
        return false;
    }

    // The floor under the start-up without cache file: each module file of
    // the effect folder loaded and freed once, as its registration must.
    bool loadFloor(double* seconds) {
        std::vector<std::string> paths;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA(s_.pattern.c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do paths.push_back(s_.effects + fd.cFileName); while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        ResetLoads();
        double t0 = Now();
        int loaded = 0;
        for (const std::string& path : paths) {
            HMODULE m = LoadLibraryA(path.c_str());
            if (m) {
                ++loaded;
                FreeLibrary(m);
            }
        }
        *seconds = Now() - t0;
        if (loaded == kModules) return true;
        fprintf(stderr, "load floor: %d of %zu modules loaded\n", loaded, paths.size());
        return false;
    }

    // SortEffectTable over the descriptors of the cache file, in file order
    // (the order the start-up sorts), in this program's own table.
    bool sort(double* seconds) {
        if (!floor(seconds)) return false;
        HGLOBAL table = GlobalAlloc(zfc::kTableFlags, kModules * zfc::kDescSize);
        auto* d = static_cast<EFFDESC*>(GlobalLock(table));
        if (!d) return false;
        for (int i = 0; i < kModules; ++i)
            memcpy(d + i, buffer_.data() + 16 + i * kCacheRecordSize + 8, sizeof(EFFDESC));
        GlobalUnlock(table);
        zfc::g_catalog.hEffectTable = table;
        zfc::g_catalog.nEffects = kModules;
        double t0 = Now();
        zfc::SortEffectTable();
        *seconds = Now() - t0;
        zfc::ReleaseEffectTable();
        return true;
    }

    // vxInit without an effect folder; its empty cache file is replaced by
    // the next start-up without cache.
    bool fixedPart(double* seconds) { return timedInit(seconds) == 1 && Loads() == 0; }

private:
    // vxInit, timed alone, and its vxEnd, with the load counter reset first;
    // vxInit's answer.
    int timedInit(double* seconds) {
        ResetLoads();
        char host[] = "";
        double t0 = Now();
        int r = fx_.vxInit(host, 0);
        double t1 = Now();
        fx_.vxEnd();
        *seconds = t1 - t0;
        return r;
    }

    const Setup& s_;
    std::vector<char> buffer_;
    CzTxEffect fx_;
};

// The 300 module file names of one folder order.  A module's group is
// "Bench " + the last character of its base name and its title the base
// name, so the names fix how far the search order is from the catalog order.
std::vector<std::string> ModuleNames(bool catalogOrder) {
    std::vector<std::string> names;
    char name[16];
    for (int i = 0; i < kModules; ++i) {
        if (catalogOrder)   // X<g><nn><g>: sorted by name is sorted by group, then title
            snprintf(name, sizeof name, "X%d%02d%d", i / 30, i % 30, i / 30);
        else                // FX000 .. FX299: each next module in another group
            snprintf(name, sizeof name, "FX%03d", i);
        names.push_back(name);
    }
    return names;
}

bool GenerateModules(const std::string& folder, const std::string& effects,
                     const std::string& extension, const std::vector<std::string>& names) {
    RemoveFolder(effects);
    CreateDirectoryA(effects.c_str(), nullptr);
    const std::string source = folder + "module\\BENCHMOD.TXE";
    for (const std::string& name : names) {
        if (!CopyFileA(source.c_str(), (effects + name + extension).c_str(), FALSE)) {
            fprintf(stderr, "cannot copy %s to %s%s%s\n", source.c_str(), effects.c_str(),
                    name.c_str(), extension.c_str());
            return false;
        }
    }
    return true;
}

struct Figures {
    double uncached, unguarded, loadFloor, cached, floor, sort;
};

// One folder order: start-ups without and with the cache file interleaved
// with the floor and the sort, `rounds` times.
bool Measure(Bench& bench, int rounds, int inner, Figures* f) {
    double t = 0;
    // Warm-up: binds the service library, fills the system's file cache.
    if (!bench.startUp(false, kModules, &t) || !bench.startUp(true, 0, &t)) return false;
    std::vector<double> uncached, unguarded, loadFloor, cached, floor, sort;
    for (int r = 0; r < rounds; ++r) {
        if (!bench.startUp(false, kModules, &t)) return false;
        uncached.push_back(t);
        if (!bench.startUpWithoutMarker(&t)) return false;
        unguarded.push_back(t);
        if (!bench.loadFloor(&t)) return false;
        loadFloor.push_back(t);
        for (int i = 0; i < inner; ++i) {
            if (!bench.startUp(true, 0, &t)) return false;
            cached.push_back(t);
            if (!bench.floor(&t)) return false;
            floor.push_back(t);
            if (!bench.sort(&t)) return false;
            sort.push_back(t);
        }
    }
    *f = Figures{Median(uncached), Median(unguarded), Median(loadFloor), Median(cached),
                 Median(floor), Median(sort)};
    return true;
}

// vxInit with the effect folder moved out of the way.
bool MeasureFixedPart(Bench& bench, const Setup& s, int runs, double* median) {
    const std::string away = s.effects.substr(0, s.effects.size() - 1) + ".away";
    if (!MoveFileA(s.effects.c_str(), away.c_str())) return false;
    std::vector<double> fixed;
    double t = 0;
    for (int i = 0; i < runs && bench.fixedPart(&t); ++i) fixed.push_back(t);
    MoveFileA(away.c_str(), s.effects.c_str());
    if (fixed.size() != static_cast<size_t>(runs)) return false;
    *median = Median(fixed);
    return true;
}

struct MarkerForms {
    double mapped, written, perModule;
};

// The marker's forms over kModules modules, in the application data folder.
bool MeasureMarkerForms(const std::string& marker, int runs, MarkerForms* f) {
    const char record[24] = "FX000.TXE";
    std::vector<double> m, a, b;
    for (int run = 0; run < runs; ++run) {
        double tm = Now();
        HANDLE file = CreateFileA(marker.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, sizeof record, nullptr);
        void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof record) : nullptr;
        if (mapping) CloseHandle(mapping);
        if (!view) return false;
        for (int i = 0; i < kModules * 6; ++i) {
            memcpy(view, record, sizeof record);
            std::atomic_signal_fence(std::memory_order_seq_cst);
        }
        UnmapViewOfFile(view);
        CloseHandle(file);
        DeleteFileA(marker.c_str());
        m.push_back(Now() - tm);

        double t0 = Now();
        HANDLE h = CreateFileA(marker.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                               nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        for (int i = 0; i < kModules * 6; ++i) {
            OVERLAPPED at = {};
            DWORD put = 0;
            WriteFile(h, record, sizeof record, &put, &at);
        }
        CloseHandle(h);
        DeleteFileA(marker.c_str());
        double t1 = Now();
        for (int i = 0; i < kModules; ++i) {
            HANDLE m = CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
            if (m == INVALID_HANDLE_VALUE) return false;
            DWORD put = 0;
            WriteFile(m, record, sizeof record, &put, nullptr);
            CloseHandle(m);
            DeleteFileA(marker.c_str());
        }
        double t2 = Now();
        a.push_back(t1 - t0);
        b.push_back(t2 - t1);
    }
    *f = MarkerForms{Median(m), Median(a), Median(b)};
    return true;
}

void Print(const char* what, const Figures (&f)[2], double scale, const char* unit,
           double Figures::*field) {
    printf("%-40s %11.3f %s %11.3f %s\n", what, f[0].*field * scale, unit, f[1].*field * scale,
           unit);
}

int Run(const Setup& s, const std::string& folder, const std::string& extension, int rounds,
        int inner) {
    Bench bench(s);
    Figures f[2];
    double fixed = 0;
    for (int order = 0; order < 2; ++order) {
        if (!GenerateModules(folder, s.effects, extension, ModuleNames(order == 0)) ||
            !Measure(bench, rounds, inner, &f[order]))
            return 1;
    }
    if (!MeasureFixedPart(bench, s, rounds * inner, &fixed)) return 1;
    MarkerForms forms = {};
    if (!MeasureMarkerForms(s.marker, rounds * inner, &forms)) return 1;

    printf("catalog start-up, %d effect modules, cache file %lu bytes\n", kModules,
           kCacheFileSize);
    printf("medians of %d start-ups without cache file, %d of every other figure\n\n", rounds,
           rounds * inner);
    printf("%-40s %14s %14s\n", "file order of the effect folder", "catalog order", "unrelated");
    Print("vxInit without cache file", f, 1e3, "ms", &Figures::uncached);
    Print("  the same without the scan marker", f, 1e3, "ms", &Figures::unguarded);
    printf("%-40s %11.3f    %11.3f\n", "  ratio with marker / without",
           f[0].uncached / f[0].unguarded, f[1].uncached / f[1].unguarded);
    Print("floor: each module loaded and freed", f, 1e3, "ms", &Figures::loadFloor);
    Print("vxInit with valid cache file", f, 1e3, "ms", &Figures::cached);
    Print("floor: cache file read + one search", f, 1e3, "ms", &Figures::floor);
    Print("SortEffectTable of the cached table", f, 1e3, "ms", &Figures::sort);
    printf("%-40s %11.2f    %11.2f\n", "ratio without cache / with cache",
           f[0].uncached / f[0].cached, f[1].uncached / f[1].cached);
    printf("%-40s %11.2f    %11.2f\n", "ratio with cache / floor", f[0].cached / f[0].floor,
           f[1].cached / f[1].floor);
    printf("%-40s %11.2f    %11.2f\n", "ratio without cache / load floor",
           f[0].uncached / f[0].loadFloor, f[1].uncached / f[1].loadFloor);
    printf("\nvxInit without effect folder (fixed part) %10.3f ms\n", fixed * 1e3);
    printf("\nscan marker for %d modules, six steps each:\n", kModules);
    printf("%-40s %11.3f ms\n", "  one file, mapped (the scan's form)", forms.mapped * 1e3);
    printf("%-40s %11.3f ms\n", "  one file, positioned WriteFile", forms.written * 1e3);
    printf("%-40s %11.3f ms\n", "  created and deleted per module", forms.perModule * 1e3);
    return 0;
}

}  // namespace

// Arguments (optional): rounds (start-ups without cache, default 11) and
// cached start-ups per round (default 5).
int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 11;
    int inner = argc > 2 ? atoi(argv[2]) : 5;
    if (rounds < 1 || inner < 1) return 2;

    const std::string folder = ProgramFolder();
    Setup s;
    s.effects = folder + ResString(TXE_STRING_EFFECT_FOLDER);
    const std::string extension = ResString(TXE_STRING_EFFECT_EXTENSION);
    s.pattern = s.effects + "*" + extension;
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    s.appData = std::string(temp) + "zfcbench-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(s.appData.c_str(), nullptr);
    s.cache = s.appData + ResString(TXE_STRING_CACHE_FILE_NAME);
    s.marker = s.appData + "TXSCAN.DAT";
    SetEnvironmentVariableA("ZFCTX_APPDATA_DIR", s.appData.c_str());

    int rc = Run(s, folder, extension, rounds, inner);
    RemoveFolder(s.effects);
    RemoveFolder(s.appData);
    if (rc) fprintf(stderr, "benchmark failed\n");
    return rc;
}
