// TIFF (first page) through the system's imaging component, after the
// structure check of tiff_check.cpp.  COM is bound at run time, so that the
// library loads without ole32 and only a TIFF file pays for starting it;
// each read initialises and uninitialises COM on the calling thread, leaving
// the thread as it found it.  16-bit grey samples are delivered in the
// processor's byte order: how the component delivers a file's byte order is
// found once per process from a two-pixel file of each order (under Wine it
// hands big-endian files' samples over unswapped).
#include "format_checks.h"
#include <objbase.h>
#include <wincodec.h>
#include <string.h>

namespace svcimage {

namespace {

typedef HRESULT(WINAPI* PFN_CoInitializeEx)(LPVOID, DWORD);
typedef void(WINAPI* PFN_CoUninitialize)(void);
typedef HRESULT(WINAPI* PFN_CoCreateInstance)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);

struct Com {
    PFN_CoInitializeEx init;
    PFN_CoUninitialize uninit;
    PFN_CoCreateInstance create;
};

template <class F>
F Entry(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

bool BindCom(Com* com) {
    HMODULE ole = LoadLibraryA("ole32.dll");   // stays loaded: COM objects may outlive a read
    if (!ole) return false;
    com->init = Entry<PFN_CoInitializeEx>(ole, "CoInitializeEx");
    com->uninit = Entry<PFN_CoUninitialize>(ole, "CoUninitialize");
    com->create = Entry<PFN_CoCreateInstance>(ole, "CoCreateInstance");
    return com->init && com->uninit && com->create;
}

template <class T>
struct Ref {
    T* p = nullptr;
    ~Ref() {
        if (p) p->Release();
    }
};

// The image format a WIC pixel format is copied into, and the WIC format
// to convert to first (null when the frame's own format is copied as is).
DWORD Target(const WICPixelFormatGUID& f, const GUID** convertTo) {
    *convertTo = nullptr;
    if (IsEqualGUID(f, GUID_WICPixelFormat8bppGray)) return kSvcImageGray8;
    if (IsEqualGUID(f, GUID_WICPixelFormat16bppGray)) return kSvcImageGray16;
    if (IsEqualGUID(f, GUID_WICPixelFormatBlackWhite) || IsEqualGUID(f, GUID_WICPixelFormat2bppGray) ||
        IsEqualGUID(f, GUID_WICPixelFormat4bppGray)) {
        *convertTo = &GUID_WICPixelFormat8bppGray;
        return kSvcImageGray8;
    }
    if (!IsEqualGUID(f, GUID_WICPixelFormat24bppBGR)) *convertTo = &GUID_WICPixelFormat24bppBGR;
    return kSvcImageRgb24;
}

// Decodes the first frame; null when the component refuses the file (or
// memory runs out: *noMemory).
SVCIMAGE* Decode(Com& com, const BYTE* data, DWORD size, bool* noMemory) {
    *noMemory = false;
    Ref<IWICImagingFactory> factory;
    Ref<IWICStream> stream;
    Ref<IWICBitmapDecoder> decoder;
    Ref<IWICBitmapFrameDecode> frame;
    Ref<IWICFormatConverter> converter;
    UINT w = 0, h = 0;
    WICPixelFormatGUID format;
    if (FAILED(com.create(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                          IID_IWICImagingFactory, reinterpret_cast<void**>(&factory.p))) ||
        FAILED(factory.p->CreateStream(&stream.p)) ||
        FAILED(stream.p->InitializeFromMemory(const_cast<BYTE*>(data), size)) ||
        FAILED(factory.p->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand,
                                                  &decoder.p)) ||
        FAILED(decoder.p->GetFrame(0, &frame.p)) || FAILED(frame.p->GetSize(&w, &h)) ||
        !SvcImageSizeValid(w, h) || FAILED(frame.p->GetPixelFormat(&format)))
        return nullptr;
    const GUID* convertTo;
    DWORD target = Target(format, &convertTo);
    IWICBitmapSource* source = frame.p;
    if (convertTo) {
        if (FAILED(factory.p->CreateFormatConverter(&converter.p)) ||
            FAILED(converter.p->Initialize(frame.p, *convertTo, WICBitmapDitherTypeNone, nullptr, 0.0,
                                           WICBitmapPaletteTypeCustom)))
            return nullptr;
        source = converter.p;
    }
    SVCIMAGE* image = NewImage(target, w, h);
    if (!image) {
        *noMemory = true;
        return nullptr;
    }
    if (FAILED(source->CopyPixels(nullptr, image->dwStride, image->dwStride * h, image->pPixels))) {
        FreeImage(image);
        return nullptr;
    }
    if (target == kSvcImageRgb24) {   // BGR to the image's red, green, blue order
        for (UINT y = 0; y < h; ++y) {
            BYTE* p = image->pPixels + y * image->dwStride;
            for (UINT x = 0; x < w; ++x, p += 3) {
                BYTE b = p[0];
                p[0] = p[2];
                p[2] = b;
            }
        }
    }
    return image;
}

// A two-pixel 16-bit grey TIFF in the given byte order, samples 0x0102 and
// 0x0304; its 114 bytes go to `out`.
void ProbeFile(bool be, BYTE out[114]) {
    size_t at = 0;
    auto put = [&](DWORD v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at++] = BYTE(v >> (8 * (be ? bytes - 1 - i : i)));
    };
    put(be ? 0x4D4D : 0x4949, 2);
    put(42, 2);
    put(8, 4);
    put(8, 2);   // entries
    const DWORD entries[8][3] = {{256, 3, 2}, {257, 3, 1}, {258, 3, 16}, {259, 3, 1},
                                 {262, 3, 1}, {273, 4, 110}, {278, 3, 1}, {279, 4, 4}};
    for (const auto& e : entries) {
        put(e[0], 2);
        put(e[1], 2);
        put(1, 4);
        if (e[1] == 3) {
            put(e[2], 2);
            put(0, 2);
        } else {
            put(e[2], 4);
        }
    }
    put(0, 4);   // no next directory
    put(0x0102, 2);
    put(0x0304, 2);
}

