// The mask work of a mask transition at 1080p: the first frame of a mask
// file (decode, or read + decode + grey + DIB) and the per-frame copy and
// resample of a 720 x 576 mask to 1920 x 1080, against other ways of doing
// each (stb_image's PNM reader, the imaging component, stb_image_resize,
// a plain bilinear loop) and the floor of copying the 1080p mask once.
// Prints medians; the first COM start is timed first, in a fresh process.
#include <windows.h>
#include <objbase.h>
#include <wincodec.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "bench_timing.h"
#include "svcBase.h"
#include "svcConvert.h"
#include "svcFile.h"
#include "svcImage.h"

extern "C" {
#define STBI_NO_STDIO
#include "stb_image.h"
#include "stb_image_write.h"
#include "stb_image_resize.h"
}

namespace {

using Bytes = std::vector<BYTE>;
constexpr int kW = 1920, kH = 1080, kMaskW = 720, kMaskH = 576;
// An odd count gives the median a true middle: of 41 sorted times Median takes index 20, with 20
// on either side. The tripled count of 123 used further down is odd as well and takes index 61.
constexpr int kRuns = 41;

// MedianOf works in seconds, so the factor 1e3 makes every figure built on this a median in
// milliseconds.
template <class Fn>
double Ms(int runs, Fn fn) {
    return bench::MedianOf(runs, fn) * 1e3;
}

void Line(const char* what, double ms, const char* note = "") {
    printf("  %-52s %8.3f ms %s\n", what, ms, note);
}

// A luma-wipe-like picture: a radial gradient with a little texture.
Bytes Picture(int w, int h) {
    // Rows are packed w bytes apart with no padding. The PGM, PNG and TIFF writers rely on that,
    // and MaskDib adds DIB padding itself.
    Bytes p(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int dx = x - w / 2, dy = y - h / 2;
            // The divisor is the squared distance from centre to corner, so r runs from 0 in the
            // middle to 255 at pixel (0, 0).
            int r = int(255.0 * (dx * dx + dy * dy) / (w * w / 4.0 + h * h / 4.0));
            // The texture adds 0 to 7 and the mask wraps the sum. In the 1920 x 1080 picture pixel
            // (1, 0) has r = 254 and texture 7, and 261 wraps to 5, so dark specks appear among
            // the brightest pixels.
            p[size_t(y) * w + x] = BYTE((r + ((x * 7 + y * 3) & 7)) & 0xFF);
        }
    return p;
}

Bytes Pgm(const Bytes& p, int w, int h) {
    // Binary PGM with maxval 255, hence one byte per sample. For 1920 x 1080 the header takes 17
    // bytes and the file 2073617.
    std::string head = "P5\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    Bytes b(head.begin(), head.end());
    b.insert(b.end(), p.begin(), p.end());
    return b;
}

// Output callback for stb_image_write; context is the Bytes being filled. Appending keeps the file
// whole however many pieces it arrives in.
void Append(void* context, void* data, int size) {
    Bytes* b = static_cast<Bytes*>(context);
    b->insert(b->end(), static_cast<BYTE*>(data), static_cast<BYTE*>(data) + size);
}

Bytes Png(const Bytes& p, int w, int h) {
    Bytes b;
    stbi_write_png_to_func(Append, &b, w, h, 1, p.data(), w);
    return b;
}

// An uncompressed 8-bit grey TIFF, one strip.
Bytes Tiff(const Bytes& p, int w, int h) {
    // Little-endian byte order mark, the number 42, and the offset 8 of the directory, which
    // follows directly.
    Bytes b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto u16 = [&](unsigned v) { b.push_back(BYTE(v)); b.push_back(BYTE(v >> 8)); };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF); u16(v >> 16); };
    // The directory is a 2-byte count, 12 bytes per entry and a 4-byte link, so the pixels start
    // at 8 + 2 + 96 + 4 = 110. The count must match the entry calls below, or both the directory
    // and this offset are wrong.
    const unsigned entries = 8, dataAt = 8 + 2 + entries * 12 + 4;
    u16(entries);
    // Each entry holds one value. Type 3 is 16 bits and type 4 is 32 bits, but writing 32 bits
    // serves both, since a short sits in the low bytes that come first. TIFF wants the tags in
    // ascending order.
    auto entry = [&](unsigned tag, unsigned type, unsigned v) { u16(tag); u16(type); u32(1); u32(v); };
    entry(256, 4, unsigned(w));            // width
    entry(257, 4, unsigned(h));            // height
    entry(258, 3, 8);                      // bits per sample
    entry(259, 3, 1);                      // no compression
    entry(262, 3, 1);                      // black is zero
    entry(273, 4, dataAt);                 // strip offset
    entry(278, 4, unsigned(h));            // rows per strip
    entry(279, 4, unsigned(p.size()));     // strip bytes
    // A zero link ends the list of directories; the pixels follow at dataAt.
    u32(0);
    b.insert(b.end(), p.begin(), p.end());
    return b;
}

