#include "gif_writer.h"
#include "gif_timing.h"
#include <wincodec.h>
#include <string.h>
#include <vector>
#include "host_text.h"

namespace txhost {

namespace {

template <typename T>
void release(void*& p) {
    if (p) static_cast<T*>(p)->Release();
    p = nullptr;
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
    if (SUCCEEDED(hr)) hr = stream->InitializeFromFilename(Wide(path).c_str(), GENERIC_WRITE);
    if (SUCCEEDED(hr)) hr = f->CreateEncoder(GUID_ContainerFormatGif, nullptr, &encoder);
    if (SUCCEEDED(hr)) encoder_ = encoder;
    if (SUCCEEDED(hr)) hr = encoder->Initialize(stream, WICBitmapEncoderNoCache);
    if (FAILED(hr)) {
        error = HresultFailure("creating " + path, hr);
        return false;
    }
    path_ = path;
    return true;
}

bool GifWriter::add(const Picture& frame, unsigned delay, std::string& error) {
    delay_ = delay;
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
        error = HresultFailure("writing a frame of " + path_, hr);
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
        error = HresultFailure("finishing " + path_, hr);
        return false;
    }
    return addTiming(error);
}

// The delays and the loop go in after the encoder has written the file.
bool GifWriter::addTiming(std::string& error) {
    HANDLE f = CreateFileA(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        error = "reopening " + path_ + " failed";
        return false;
    }
    LARGE_INTEGER size{};
    std::vector<BYTE> bytes;
    DWORD done = 0;
    bool ok = GetFileSizeEx(f, &size) && size.QuadPart < (1ll << 31);
    if (ok) bytes.resize((size_t)size.QuadPart);
    ok = ok && ReadFile(f, bytes.data(), (DWORD)bytes.size(), &done, nullptr) && done == bytes.size();
    ok = ok && SetGifTiming(bytes, delay_, error);
    ok = ok && SetFilePointer(f, 0, nullptr, FILE_BEGIN) == 0 &&
         WriteFile(f, bytes.data(), (DWORD)bytes.size(), &done, nullptr) && done == bytes.size() && SetEndOfFile(f);
    CloseHandle(f);
    if (!ok && error.empty()) error = "rewriting " + path_ + " failed";
    return ok;
}

}  // namespace txhost
