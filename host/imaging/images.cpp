/*
 * Reads, scales and writes pictures through the Windows Imaging Component, holding them as 24-bit
 * BGR bitmaps with bottom-up rows. The component works with top-down rows, so each way in or out
 * turns the rows over. Files and DIBs both end in scaleInto, which converts, scales and fills the
 * Picture, and scale gets there by packing a picture as a DIB for fromDIB. All of them use the one
 * factory that the Imaging constructor creates and its destructor releases.
 */
#include "images.h"
#include <wincodec.h>
#include "common/text.h"
#include "common/whole_file.h"

namespace txhost {

namespace {

// Releases a COM interface when the scope ends.
template <typename T>
class Com {
public:
    Com() = default;
    ~Com() { if (p_) p_->Release(); }
    // A copy would release the same reference twice.
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    // For calls that store a new interface through a pointer. It does not release what is already
    // held, so it is meant for an empty holder.
    T** out() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    // Releases before the scope ends, for when the order matters; the pointer is cleared so that
    // the destructor does not release it again.
    void reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
private:
    T* p_ = nullptr;
};

// Scales `source` to width x height (0: its own size) as 24-bit BGR into
// `out`, turning the top-down rows of the imaging component bottom-up.
bool scaleInto(IWICImagingFactory* f, IWICBitmapSource* source, LONG width, LONG height,
               Picture& out, std::string& error) {
    Com<IWICFormatConverter> converter;
    HRESULT hr = f->CreateFormatConverter(converter.out());
    if (SUCCEEDED(hr))
        hr = converter->Initialize(source, GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeCustom);
    if (FAILED(hr)) {
        error = HresultFailure("converting to 24-bit colour", hr);
        return false;
    }
    UINT w = 0, h = 0;
    converter->GetSize(&w, &h);
    // One missing dimension is enough to take both from the source: 160 x 0 gives the source's own
    // size, not a proportional height.
    if (width <= 0 || height <= 0) {
        width = static_cast<LONG>(w);
        height = static_cast<LONG>(h);
    }
    Com<IWICBitmapScaler> scaler;
    hr = f->CreateBitmapScaler(scaler.out());
    if (SUCCEEDED(hr))
        hr = scaler->Initialize(converter.get(), static_cast<UINT>(width), static_cast<UINT>(height),
                                WICBitmapInterpolationModeLinear);
    if (FAILED(hr)) {
        error = HresultFailure("scaling", hr);
        return false;
    }
    // Sets the stride, which the buffer and the copy below depend on.
    out.resize(width, height);
    std::vector<BYTE> topDown(out.stride() * height);
    hr = scaler->CopyPixels(nullptr, static_cast<UINT>(out.stride()), static_cast<UINT>(topDown.size()),
                            topDown.data());
    if (FAILED(hr)) {
        error = HresultFailure("reading the pixels", hr);
        return false;
    }
    // For 576 rows, top-down row 0 goes to row 575 and row 575 to row 0. Both buffers have the
    // same stride, so whole rows are copied, padding included.
    for (LONG y = 0; y < height; ++y)
        memcpy(&out.bits[(height - 1 - y) * out.stride()], &topDown[y * out.stride()], out.stride());
    return true;
}

}  // namespace

// Makes the picture black at the new size and drops its old contents. The positive height marks
// the rows as bottom-up, and the width must be in the header before stride() is called.
void Picture::resize(LONG width, LONG height) {
    header = BITMAPINFOHEADER{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biSizeImage = static_cast<DWORD>(stride() * height);
    bits.assign(stride() * height, 0);
}

size_t Picture::stride() const {
    // Rounds the row up to a multiple of four bytes, as DIB rows require: width 5 has 15 bytes,
    // and (15 + 3) & ~3 = 16; width 160 has 480 and stays 480.
    return (static_cast<size_t>(header.biWidth) * 3 + 3) & ~static_cast<size_t>(3);
}

Imaging::Imaging() {
    HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // S_FALSE, for a thread where COM was already started, counts as success too and also needs
    // its CoUninitialize. After a failure there is nothing to balance.
    comStarted_ = SUCCEEDED(hr);
    IWICImagingFactory* f = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory, reinterpret_cast<void**>(&f))))
        factory_ = f;
}

Imaging::~Imaging() {
    // The factory must go before COM is shut down.
    if (factory_) static_cast<IWICImagingFactory*>(factory_)->Release();
    if (comStarted_) CoUninitialize();
}

bool Imaging::read(const std::string& path, LONG width, LONG height, Picture& out,
                   std::string& error) {
    auto* f = static_cast<IWICImagingFactory*>(factory_);
    Com<IWICBitmapDecoder> decoder;
    HRESULT hr = f->CreateDecoderFromFilename(Wide(path).c_str(), nullptr, GENERIC_READ,
                                              WICDecodeMetadataCacheOnDemand, decoder.out());
    Com<IWICBitmapFrameDecode> frame;
    // Takes the first frame, so a file with several images gives its first one.
    if (SUCCEEDED(hr)) hr = decoder->GetFrame(0, frame.out());
    if (FAILED(hr)) {
        error = HresultFailure("reading " + path, hr);
        return false;
    }
    return scaleInto(f, frame.get(), width, height, out, error);
}

