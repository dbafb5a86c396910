#include "gif_writer.h"
#include <wincodec.h>
#include <stdio.h>
#include <string.h>
#include <vector>

namespace txhost {

namespace {

std::string failure(const std::string& what, HRESULT hr) {
    char code[16];
    snprintf(code, sizeof code, "0x%08lX", (unsigned long)hr);
    return what + " failed (" + code + ")";
}

std::wstring wide(const std::string& s) {
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(n > 0 ? n : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], n);
    w.resize(n > 0 ? n - 1 : 0);
    return w;
}

template <typename T>
void release(void*& p) {
    if (p) static_cast<T*>(p)->Release();
    p = nullptr;
}

// Metadata that players honour but a GIF is valid without: failures to set
// it are not errors.
void setUi2(IWICMetadataQueryWriter* w, const wchar_t* name, USHORT value) {
    PROPVARIANT v;
    PropVariantInit(&v);
    v.vt = VT_UI2;
    v.uiVal = value;
    w->SetMetadataByName(name, &v);
}

void setBytes(IWICMetadataQueryWriter* w, const wchar_t* name, const BYTE* bytes, ULONG n) {
    PROPVARIANT v;
    PropVariantInit(&v);
    v.vt = VT_UI1 | VT_VECTOR;
    v.caub.cElems = n;
    v.caub.pElems = const_cast<BYTE*>(bytes);
    w->SetMetadataByName(name, &v);
}

}  // namespace

GifWriter::~GifWriter() {
    release<IWICBitmapEncoder>(encoder_);
    release<IWICStream>(stream_);
}

bool GifWriter::open(const std::string& path, std::string& error) {
    auto* f = static_cast<IWICImagingFactory*>(imaging_.factory());
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    HRESULT hr = f ? f->CreateStream(&stream) : E_FAIL;
    if (SUCCEEDED(hr)) stream_ = stream;
    if (SUCCEEDED(hr)) hr = stream->InitializeFromFilename(wide(path).c_str(), GENERIC_WRITE);
    if (SUCCEEDED(hr)) hr = f->CreateEncoder(GUID_ContainerFormatGif, nullptr, &encoder);
    if (SUCCEEDED(hr)) encoder_ = encoder;
    if (SUCCEEDED(hr)) hr = encoder->Initialize(stream, WICBitmapEncoderNoCache);
    if (FAILED(hr)) {
        error = failure("creating " + path, hr);
        return false;
    }
    path_ = path;
    IWICMetadataQueryWriter* meta = nullptr;
    if (SUCCEEDED(encoder->GetMetadataQueryWriter(&meta)) && meta) {
        static const BYTE app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const BYTE loop[] = {3, 1, 0, 0, 0};   // sub-block: loop forever
        setBytes(meta, L"/appext/Application", app, sizeof app);
        setBytes(meta, L"/appext/Data", loop, sizeof loop);
        meta->Release();
    }
    return true;
}

bool GifWriter::add(const Picture& frame, unsigned delay, std::string& error) {
    auto* f = static_cast<IWICImagingFactory*>(imaging_.factory());
    auto* encoder = static_cast<IWICBitmapEncoder*>(encoder_);
    const LONG w = frame.header.biWidth, h = frame.header.biHeight;
    std::vector<BYTE> topDown(frame.stride() * h);
    for (LONG y = 0; y < h; ++y)
        memcpy(&topDown[y * frame.stride()], &frame.bits[(h - 1 - y) * frame.stride()], frame.stride());

    IWICBitmap* bitmap = nullptr;
    IWICPalette* palette = nullptr;
    IWICFormatConverter* indexed = nullptr;
    IWICBitmapFrameEncode* out = nullptr;
    HRESULT hr = f->CreateBitmapFromMemory((UINT)w, (UINT)h, GUID_WICPixelFormat24bppBGR, (UINT)frame.stride(),
                                           (UINT)topDown.size(), topDown.data(), &bitmap);
    if (SUCCEEDED(hr)) hr = f->CreatePalette(&palette);
    if (SUCCEEDED(hr)) hr = palette->InitializeFromBitmap(bitmap, 256, FALSE);
    if (SUCCEEDED(hr)) hr = f->CreateFormatConverter(&indexed);
    if (SUCCEEDED(hr))
        hr = indexed->Initialize(bitmap, GUID_WICPixelFormat8bppIndexed, WICBitmapDitherTypeErrorDiffusion, palette,
                                 0.0, WICBitmapPaletteTypeCustom);
    if (SUCCEEDED(hr)) hr = encoder->CreateNewFrame(&out, nullptr);
    if (SUCCEEDED(hr)) hr = out->Initialize(nullptr);
    if (SUCCEEDED(hr)) hr = out->SetSize((UINT)w, (UINT)h);
    WICPixelFormatGUID format = GUID_WICPixelFormat8bppIndexed;
    if (SUCCEEDED(hr)) hr = out->SetPixelFormat(&format);
    if (SUCCEEDED(hr)) hr = out->SetPalette(palette);
    if (SUCCEEDED(hr)) {
        IWICMetadataQueryWriter* meta = nullptr;
        if (SUCCEEDED(out->GetMetadataQueryWriter(&meta)) && meta) {
            setUi2(meta, L"/grctlext/Delay", (USHORT)delay);
            meta->Release();
        }
    }
    if (SUCCEEDED(hr)) {
        const UINT stride = ((UINT)w + 3) & ~3u;
        std::vector<BYTE> pixels((size_t)stride * h);
        hr = indexed->CopyPixels(nullptr, stride, (UINT)pixels.size(), pixels.data());
        if (SUCCEEDED(hr)) hr = out->WritePixels((UINT)h, stride, (UINT)pixels.size(), pixels.data());
    }
    if (SUCCEEDED(hr)) hr = out->Commit();
    if (out) out->Release();
    if (indexed) indexed->Release();
    if (palette) palette->Release();
    if (bitmap) bitmap->Release();
    if (FAILED(hr)) {
        error = failure("writing a frame of " + path_, hr);
        return false;
    }
    return true;
}

bool GifWriter::close(std::string& error) {
    if (!encoder_) return true;
    HRESULT hr = static_cast<IWICBitmapEncoder*>(encoder_)->Commit();
    release<IWICBitmapEncoder>(encoder_);
    release<IWICStream>(stream_);
    if (FAILED(hr)) {
        error = failure("finishing " + path_, hr);
        return false;
    }
    return true;
}

}  // namespace txhost
