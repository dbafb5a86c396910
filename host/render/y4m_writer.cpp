#include "y4m_writer.h"
#include <errno.h>
#include <string.h>
#include <fcntl.h>
#include <io.h>
#include <math.h>

namespace txhost {

namespace {

BYTE clampByte(double v) { return v <= 0.0 ? 0 : v >= 255.0 ? 255 : (BYTE)(v + 0.5); }

}  // namespace

void PictureToYuv420(const Picture& p, std::vector<BYTE>& planes) {
    const LONG w = p.header.biWidth, h = p.header.biHeight;
    const LONG cw = (w + 1) / 2, ch = (h + 1) / 2;
    planes.assign((size_t)w * h + 2 * (size_t)cw * ch, 0);
    BYTE* Y = planes.data();
    BYTE* U = Y + (size_t)w * h;
    BYTE* V = U + (size_t)cw * ch;
    // Top row first: picture row h - 1 - y.
    auto px = [&](LONG x, LONG y) { return &p.bits[(size_t)(h - 1 - y) * p.stride() + (size_t)x * 3]; };
    for (LONG y = 0; y < h; ++y)
        for (LONG x = 0; x < w; ++x) {
            const BYTE* c = px(x, y);
            Y[(size_t)y * w + x] = clampByte(0.299 * c[2] + 0.587 * c[1] + 0.114 * c[0]);
        }
    for (LONG cy = 0; cy < ch; ++cy)
        for (LONG cx = 0; cx < cw; ++cx) {
            double r = 0, g = 0, b = 0;
            int n = 0;
            for (LONG dy = 0; dy < 2; ++dy)
                for (LONG dx = 0; dx < 2; ++dx) {
                    const LONG x = cx * 2 + dx, y = cy * 2 + dy;
                    if (x >= w || y >= h) continue;
                    const BYTE* c = px(x, y);
                    r += c[2], g += c[1], b += c[0], ++n;
                }
            r /= n, g /= n, b /= n;
            U[(size_t)cy * cw + cx] = clampByte(128.0 - 0.168736 * r - 0.331264 * g + 0.5 * b);
            V[(size_t)cy * cw + cx] = clampByte(128.0 + 0.5 * r - 0.418688 * g - 0.081312 * b);
        }
}

Y4mWriter::~Y4mWriter() {
    std::string ignored;
    close(ignored);
}

bool Y4mWriter::open(const std::string& path, LONG width, LONG height, int fps, std::string& error) {
    stdout_ = path == "-";
    if (stdout_) {
        _setmode(_fileno(stdout), _O_BINARY);
        file_ = stdout;
    } else {
        file_ = fopen(path.c_str(), "wb");
    }
    if (!file_) {
        error = "the file " + path + " cannot be created: " + strerror(errno);
        return false;
    }
    width_ = width;
    height_ = height;
    if (fprintf(file_, "YUV4MPEG2 W%ld H%ld F%d:1 Ip A1:1 C420jpeg XCOLORRANGE=FULL\n", (long)width, (long)height,
                fps) < 0) {
        error = std::string("writing the stream header failed: ") + strerror(errno);
        return false;
    }
    return true;
}

bool Y4mWriter::write(const Picture& frame, std::string& error) {
    PictureToYuv420(frame, planes_);
    if (fputs("FRAME\n", file_) < 0 || fwrite(planes_.data(), 1, planes_.size(), file_) != planes_.size()) {
        error = std::string("writing a frame failed (the reader stopped?): ") + strerror(errno);
        return false;
    }
    return true;
}

bool Y4mWriter::close(std::string& error) {
    if (!file_) return true;
    bool ok = fflush(file_) == 0;
    if (!stdout_) ok = fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok) error = std::string("finishing the stream failed: ") + strerror(errno);
    return ok;
}

}  // namespace txhost
