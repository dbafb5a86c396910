// The manager's own cost of rendering at 1920 x 1080, 24 bits, through
// vxApply: a module that writes nothing (1 tile, 4 x 3 tiles) next to one
// dissolve frame, and its 1-tile frame through the plain exports against the
// member; a mask transition's frame with a 720 x 576 mask file against the
// floor of copying the 1080p mask once; and the first frame of a
// mask file (read, decode, convert) for a 1920 x 1080 PGM and PNG.  Medians
// and ratios measured in the same run.  Runs from build/bench/render_bench/
// with its own EFFECTS folder and application data folder.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "bench_timing.h"
#include "imaging/images.h"
#include "zfctxeff.h"

namespace {

constexpr LONG kWidth = 1920, kHeight = 1080;
constexpr int kRuns = 60;
constexpr DWORD kFrames = 25;

struct Picture24 {
    BITMAPINFOHEADER header{};
    std::vector<BYTE> bits;
    Picture24(LONG w, LONG h, BYTE seed) {
        header.biSize = sizeof header;
        header.biWidth = w;
        header.biHeight = h;
        header.biPlanes = 1;
        header.biBitCount = 24;
        bits.resize(((static_cast<size_t>(w) * 3 + 3) & ~static_cast<size_t>(3)) * h);
        for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<BYTE>(i * 7 + seed);
    }
};

std::string ProgramFolder() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string p(path, n);
    return p.substr(0, p.find_last_of('\\') + 1);
}

// A grey ramp picture (R = G = B) for the mask files.
txhost::Picture GreyRamp(LONG w, LONG h) {
    txhost::Picture p;
    p.resize(w, h);
    for (LONG y = 0; y < h; ++y)
        for (LONG x = 0; x < w; ++x)
            memset(&p.bits[y * p.stride() + x * 3], static_cast<int>((x * 255 / w + y * 97 / h) & 0xFF), 3);
    return p;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    bool ok = ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) && n == bytes.size();
    CloseHandle(h);
    return ok;
}

bool WritePgm(const std::string& path, const txhost::Picture& p) {
    const LONG w = p.header.biWidth, h = p.header.biHeight;
    std::string s = "P5\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (LONG row = 0; row < h; ++row)   // the file's top row is the DIB's last
        for (LONG x = 0; x < w; ++x) s += static_cast<char>(p.bits[(h - 1 - row) * p.stride() + x * 3]);
    return WriteBytes(path, s);
}

class Renderer {
public:
    Renderer(CzTxEffect& fx, const char* module, LONG tilesX, LONG tilesY, const char* mask = nullptr)
        : fx_(fx), mask_(mask ? mask : "") {
        int n = -1;
        ok_ = fx.vxGetEffectIDByName(&n, const_cast<char*>(module)) && (r_.nEffectNo = n, fx.vxClipAdd(&r_));
        r_.nTilesX = tilesX;
        r_.nTilesY = tilesY;
        if (mask) {
            r_.nMaskSource = TXE_MASK_SOURCE_FILE;
            r_.pData = &mask_[0];
        }
        handle_ = ok_ ? CzTxEffect::vxApplyBegin(&r_, kFrames) : 0;
    }
    ~Renderer() {
        if (handle_) CzTxEffect::vxApplyEnd(handle_);
        if (!mask_.empty()) {
            r_.pData = nullptr;
            r_.nMaskSource = TXE_MASK_SOURCE_DEFAULT;
        }
        if (ok_) fx_.vxClipDelete(&r_);
    }
    bool ok() const { return handle_ != 0; }
    int handle() const { return handle_; }
    int frame(Picture24& t, Picture24& a, Picture24& b, DWORD n) {
        return CzTxEffect::vxApply(handle_, &t.header, t.bits.data(), &a.header, a.bits.data(),
                                   &b.header, b.bits.data(), kFrames, n, 0, 0, nullptr);
    }
private:
    CzTxEffect& fx_;
    std::string mask_;
    GETEFF r_{};
    bool ok_ = false;
    int handle_ = 0;
};

void line(const char* what, double seconds, const char* against = nullptr, double other = 0) {
    printf("%-46s %8.4f ms", what, seconds * 1e3);
    if (against) printf("   %6.2f %% of %s", 100.0 * seconds / other, against);
    printf("\n");
}

