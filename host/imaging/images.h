// Pictures for txhost render: 24-bit bottom-up frames read from image files
// (any format the system's imaging component decodes) or made from a DIB,
// scaled to the render size, and frames written as PNG files.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace txhost {

// A packed 24-bit bottom-up image, rows padded to 4 bytes.
struct Picture {
    BITMAPINFOHEADER header{};
    std::vector<BYTE> bits;
    void resize(LONG width, LONG height);
    size_t stride() const;
};

// The imaging component, started once for the calls below (the first start
// in a process costs about 2 s under Wine).
class Imaging {
public:
    Imaging();
    ~Imaging();
    Imaging(const Imaging&) = delete;
    Imaging& operator=(const Imaging&) = delete;
    bool ready() const { return factory_ != nullptr; }

    // The image file scaled to width x height (0 x 0: its own size).
    bool read(const std::string& path, LONG width, LONG height, Picture& out, std::string& error);
    // A packed DIB (24 bits, or 8 with its colour table) scaled to width x height.
    bool fromDIB(const BITMAPINFOHEADER* dib, LONG width, LONG height, Picture& out, std::string& error);
    bool writePng(const std::string& path, const Picture& picture, std::string& error);
    // `picture` scaled to width x height.
    bool scale(const Picture& picture, LONG width, LONG height, Picture& out, std::string& error);
    // The IWICImagingFactory, for writers of other formats.
    void* factory() const { return factory_; }

private:
    void* factory_ = nullptr;   // IWICImagingFactory
    bool comStarted_ = false;
};

}  // namespace txhost
