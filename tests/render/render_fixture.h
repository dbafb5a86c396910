// A started catalog of recorder fixture modules (RECORD in
// support/fixture_module.cmake) and 24-bit frames to render, for the render tests.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "packed_dib.h"
#include "started_catalog.h"
#include "fixture_module.h"
#include "zfctxeff.h"

namespace rendertest {

// A packed image, 24-bit and zero-filled unless asked otherwise.
struct Image : zfctest::PackedDib {
    Image(LONG width, LONG height, WORD bitCount = 24, BYTE fill = 0)
        : PackedDib(width, height, bitCount, fill) {}
};

// The three images of one frame, of one size.
struct Frame {
    Image target, a, b;
    Frame(LONG width, LONG height) : target(width, height), a(width, height, 24, 0x11), b(width, height, 24, 0x22) {}
};

// Bytes x * kx + y * ky + seed over the rows (0 and 255 in every channel
// for the defaults, different for each seed).
void Pattern(Image& img, int seed, int kx = 7, int ky = 13);
// Compares the rows only: padding bytes are nobody's.
bool SamePixels(const Image& a, const Image& b);

class RenderTest : public zfctest::CatalogTest {
protected:
    // The recorder's record of a loaded module, cleared (null when the
    // module is not loaded).
    RECORDERSTATE* Recorder(const char* module, bool clear = true);
    // vxApply of the plain overload on `frame` with no result slot.
    int Apply(int handle, Frame& f, DWORD count, DWORD number, DWORD* result = nullptr,
              int hostValue = 0, DWORD hostValue2 = 0);
    int ApplyExtra(int handle, Frame& f, DWORD count, DWORD number, VXAPPLYEXTRA* extra);
    // A record of the module with the default track of 15 frames.
    GETEFF AddWithTiles(const char* module, LONG tilesX, LONG tilesY);
    // Renders frames 1, `middle` (unless 0) and the last of `frames` of the
    // record into f.target: the first must be exactly the first source, the
    // last exactly the second (the other way round when reversed), the
    // middle neither.  Releases the record.
    void ExpectEndsAreTheSources(GETEFF& r, Frame& f, DWORD frames, DWORD middle,
                                 const std::string& what);
};

}  // namespace rendertest