// Frames of the same begun render through the members and through the
// plain exports of zfctx.h, in interleaved batches of `batch` frames so that
// all four meet the same machine; medians per frame in seconds: member,
// vxApply, member with VXAPPLYEXTRA, vxApplyEx.
void PlainAgainstMember(Renderer& r, Picture24& t, Picture24& a, Picture24& b, int batch,
                        double out[4]) {
    std::vector<double> times[4];
    VXAPPLYEXTRA extra{};
    const int h = r.handle();
    auto time = [&](std::vector<double>& into, auto&& call) {
        double t0 = bench::Now();
        for (int k = 0; k < batch; ++k) call();
        into.push_back((bench::Now() - t0) / batch);
    };
    for (int i = 0; i < kRuns; ++i) {
        time(times[0], [&] { r.frame(t, a, b, 13); });
        time(times[1], [&] {
            vxApply(h, &t.header, t.bits.data(), &a.header, a.bits.data(), &b.header,
                    b.bits.data(), kFrames, 13, 0, 0, nullptr);
        });
        time(times[2], [&] {
            CzTxEffect::vxApply(h, &t.header, t.bits.data(), &a.header, a.bits.data(), &b.header,
                                b.bits.data(), kFrames, 13, 0, 0, nullptr, &extra);
        });
        time(times[3], [&] {
            vxApplyEx(h, &t.header, t.bits.data(), &a.header, a.bits.data(), &b.header,
                      b.bits.data(), kFrames, 13, 0, 0, nullptr, &extra);
        });
    }
    for (int k = 0; k < 4; ++k) out[k] = bench::Median(times[k]);
}

void CallLines(const char* what, const double calls[4]) {
    printf("%s, per frame: member %.3f us, plain vxApply %.3f us (%.1f %%); "
           "with VXAPPLYEXTRA member %.3f us, vxApplyEx %.3f us (%.1f %%)\n",
           what, calls[0] * 1e6, calls[1] * 1e6, 100.0 * calls[1] / calls[0], calls[2] * 1e6,
           calls[3] * 1e6, 100.0 * calls[3] / calls[2]);
}

// Median of a frame that alternates between two mask files, so that every
// frame reads, decodes and converts its file afresh.
double FirstMaskFrame(CzTxEffect& fx, const std::string& a, const std::string& b,
                      Picture24& t, Picture24& s1, Picture24& s2) {
    std::vector<double> times;
    for (int i = 0; i < 15; ++i) {
        Renderer r(fx, "MASKNOOP", 1, 1, (i % 2 ? b : a).c_str());
        double t0 = bench::Now();
        r.frame(t, s1, s2, 1);
        times.push_back(bench::Now() - t0);
    }
    return bench::Median(times);
}

// Median of vxGetMask alone alternating between two mask files: the read,
// decode and convert part of a first mask frame.
double MaskRead(const std::string& a, const std::string& b) {
    std::vector<double> times;
    for (int i = 0; i < 15; ++i) {
        GETEFF r{};
        r.dwFlags = TXE_IF_MASK;
        r.nMaskSource = TXE_MASK_SOURCE_FILE;
        std::string path = i % 2 ? b : a;
        r.pData = &path[0];
        void* mask = nullptr;
        double t0 = bench::Now();
        CzTxEffect::vxGetMask(&r, &mask);
        times.push_back(bench::Now() - t0);
    }
    return bench::Median(times);
}

}  // namespace

