// TIFF (first page) through the system's imaging component.  COM is bound
// at run time, so that the library loads without ole32 and only a TIFF file
// pays for starting it; each read initialises and uninitialises COM on the
// calling thread, leaving the thread as it found it.
#include "image_record.h"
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

SVCIMAGE* Decode(Com& com, const BYTE* data, DWORD size) {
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
    if (!image) return nullptr;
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

}  // namespace

SVCIMAGE* ReadWithWic(const BYTE* data, size_t size) {
    const bool tiff = size >= 8 && (memcmp(data, "II*\0", 4) == 0 || memcmp(data, "MM\0*", 4) == 0);
    Com com;
    if (!tiff || size > 0x7FFFFFFF || !BindCom(&com)) return nullptr;
    HRESULT hr = com.init(nullptr, COINIT_MULTITHREADED);
    // A thread already in another apartment can still use the component.
    if (FAILED(hr) && hr != RPC_E_CHANGED_MODE) return nullptr;
    SVCIMAGE* image = Decode(com, data, DWORD(size));
    if (SUCCEEDED(hr)) com.uninit();
    return image;
}

}  // namespace svcimage