bool Imaging::fromDIB(const BITMAPINFOHEADER* dib, LONG width, LONG height, Picture& out,
                      std::string& error) {
    // A negative height, which marks a top-down DIB, is refused, because the code below reads the
    // rows as bottom-up.
    if (!dib || dib->biBitCount != 24 || dib->biWidth <= 0 || dib->biHeight <= 0) {
        error = "the default picture is not a 24-bit DIB";
        return false;
    }
    // The imaging component wants top-down rows.
    const LONG w = dib->biWidth, h = dib->biHeight;
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~static_cast<size_t>(3);
    // The pixels are taken to start right after the header, whose length is its own biSize; no
    // colour table is allowed for.
    const BYTE* rows = reinterpret_cast<const BYTE*>(dib) + dib->biSize;
    std::vector<BYTE> topDown(stride * h);
    for (LONG y = 0; y < h; ++y) memcpy(&topDown[y * stride], rows + (h - 1 - y) * stride, stride);
    auto* f = static_cast<IWICImagingFactory*>(factory_);
    Com<IWICBitmap> bitmap;
    HRESULT hr = f->CreateBitmapFromMemory(static_cast<UINT>(w), static_cast<UINT>(h),
                                           GUID_WICPixelFormat24bppBGR, static_cast<UINT>(stride),
                                           static_cast<UINT>(topDown.size()), topDown.data(),
                                           bitmap.out());
    if (FAILED(hr)) {
        error = HresultFailure("taking the default picture", hr);
        return false;
    }
    return scaleInto(f, bitmap.get(), width, height, out, error);
}

bool Imaging::scale(const Picture& picture, LONG width, LONG height, Picture& out, std::string& error) {
    // A packed DIB: the header and the rows in one block.
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + picture.bits.size());
    // resize sets biSize to the size of this header, so fromDIB finds the rows exactly where the
    // next copy puts them.
    memcpy(dib.data(), &picture.header, sizeof(BITMAPINFOHEADER));
    memcpy(dib.data() + sizeof(BITMAPINFOHEADER), picture.bits.data(), picture.bits.size());
    return fromDIB(reinterpret_cast<const BITMAPINFOHEADER*>(dib.data()), width, height, out, error);
}

bool Imaging::writePng(const std::string& path, const Picture& picture, std::string& error) {
    auto* f = static_cast<IWICImagingFactory*>(factory_);
    const LONG w = picture.header.biWidth, h = picture.header.biHeight;
    std::vector<BYTE> topDown(picture.stride() * h);
    for (LONG y = 0; y < h; ++y)
        memcpy(&topDown[y * picture.stride()], &picture.bits[(h - 1 - y) * picture.stride()],
               picture.stride());
    Com<IWICStream> stream;
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    // Written under a part name and put in place when whole.
    const std::string part = PartName(path);
    HRESULT hr = f->CreateStream(stream.out());
    if (SUCCEEDED(hr)) hr = stream->InitializeFromFilename(Wide(part).c_str(), GENERIC_WRITE);
    if (SUCCEEDED(hr)) hr = f->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out());
    if (SUCCEEDED(hr)) hr = encoder->Initialize(stream.get(), WICBitmapEncoderNoCache);
    if (SUCCEEDED(hr)) hr = encoder->CreateNewFrame(frame.out(), nullptr);
    if (SUCCEEDED(hr)) hr = frame->Initialize(nullptr);
    if (SUCCEEDED(hr)) hr = frame->SetSize(static_cast<UINT>(w), static_cast<UINT>(h));
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (SUCCEEDED(hr)) hr = frame->SetPixelFormat(&format);
    // SetPixelFormat may put another format into `format` when the encoder does not take the one
    // asked for. The rows are laid out as 24-bit BGR, so any other answer counts as a failure.
    if (SUCCEEDED(hr) && format != GUID_WICPixelFormat24bppBGR) hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = frame->WritePixels(static_cast<UINT>(h), static_cast<UINT>(picture.stride()),
                                static_cast<UINT>(topDown.size()), topDown.data());
    // The frame has to be committed before the encoder that contains it.
    if (SUCCEEDED(hr)) hr = frame->Commit();
    if (SUCCEEDED(hr)) hr = encoder->Commit();
    // Releasing the frame, the encoder and then the stream lets go of the part file, so that it
    // can be discarded or renamed below.
    frame.reset();
    encoder.reset();
    stream.reset();
    if (FAILED(hr)) {
        DiscardPart(path);
        error = HresultFailure("writing " + path, hr);
        return false;
    }
    return CommitPart(path, error);
}

}  // namespace txhost