// Copies the bytes into a moveable global block, the form in which Read takes a file. The caller
// owns the handle.
HGLOBAL Block(const Bytes& b) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, b.size());
    memcpy(GlobalLock(h), b.data(), b.size());
    GlobalUnlock(h);
    return h;
}

void* Read(HGLOBAL data) {
    IMAGEREADREQUEST r = {data, 0, 0, 0, 1};
    void* image = nullptr;
    return ReadImageFile(&r, &image) == 1 ? image : nullptr;
}

// The mask path's first frame after the file is read: decode, buffer, DIB.
bool MaskFromData(HGLOBAL data) {
    // Decodes first, then goes through a buffer to a new DIB. A failure in either of the first two
    // steps returns before there is a buffer or DIB to release.
    void* image = Read(data);
    void* buffer = nullptr;
    HGDIOBJ gdi = nullptr;
    int type = 0;
    HGLOBAL dib = nullptr;
    if (!image || !DibToBuffer(image, &buffer, &gdi, &type, 0)) return false;
    // Only an 8-bit grey buffer counts as a mask. For another type BufferToDib is not called and
    // dib stays null, but the buffer is still freed below.
    bool ok = type == kSvcBufferGray8 && BufferToDib(buffer, &dib, gdi, 0);
    FreeImageBuffer(buffer);
    if (dib) GlobalFree(dib);
    return ok;
}

// The imaging component's own decode of a file in memory to 8-bit grey.
bool WicDecode(IWICImagingFactory* f, const Bytes& file, Bytes& out) {
    // All four pointers start null, so the release loop can tell which objects were made when the
    // chain below stops early.
    IWICStream* s = nullptr;
    IWICBitmapDecoder* d = nullptr;
    IWICBitmapFrameDecode* fr = nullptr;
    IWICFormatConverter* c = nullptr;
    UINT w = 0, h = 0;
    // Each step needs the object from the one before, and && stops at the first failure. The
    // stream reads the caller's bytes in place, so file must outlive it.
    bool ok = SUCCEEDED(f->CreateStream(&s)) &&
              SUCCEEDED(s->InitializeFromMemory(const_cast<BYTE*>(file.data()), DWORD(file.size()))) &&
              SUCCEEDED(f->CreateDecoderFromStream(s, nullptr, WICDecodeMetadataCacheOnDemand, &d)) &&
              SUCCEEDED(d->GetFrame(0, &fr)) && SUCCEEDED(fr->GetSize(&w, &h)) &&
              SUCCEEDED(f->CreateFormatConverter(&c)) &&
              SUCCEEDED(c->Initialize(fr, GUID_WICPixelFormat8bppGray, WICBitmapDitherTypeNone, nullptr, 0,
                                      WICBitmapPaletteTypeCustom));
    if (ok) {
        // The stride passed to CopyPixels is w, so the grey rows come out packed like those of
        // Picture.
        out.resize(size_t(w) * h);
        ok = SUCCEEDED(c->CopyPixels(nullptr, w, UINT(out.size()), out.data()));
    }
    // Runs on success and failure alike, releasing the converter first and the stream it
    // ultimately reads from last.
    for (IUnknown* u : {static_cast<IUnknown*>(c), static_cast<IUnknown*>(fr), static_cast<IUnknown*>(d),
                        static_cast<IUnknown*>(s)})
        if (u) u->Release();
    return ok;
}

