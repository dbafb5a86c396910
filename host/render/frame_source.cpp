/*
 * Turns a path into a source that hands out pictures already fitted to the frame size.
 * OpenFrameSource decides the kind in a fixed order: a number pattern or folder is a sequence, "-"
 * is a stream, a file with the YUV4MPEG2 signature is a stream, and the rest is read as a still.
 * The caller then asks frame for numbers from 1 upwards; the picture it gets belongs to the
 * source, and a moving source reuses that storage for the next frame.
 */
#include "frame_source.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include "common/paths.h"
#include "common/text.h"
#include "common/wide_files.h"
#include "render/image_source.h"

namespace txhost {

namespace {

// A source as messages name it.
std::string shown(const std::string& path) { return path == "-" ? "standard input" : ShownPath(path); }

// Fits `own` into `fitted` unless it has the size already.
const Picture* fitted(Imaging& imaging, const Picture& own, LONG width, LONG height, Fit fit, Picture& fittedPic,
                      std::string& error) {
    // The result points at one of the two pictures passed in, never at a new one, so it is valid
    // only as long as they are and until they are overwritten.
    if (own.header.biWidth == width && own.header.biHeight == height) return &own;
    if (!FitPicture(imaging, own, width, height, fit, fittedPic, error)) return nullptr;
    return &fittedPic;
}

class StillSource : public FrameSource {
public:
    StillSource(Imaging& imaging, const std::string& path, Picture&& own) : imaging_(imaging), own_(std::move(own)) {
        name_ = path;
    }
    bool moving() const override { return false; }
    long long frames() const override { return 0; }
    LONG width() const override { return own_.header.biWidth; }
    LONG height() const override { return own_.header.biHeight; }
    const Picture* frame(unsigned long, LONG width, LONG height, Fit fit, std::string& error) override {
        // Fitted once: every frame is the same picture.
        if (!ready_) {
            // The size and fit of the first call settle the picture for the whole run; later calls
            // get the same pointer whatever they ask for.
            shown_ = fitted(imaging_, own_, width, height, fit, fitted_, error);
            ready_ = true;
        }
        return shown_;
    }

private:
    Imaging& imaging_;
    Picture own_, fitted_;
    const Picture* shown_ = nullptr;
    bool ready_ = false;
};

// Reads strictly forwards: each call of frame takes the next picture from the reader, and n serves
// only the message. Frames must therefore be asked for in order, each once.
class StreamSource : public FrameSource {
public:
    StreamSource(Imaging& imaging, const std::string& path) : imaging_(imaging) { name_ = path; }
    Y4mReader reader;
    bool moving() const override { return true; }
    long long frames() const override { return reader.knownFrames(); }
    LONG width() const override { return reader.format().width; }
    LONG height() const override { return reader.format().height; }
    const Y4mFormat* streamFormat() const override { return &reader.format(); }
    const Picture* frame(unsigned long n, LONG width, LONG height, Fit fit, std::string& error) override {
        const Y4mReader::Result r = reader.read(own_, error);
        if (r == Y4mReader::End)
            error = Fmt("%s: the stream ended after %lu frames; frame %lu was wanted", shown(name_).c_str(), n - 1,
                        n);
        if (r != Y4mReader::Frame) return nullptr;
        return fitted(imaging_, own_, width, height, fit, fitted_, error);
    }

private:
    Imaging& imaging_;
    Picture own_, fitted_;
};

class SequenceSource : public FrameSource {
public:
    SequenceSource(Imaging& imaging, const std::string& path, std::vector<std::string>&& files, Picture&& first)
        : imaging_(imaging), files_(std::move(files)), own_(std::move(first)) {
        name_ = path;
        // Kept apart from own_, which later pictures replace and which may then have another size;
        // width and height go on reporting the first picture.
        w_ = own_.header.biWidth;
        h_ = own_.header.biHeight;
    }
    bool moving() const override { return true; }
    long long frames() const override { return (long long)files_.size(); }
    LONG width() const override { return w_; }
    LONG height() const override { return h_; }
    const Picture* frame(unsigned long n, LONG width, LONG height, Fit fit, std::string& error) override {
        if (n > files_.size()) {
            error = Fmt("%s: the sequence has %lu pictures; frame %lu was wanted", shown(name_).c_str(),
                        (unsigned long)files_.size(), n);
            return nullptr;
        }
        // Frame 1 was decoded when the source was opened and waits in own_. It stays there only
        // until another frame is read, so it has to be asked for first.
        if (n > 1 && !ReadSourceImage(imaging_, files_[n - 1], 0, 0, own_, error)) return nullptr;
        return fitted(imaging_, own_, width, height, fit, fitted_, error);
    }

private:
    Imaging& imaging_;
    std::vector<std::string> files_;
    Picture own_, fitted_;
    LONG w_ = 0, h_ = 0;
};

bool isPictureName(const char* name) {
    // The last dot counts and case is ignored, so a.b.PNG passes.
    const char* dot = strrchr(name, '.');
    if (!dot) return false;
    for (const char* ext : {".png", ".bmp", ".jpg", ".jpeg", ".gif", ".tif", ".tiff", ".pbm", ".pgm", ".ppm", ".pnm"})
        if (_stricmp(dot, ext) == 0) return true;
    return false;
}

bool exists(const std::string& path) {
    const DWORD a = FileAttributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// One %d, %0Nd or %Nd and no other % (a %% stands for itself).
bool patternFiles(const std::string& path, std::vector<std::string>& files) {
    size_t at = std::string::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') continue;
        if (i + 1 < path.size() && path[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < path.size() && path[j] >= '0' && path[j] <= '9') ++j;
        // The path later serves as the format of snprintf with a single int, so another
        // conversion, or a second one, must be refused here. A name such as 100%.png is thus no
        // pattern and is tried as an ordinary path.
        if (j >= path.size() || path[j] != 'd' || at != std::string::npos) return false;
        at = i;
    }
    if (at == std::string::npos) return false;
    // Numbering from 0 is tried first, and from 1 only if that finds nothing. A run ends at the
    // first gap: with files 1, 2 and 4, only 1 and 2 are taken.
    for (int start = 0; start <= 1 && files.empty(); ++start)
        for (int n = start; n < 1000000; ++n) {
            char name[1024];
            if (snprintf(name, sizeof name, path.c_str(), n) >= (int)sizeof name || !exists(name)) break;
            files.push_back(name);
        }
    // True means that the path is a pattern, even when no file matched it.
    return true;
}

}  // namespace

bool ParseRate(const std::string& text, unsigned& num, unsigned& den) {
    char* end = nullptr;
    // strtoull would accept a leading minus sign and wrap the value round to a large one.
    if (text.empty() || text[0] == '-') return false;
    const size_t slash = text.find('/');
    unsigned long long n = 0, d = 1;
    if (slash != std::string::npos) {
        n = strtoull(text.c_str(), &end, 10);
        if (end != text.c_str() + slash) return false;
        const char* second = end + 1;
        d = strtoull(second, &end, 10);
        if (end == second || *end) return false;
    } else {
        const double v = strtod(text.c_str(), &end);
        if (end == text.c_str() || *end || !(v > 0)) return false;
        d = 1000;
        // A decimal is taken in thousandths: 29.97 becomes 29970/1000 and, reduced below,
        // 2997/100. Values under 0.0005 round to 0 and are refused by the next check.
        n = (unsigned long long)(v * 1000 + 0.5);
    }
    if (!n || !d || n > 1000 * d || n > 0xFFFFFFFFull || d > 0xFFFFFFFFull) return false;
    unsigned long long a = n, b = d;
    // Euclid's algorithm: when b reaches 0, a holds the greatest common divisor, which cannot be 0
    // because n and d are not.
    while (b) {
        const unsigned long long t = a % b;
        a = b;
        b = t;
    }
    num = (unsigned)(n / a);
    den = (unsigned)(d / a);
    return true;
}

bool SequenceFiles(const std::string& path, std::vector<std::string>& files) {
    files.clear();
    if (patternFiles(path, files)) return true;
    const DWORD a = FileAttributes(path);
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) return false;
    for (const std::string& name : FilesIn(path, "*"))
        if (isPictureName(name.c_str())) files.push_back(path + "\\" + name);
    // Names are compared character by character, so img10.png comes before img2.png; numbers need
    // leading zeros to play in order.
    std::sort(files.begin(), files.end());
    return true;
}

bool OpenFrameSource(Imaging& imaging, const std::string& path, std::unique_ptr<FrameSource>& out,
                     std::string& error) {
    std::vector<std::string> files;
    if (path != "-" && SequenceFiles(path, files)) {
        // SequenceFiles also returns true for an empty folder or an unmatched pattern, which gets
        // its own message here instead of being tried as a still.
        if (files.empty()) {
            error = shown(path) + ": no pictures of a sequence there (a pattern such as a%04d.png numbered from 0 or 1, "
                           "or a folder of picture files)";
            return false;
        }
        Picture first;
        // The first picture gives the sequence its size and is handed on as frame 1, so it is not
        // decoded twice.
        if (!ReadSourceImage(imaging, files[0], 0, 0, first, error)) return false;
        out = std::make_unique<SequenceSource>(imaging, path, std::move(files), std::move(first));
        return true;
    }
    if (path == "-") {
        auto s = std::make_unique<StreamSource>(imaging, path);
        if (!s->reader.open(path, error)) return false;
        out = std::move(s);
        return true;
    }
    // A stream by its first bytes (a named pipe cannot be looked at twice:
    // the bytes read go to the reader).
    HANDLE h = OpenFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    if (h != INVALID_HANDLE_VALUE) {
        char head[10];
        // A pipe may deliver fewer bytes than asked for, so reading goes on until all ten are in,
        // the data ends or a read fails.
        DWORD got = 0, part = 0;
        while (got < sizeof head && ReadFile(h, head + got, sizeof head - got, &part, nullptr) && part) got += part;
        if (got == sizeof head && memcmp(head, "YUV4MPEG2 ", sizeof head) == 0) {
            auto s = std::make_unique<StreamSource>(imaging, path);
            // The ten bytes are already consumed, so they go along with the handle. From here on
            // this function no longer closes h.
            if (!s->reader.open(h, true, shown(path), std::string(head, sizeof head), error)) return false;
            out = std::move(s);
            return true;
        }
        // Not a stream: the handle is given up before the file is read again from its path as a
        // still image.
        CloseHandle(h);
    }
    Picture own;
    if (!ReadSourceImage(imaging, path, 0, 0, own, error)) return false;
    out = std::make_unique<StillSource>(imaging, path, std::move(own));
    return true;
}

}  // namespace txhost