int main() {
    const std::string folder = ProgramFolder();
    std::string appData = folder + "appdata";
    CreateDirectoryA(appData.c_str(), nullptr);
    SetEnvironmentVariableA("ZFCTX_APPDATA_DIR", appData.c_str());
    CzTxEffect fx;
    std::string f = folder;
    if (fx.vxInit(&f[0], 0) != 1) {
        printf("vxInit failed: the EFFECTS folder beside the program needs NOOP, MASKNOOP and DISSOLVE\n");
        return 1;
    }
    Picture24 target(kWidth, kHeight, 3), a(kWidth, kHeight, 1), b(kWidth, kHeight, 2);
    printf("1920 x 1080 x 24 bits through vxApply, median of %d frames\n\n", kRuns);

    double noop1, noop12, dissolve;
    {
        Renderer r(fx, "NOOP", 1, 1);
        r.frame(target, a, b, 1);
        noop1 = bench::MedianOf(kRuns, [&] { r.frame(target, a, b, 13); });
    }
    {
        Renderer r(fx, "NOOP", 4, 3);
        r.frame(target, a, b, 1);
        noop12 = bench::MedianOf(kRuns, [&] { r.frame(target, a, b, 13); });
    }
    {
        Renderer r(fx, "DISSOLVE", 1, 1);
        r.frame(target, a, b, 1);
        dissolve = bench::MedianOf(kRuns, [&] { r.frame(target, a, b, 13); });
    }
    line("dissolve frame (module and manager)", dissolve);
    line("manager, module writing nothing, 1 tile", noop1, "dissolve", dissolve);
    line("manager, module writing nothing, 4 x 3 tiles", noop12, "dissolve", dissolve);
    printf("goal: at most 2 %% of a dissolve frame\n\n");

    double calls[4];
    {
        Renderer r(fx, "NOOP", 1, 1);
        r.frame(target, a, b, 1);
        PlainAgainstMember(r, target, a, b, 200, calls);
        CallLines("module writing nothing", calls);
    }
    {
        Renderer r(fx, "DISSOLVE", 1, 1);
        r.frame(target, a, b, 1);
        PlainAgainstMember(r, target, a, b, 1, calls);
        CallLines("dissolve", calls);
    }
    printf("goal: the same within noise\n\n");

    txhost::Imaging imaging;
    if (!imaging.ready()) {
        printf("the imaging component could not be started; no mask figures\n");
        fx.vxEnd();
        return 1;
    }
    const std::string small = folder + "mask720.pgm";
    WritePgm(small, GreyRamp(720, 576));
    std::vector<BYTE> maskA(1064 + 1920 * 1080), maskB(maskA.size());
    double floor = bench::MedianOf(kRuns, [&] { memcpy(maskB.data(), maskA.data(), maskA.size()); });
    double maskFrame;
    {
        Renderer r(fx, "MASKNOOP", 1, 1, small.c_str());
        r.frame(target, a, b, 1);   // reads the file once
        maskFrame = bench::MedianOf(kRuns, [&] { r.frame(target, a, b, 13); });
    }
    // What every frame cost before the resampled mask was kept: a frame size
    // that alternates makes each frame allocate, copy and resample afresh.
    double resampling;
    {
        Picture24 target2(kWidth, kHeight - 2, 3), a2(kWidth, kHeight - 2, 1), b2(kWidth, kHeight - 2, 2);
        Renderer r(fx, "MASKNOOP", 1, 1, small.c_str());
        r.frame(target, a, b, 1);
        int i = 0;
        resampling = bench::MedianOf(kRuns, [&] {
            if (++i % 2) r.frame(target2, a2, b2, 13);
            else r.frame(target, a, b, 13);
        });
    }
    line("floor: copy of the 1080p 8-bit mask", floor);
    line("mask frame, 720 x 576 mask file, 1 tile", maskFrame, "floor", floor);
    line("  of which mask work (less the 1-tile frame)", maskFrame - noop1, "floor", floor);
    printf("goal: mask work at most 0.5 ms\n");
    line("mask frame resampled afresh (size alternating)", resampling, "floor", floor);
    printf("\n");

    const std::string pgm[2] = {folder + "full_a.pgm", folder + "full_b.pgm"};
    const std::string png[2] = {folder + "full_a.png", folder + "full_b.png"};
    std::string error;
    for (int i = 0; i < 2; ++i) {
        txhost::Picture ramp = GreyRamp(1920, 1080 - i);   // two different files
        WritePgm(pgm[i], ramp);
        imaging.writePng(png[i], ramp, error);
    }
    double firstPgm = FirstMaskFrame(fx, pgm[0], pgm[1], target, a, b);
    double firstPng = FirstMaskFrame(fx, png[0], png[1], target, a, b);
    line("first mask frame, 1920 x 1080 PGM file", firstPgm, "mask frame", maskFrame);
    line("  of which read, decode, convert", MaskRead(pgm[0], pgm[1]), "first frame", firstPgm);
    line("first mask frame, 1920 x 1080 PNG file", firstPng, "mask frame", maskFrame);
    line("  of which read, decode, convert", MaskRead(png[0], png[1]), "first frame", firstPng);
    fx.vxEnd();
    return 0;
}