// A mask DIB (header, grey table, rows) as the mask path holds it.
struct MaskDib {
    std::vector<BYTE> block;
    BITMAPINFOHEADER* header() { return reinterpret_cast<BITMAPINFOHEADER*>(block.data()); }
    BYTE* bits() { return block.data() + 1064; }
    // The pixels start after a 40-byte header and 256 table entries of 4 bytes: 40 + 1024 = 1064.
    // Rows are padded to a multiple of 4, which leaves 720 and 1920 unchanged. The vector zeroes
    // the block, so header fields not set here stay 0, including biCompression, where 0 is BI_RGB.
    MaskDib(int w, int h, const Bytes* picture) : block(1064 + size_t((w + 3) & ~3) * h) {
        BITMAPINFOHEADER* hd = header();
        hd->biSize = 40;
        hd->biWidth = w;
        hd->biHeight = h;
        hd->biPlanes = 1;
        hd->biBitCount = 8;
        hd->biClrUsed = 256;
        // Without a picture the pixels stay zero; such blocks serve as copy targets.
        if (picture)
            for (int y = 0; y < h; ++y) memcpy(bits() + size_t(y) * ((w + 3) & ~3), picture->data() + size_t(y) * w, w);
    }
};

// One complete job per call, so the timings include set-up and release. ResampleEnd is paired with
// a successful ResampleInit and runs even when ResampleRun reports failure.
bool SvcResample(MaskDib& src, BYTE* target) {
    RESAMPLEJOB job = {src.header(), kW, kH, 4};
    if (!ResampleInit(&job)) return false;
    int ok = ResampleRun(4, src.bits(), src.header(), target, kW, kH, 4, &job);
    ResampleEnd(&job);
    return ok != 0;
}

// The plain way: fixed-point bilinear, one target pixel at a time.
void PlainBilinear(const BYTE* s, int w, int h, BYTE* d, int W, int H) {
    const int ss = (w + 3) & ~3, ds = (W + 3) & ~3;
    for (int y = 0; y < H; ++y) {
        // Pixel centres are matched in 1/256 rows. From 576 to 1080 rows, y = 0 gives -59, clamped
        // to row 0, and y = 1 gives 76, which is row 0 with weight 76 for row 1.
        int fy = ((2 * y + 1) * h - H) * 128 / H;   // 256 x source row - 128
        if (fy < 0) fy = 0;
        int y0 = fy >> 8, wy = fy & 255;
        // Keeps r1 inside the picture; it needs h of at least 2. For y = 1079, fy is 147259, so y0
        // would be 575; it becomes 574 with weight 256, which yields row 575 alone.
        if (y0 >= h - 1) { y0 = h - 2; wy = 256; }
        const BYTE* r0 = s + size_t(y0) * ss;
        const BYTE* r1 = r0 + ss;
        BYTE* o = d + size_t(y) * ds;
        for (int x = 0; x < W; ++x) {
            int fx = ((2 * x + 1) * w - W) * 128 / W;
            if (fx < 0) fx = 0;
            int x0 = fx >> 8, wx = fx & 255;
            // The same limit for columns: x = 1919 lands on column 719, read as 718 with the full
            // weight on its right neighbour.
            if (x0 >= w - 1) { x0 = w - 2; wx = 256; }
            int top = r0[x0] * (256 - wx) + r0[x0 + 1] * wx;
            int bottom = r1[x0] * (256 - wx) + r1[x0 + 1] * wx;
            // Both weight pairs sum to 256, so the result is scaled by 65536 and 32768 rounds it.
            // White gives 16744448, which shifts down to 255 and fits the byte.
            o[x] = BYTE((top * (256 - wy) + bottom * wy + 32768) >> 16);
        }
    }
}

}  // namespace

