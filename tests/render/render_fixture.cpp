#include "render_fixture.h"

namespace rendertest {

Image::Image(LONG width, LONG height, WORD bitCount, BYTE fill) {
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    LONG rows = height < 0 ? -height : height;
    bits.assign(stride() * (rows > 0 ? rows : 1), fill);
}

size_t Image::stride() const {
    LONG w = header.biWidth > 0 ? header.biWidth : 1;
    return (static_cast<size_t>(w) * header.biBitCount / 8 + 3) & ~static_cast<size_t>(3);
}

RECORDERSTATE* RenderTest::Recorder(const char* module, bool clear) {
    HMODULE h = GetModuleHandleA(ModulePath(module).c_str());
    if (!h) return nullptr;
    auto fn = reinterpret_cast<RECORDER_STATE_FN>(
        reinterpret_cast<void*>(GetProcAddress(h, "RecorderState")));
    if (!fn) return nullptr;
    RECORDERSTATE* s = fn();
    if (clear) {
        s->nCalls = 0;
        s->nFailAt = 0;
        s->nAnswer = 0;
        s->dwWriteResult = 0;
        s->bScribble = 0;
        s->nMaskBytes = 0;
    }
    return s;
}

int RenderTest::Apply(int handle, Frame& f, DWORD count, DWORD number, DWORD* result,
                      int hostValue, DWORD hostValue2) {
    return CzTxEffect::vxApply(handle, &f.target.header, f.target.bits.data(), &f.a.header,
                               f.a.bits.data(), &f.b.header, f.b.bits.data(), count, number,
                               hostValue, hostValue2, result);
}

int RenderTest::ApplyExtra(int handle, Frame& f, DWORD count, DWORD number,
                           VXAPPLYEXTRA* extra) {
    return CzTxEffect::vxApply(handle, &f.target.header, f.target.bits.data(), &f.a.header,
                               f.a.bits.data(), &f.b.header, f.b.bits.data(), count, number, 0,
                               0, nullptr, extra);
}

GETEFF RenderTest::AddWithTiles(const char* module, LONG tilesX, LONG tilesY) {
    GETEFF r = Add(module);
    r.nTilesX = tilesX;
    r.nTilesY = tilesY;
    return r;
}

}  // namespace rendertest