// 0 not yet known, 1 samples as they should be, 2 swapped, 3 the probe failed;
// one value per byte order of the file (little, big).
volatile LONG g_order16[2] = {0, 0};

bool SwappedSixteen(Com& com, bool be) {
    LONG known = g_order16[be];
    if (known == 0) {
        BYTE probe[114];
        ProbeFile(be, probe);
        bool noMemory;
        SVCIMAGE* image = Decode(com, probe, sizeof probe, &noMemory);
        known = 3;
        if (image && image->dwFormat == kSvcImageGray16) {
            const WORD* s = reinterpret_cast<const WORD*>(image->pPixels);
            if (s[0] == 0x0102 && s[1] == 0x0304) known = 1;
            if (s[0] == 0x0201 && s[1] == 0x0403) known = 2;
        }
        FreeImage(image);
        InterlockedExchange(&g_order16[be], known);
    }
    return known == 2;
}

void SwapSamples(SVCIMAGE* image) {
    for (DWORD y = 0; y < image->dwHeight; ++y) {
        WORD* s = reinterpret_cast<WORD*>(image->pPixels + y * image->dwStride);
        for (DWORD x = 0; x < image->dwWidth; ++x) s[x] = WORD((s[x] >> 8) | (s[x] << 8));
    }
}

// Why the component refused a file whose structure is sound: the variant
// most likely not decoded on this system, or damage it found.
void Refused(const TiffLayout& t, Failure& f) {
    constexpr DWORD area = kSvcAreaTiff;
    const DWORD c = t.compression;
    if (t.photometric == 3) Unsupported(f, area, kSvcSitePalette, 3);
    else if (t.bits != 1 && t.bits != 2 && t.bits != 4 && t.bits != 8 && !(t.bits == 16 && t.samples == 1))
        Unsupported(f, area, kSvcSiteBitDepth, t.bits);
    else if (c == 5) Unsupported(f, area, kSvcSiteLzw, c);
    else if (c == 2 || c == 3 || c == 4) Unsupported(f, area, kSvcSiteFax, c);
    else if (c == 6) Unsupported(f, area, kSvcSiteOldJpeg, c);
    else if (c != 1 && c != 7 && c != 8 && c != 32773 && c != 32946) Unsupported(f, area, kSvcSiteCompression, c);
    else if (t.photometric > 2 && t.photometric != 6) Unsupported(f, area, kSvcSiteColourModel, t.photometric);
    else Damaged(f, area, kSvcSiteImagingRefused, kSvcNoOffset);
}

}  // namespace

SVCIMAGE* ReadWithWic(const BYTE* data, size_t size, Failure& f) {
    TiffLayout layout;
    if (size > 0x7FFFFFFF) {
        Refuse(f, kSvcImgTooLarge, kSvcAreaTiff, kSvcSiteNone, 0x7FFFFFFF);
        return nullptr;
    }
    if (!CheckTiff(data, size, layout, f)) return nullptr;
    Com com;
    if (!BindCom(&com)) {
        Unsupported(f, kSvcAreaTiff, kSvcSiteImagingRefused, 0);
        return nullptr;
    }
    HRESULT hr = com.init(nullptr, COINIT_MULTITHREADED);
    // A thread already in another apartment can still use the component.
    if (FAILED(hr) && hr != RPC_E_CHANGED_MODE) {
        Unsupported(f, kSvcAreaTiff, kSvcSiteImagingRefused, 0);
        return nullptr;
    }
    bool noMemory;
    SVCIMAGE* image = Decode(com, data, DWORD(size), &noMemory);
    if (image && image->dwFormat == kSvcImageGray16 && SwappedSixteen(com, layout.bigEndian)) SwapSamples(image);
    if (SUCCEEDED(hr)) com.uninit();
    if (!image && noMemory) Refuse(f, kSvcImgNoMemory, kSvcAreaTiff, kSvcSiteNone, 0);
    else if (!image) Refused(layout, f);
    return image;
}

}  // namespace svcimage