int main() {
    const Bytes big = Picture(kW, kH), small = Picture(kMaskW, kMaskH);
    const Bytes pgm = Pgm(big, kW, kH), png = Png(big, kW, kH), tiff = Tiff(big, kW, kH);
    HGLOBAL pgmData = Block(pgm), pngData = Block(png), tiffData = Block(tiff);
    printf("mask_bench: %dx%d mask files (PGM %u bytes, PNG %u bytes, TIFF %u bytes)\n", kW, kH,
           unsigned(pgm.size()), unsigned(png.size()), unsigned(tiff.size()));

    printf("first mask frame, decode only:\n");
    // This must stay the first decode in the process, ahead of main's own CoInitializeEx, or the
    // start-up cost would already be paid and the difference printed below would lose its meaning.
    double t0 = bench::Now();
    bool tiffOk = Read(tiffData) != nullptr;
    const double firstTiff = (bench::Now() - t0) * 1e3;
    const double warmTiff = Ms(kRuns, [&] { Read(tiffData); });
    Line("TIFF, svcImage (imaging component), first in process", firstTiff, tiffOk ? "" : "FAILED");
    Line("TIFF, svcImage (imaging component), later", warmTiff);
    Line("  so the first COM start costs about", firstTiff - warmTiff);

    const double pgmSvc = Ms(kRuns, [&] { Read(pgmData); });
    const double pgmStb = Ms(kRuns, [&] {
        int w, h, n;
        stbi_image_free(stbi_load_from_memory(pgm.data(), int(pgm.size()), &w, &h, &n, 1));
    });
    Line("PGM, svcImage (own reader)", pgmSvc);
    Line("PGM, stb_image's reader (no maxval scaling, no text)", pgmStb);
    const double pngSvc = Ms(kRuns, [&] { Read(pngData); });
    const double pngStb = Ms(kRuns, [&] {
        int w, h, n;
        stbi_image_free(stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &n, 1));
    });
    // Started only after the svcImage decodes are timed, so those run without COM set up by main.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IWICImagingFactory* factory = nullptr;
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                     reinterpret_cast<void**>(&factory));
    Bytes wicOut;
    // The factory is made outside the timed call and wicOut keeps its storage between runs. A
    // figure of -1 means that no factory could be created.
    const double pngWic = factory ? Ms(kRuns, [&] { WicDecode(factory, png, wicOut); }) : -1;
    Line("PNG, svcImage (stb_image)", pngSvc);
    Line("PNG, stb_image alone", pngStb);
    Line("PNG, imaging component (factory already made)", pngWic);
    // The factory has to go before CoUninitialize closes COM on this thread.
    if (factory) factory->Release();
    CoUninitialize();

    printf("first mask frame, file to mask DIB (read, decode, buffer, DIB):\n");
    char folder[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, folder);
    const std::string pgmPath = std::string(folder) + "\\mask_bench.pgm", pngPath = std::string(folder) + "\\mask_bench.png";
    // The pairs hold pointers, so the loop writes both files without copying their contents.
    for (auto [path, bytes] : {std::pair{&pgmPath, &pgm}, std::pair{&pngPath, &png}}) {
        HANDLE f = CreateFileA(path->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(f, bytes->data(), DWORD(bytes->size()), &written, nullptr);
        CloseHandle(f);
    }
    // The timed path covers reading the file as well as decoding it. The block from GetFileData is
    // freed here, after MaskFromData has finished with it.
    auto fromFile = [](const std::string& path) {
        HGLOBAL data = GetFileData(path.c_str(), 0);
        bool ok = data && MaskFromData(data);
        if (data) GlobalFree(data);
        return ok;
    };
    Line("PGM", Ms(kRuns, [&] { fromFile(pgmPath); }));
    Line("PNG", Ms(kRuns, [&] { fromFile(pngPath); }));
    DeleteFileA(pgmPath.c_str());
    DeleteFileA(pngPath.c_str());

    printf("per frame: %dx%d mask to %dx%d\n", kMaskW, kMaskH, kW, kH);
    MaskDib mask(kMaskW, kMaskH, &small), copy(kMaskW, kMaskH, nullptr);
    MaskDib full(kW, kH, &big), fullCopy(kW, kH, nullptr);
    std::vector<BYTE> target(size_t((kW + 3) & ~3) * kH), stbTarget(target.size()), plain(target.size());
    const double floor = Ms(kRuns * 3, [&] { memcpy(fullCopy.block.data(), full.block.data(), full.block.size()); });
    // Besides being timed, this fills copy with the mask picture. The resamplers below all read
    // copy, so it has to run before them.
    const double maskCopy = Ms(kRuns * 3, [&] { memcpy(copy.block.data(), mask.block.data(), mask.block.size()); });
    const double svc = Ms(kRuns * 3, [&] { SvcResample(copy, target.data()); });
    const double work = Ms(kRuns * 3, [&] {
        memcpy(copy.block.data(), mask.block.data(), mask.block.size());
        SvcResample(copy, target.data());
    });
    const int stride = (kW + 3) & ~3;
    const double stbDefault = Ms(kRuns, [&] {
        stbir_resize_uint8(copy.bits(), kMaskW, kMaskH, (kMaskW + 3) & ~3, stbTarget.data(), kW, kH, stride, 1);
    });
    const double stbTriangle = Ms(kRuns, [&] {
        // Clamped edges and linear colour space, with no alpha channel (-1), bring this closest to
        // the plain loop, which also repeats the border pixels and blends the byte values
        // directly.
        stbir_resize_uint8_generic(copy.bits(), kMaskW, kMaskH, (kMaskW + 3) & ~3, stbTarget.data(), kW, kH,
                                   stride, 1, -1, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE,
                                   STBIR_COLORSPACE_LINEAR, nullptr);
    });
    const double plainMs = Ms(kRuns, [&] { PlainBilinear(copy.bits(), kMaskW, kMaskH, plain.data(), kW, kH); });
    int worst = 0;   // svcBase against the plain loop, as a check of the figures' meaning
    // Compares the last svcBase result with the plain loop's, both made from the same mask. The
    // largest difference of a single byte goes into the final note.
    for (size_t i = 0; i < target.size(); ++i) worst = std::max(worst, std::abs(int(target[i]) - int(plain[i])));
    char note[96];
    Line("floor: copy of the 1080p mask once", floor);
    Line("copy of the 720x576 mask", maskCopy);
    snprintf(note, sizeof note, "(%.2f x floor)", svc / floor);
    Line("resample, svcBase (SSE2, fixed point; AVX2 rows)", svc, note);
    // The goal is judged on copy and resample timed together, not on the sum of two medians. The
    // note buffer can be reused because Line prints it at once.
    snprintf(note, sizeof note, "(%.2f x floor, goal 0.5 ms: %s)", work / floor, work <= 0.5 ? "met" : "missed");
    Line("mask work per frame: copy + resample, svcBase", work, note);
    snprintf(note, sizeof note, "(%.2f x svcBase)", stbTriangle / svc);
    Line("resample, stb_image_resize, triangle (bilinear)", stbTriangle, note);
    snprintf(note, sizeof note, "(%.2f x svcBase)", stbDefault / svc);
    Line("resample, stb_image_resize, its default filter", stbDefault, note);
    snprintf(note, sizeof note, "(%.2f x svcBase; svcBase within %d of it)", plainMs / svc, worst);
    Line("resample, plain bilinear loop", plainMs, note);
    return 0;
}
