/*
 * Lets a test steer and watch the mask path without real image files. InstallHooks publishes a
 * hook table, through which Notify hands out a fake by function name; each fake logs its call in
 * g_fakes, then either forwards it or notes its arguments and answers from the steering flags.
 * Arguments are noted before a steered failure is returned, so a test can inspect failed calls
 * too. Forwarded calls leave only their name in the log.
 */
#include "mask_services.h"
#include <stdio.h>
#include <string.h>
#include "library/deferred_binding.h"
#define SVC_TYPES_ONLY
#include "svcBase.h"
#include "svcConvert.h"
#include "svcFile.h"
#include "svcImage.h"

namespace masktest {

namespace {

Fakes g_fakes;

// Null if the library does not load or lacks the name. The library is not released here, so the
// address stays valid after the return.
FARPROC Real(const char* library, const char* name) {
    HMODULE h = LoadLibraryA(library);
    return h ? GetProcAddress(h, name) : nullptr;
}

template <typename Fn>
Fn RealAs(const char* library, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(Real(library, name)));
}

// The sum wraps at 256: x = 200, y = 100 gives 44.
BYTE DefaultPixel(LONG x, LONG y) { return static_cast<BYTE>(x + y); }

HGLOBAL __cdecl FakeGetFileData(const char* path, DWORD flags) {
    g_fakes.calls.push_back("GetFileData");
    if (g_fakes.forward) return RealAs<PFN_GetFileData>("svcFile.dll", "GetFileData")(path, flags);
    g_fakes.paths.push_back(path);
    if (g_fakes.failFileData) return nullptr;
    // The contents are left unset: FakeReadImageFile only checks that the handle is not null.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, 16);
    g_fakes.fileData.push_back(data);
    return data;
}

int g_image;   // the stand-in image's address

int __cdecl FakeReadImageFile(IMAGEREADREQUEST* request, void** image) {
    g_fakes.calls.push_back("ReadImageFile");
    if (g_fakes.forward) return RealAs<PFN_ReadImageFile>("svcImage.dll", "ReadImageFile")(request, image);
    // The request is copied as raw bytes into five DWORDs, so a change of its size has to stop the
    // build.
    static_assert(sizeof *request == sizeof g_fakes.request);
    memcpy(g_fakes.request, request, sizeof g_fakes.request);
    // Only a whole-file request is accepted: data present, offset and frame 0, output 1. The copy
    // above is already made, so a refused request can still be examined.
    if (!request->hData || request->dwOffset || request->dwFrame || request->dwOutput != 1) return 0;
    // For any other result the caller's pointer stays as it was.
    if (g_fakes.readResult == 1) *image = &g_image;
    return g_fakes.readResult;
}

// A buffer of the process heap and a brush as its GDI object.
void NewBuffer(void** buffer, HGDIOBJ* gdi) {
    *buffer = HeapAlloc(GetProcessHeap(), 0, 32);
    *gdi = CreateSolidBrush(RGB(1, 2, 3));
    // Both are noted so that a test can follow what becomes of them. The buffer has to come from
    // the process heap, because FakeFreeImageBuffer gives it back there.
    g_fakes.buffers.push_back(*buffer);
    g_fakes.gdiObjects.push_back(*gdi);
}

int __cdecl FakeDibToBuffer(void* image, void** buffer, HGDIOBJ* gdi, int* type, int reserved) {
    g_fakes.calls.push_back("DibToBuffer");
    if (g_fakes.forward)
        return RealAs<PFN_DibToBuffer>("svcConvert.dll", "DibToBuffer")(image, buffer, gdi, type, reserved);
    g_fakes.dibToBufferImage = image;
    // Holds the state at the latest call only, one entry for each DIB made so far. GlobalFlags
    // reports GMEM_INVALID_HANDLE for a freed block, so one mask made and released before gives
    // {true}.
    g_fakes.freedBeforeDibToBuffer.clear();
    for (HGLOBAL h : g_fakes.dibs) g_fakes.freedBeforeDibToBuffer.push_back(GlobalFlags(h) == GMEM_INVALID_HANDLE);
    if (g_fakes.failDibToBuffer) return 0;
    NewBuffer(buffer, gdi);
    *type = g_fakes.bufferType;
    return 1;
}

int __cdecl FakeConvertBufferType(int mode, int flags, int from, int to, void* buffer,
                                  void** out, int r1, HGDIOBJ gdi, HGDIOBJ* outGdi, int r2,
                                  int r3) {
    g_fakes.calls.push_back("ConvertBufferType");
    if (g_fakes.forward)
        return RealAs<PFN_ConvertBufferType>("svcConvert.dll", "ConvertBufferType")(
            mode, flags, from, to, buffer, out, r1, gdi, outGdi, r2, r3);
    g_fakes.convertArgs[0] = mode;
    g_fakes.convertArgs[1] = flags;
    g_fakes.convertArgs[2] = from;
    g_fakes.convertArgs[3] = to;
    g_fakes.convertInput = buffer;
    g_fakes.convertGdiIn = gdi;
    // The three reserved arguments must be zero or null; otherwise the call fails like a steered
    // failure and makes no buffer.
    if (g_fakes.failConvert || r1 || r2 || r3) return 0;
    NewBuffer(out, outGdi);
    return 1;
}

// The block is sized from the true width and height, so spoiled header fields disagree with it on
// purpose. 1064 is the 40-byte header plus 256 colours of 4 bytes; the default 8 x 4 mask takes
// 1064 + 8 x 4 = 1096 bytes. The colour table is written whatever clrUsed says, so shortBy must
// not exceed the size of the rows.
HGLOBAL MakeMaskDIB(const MaskImage& m) {
    DWORD stride = (static_cast<DWORD>(m.width) * m.bitCount / 8 + 3) & ~3u;
    DWORD bytes = 1064 + stride * static_cast<DWORD>(m.height) - m.shortBy;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    auto* hdr = reinterpret_cast<BITMAPINFOHEADER*>(p);
    hdr->biSize = 40;
    hdr->biWidth = m.headerWidth ? m.headerWidth : m.width;
    hdr->biHeight = m.headerHeight ? m.headerHeight : m.height;
    hdr->biPlanes = 1;
    hdr->biBitCount = m.bitCount;
    hdr->biClrUsed = m.clrUsed;
    // Grey entries; the fourth byte of each stays zero from GMEM_ZEROINIT.
    for (int i = 0; i < 256; ++i) p[40 + 4 * i] = p[41 + 4 * i] = p[42 + 4 * i] = static_cast<BYTE>(i);
    BYTE (*pixel)(LONG, LONG) = m.pixel ? m.pixel : DefaultPixel;
    // Pixels are written only for a full 8-bit block, since with shortBy set the last rows would
    // run past its end. Otherwise the rows stay zero.
    if (m.bitCount == 8 && m.shortBy == 0)
        for (LONG y = 0; y < m.height; ++y)
            for (LONG x = 0; x < m.width; ++x) p[1064 + y * stride + x] = pixel(x, y);
    GlobalUnlock(h);
    return h;
}

int __cdecl FakeBufferToDib(void* buffer, HGLOBAL* dib, HGDIOBJ gdi, int reserved) {
    g_fakes.calls.push_back("BufferToDib");
    if (g_fakes.forward)
        return RealAs<PFN_BufferToDib>("svcConvert.dll", "BufferToDib")(buffer, dib, gdi, reserved);
    g_fakes.bufferToDibInput = buffer;
    g_fakes.bufferToDibGdi = gdi;
    if (g_fakes.failBufferToDib) return 0;
    *dib = MakeMaskDIB(g_fakes.mask);
    g_fakes.dibs.push_back(*dib);
    return 1;
}

int __cdecl FakeFreeImageBuffer(void* buffer) {
    g_fakes.calls.push_back("FreeImageBuffer");
    if (g_fakes.forward) return RealAs<PFN_FreeImageBuffer>("svcBase.dll", "FreeImageBuffer")(buffer);
    g_fakes.freedBuffers.push_back(buffer);
    return HeapFree(GetProcessHeap(), 0, buffer) ? 1 : 0;
}

int __cdecl FakeResampleInit(RESAMPLEJOB* job) {
    g_fakes.calls.push_back("ResampleInit");
    if (g_fakes.forward) return RealAs<PFN_ResampleInit>("svcBase.dll", "ResampleInit")(job);
    // The fields are copied because the job belongs to the caller; pSource is kept as an address
    // to compare, not as a copy of the header.
    g_fakes.initJob = {job->pSource, job->dwWidth, job->dwHeight, job->dwBytesPerEntry};
    return g_fakes.failResampleInit ? 0 : 1;
}

// Nearest-neighbour scaling: enough to see which rows went where.
int __cdecl FakeResampleRun(int sourceMode, const void* sourceBits, const BITMAPINFOHEADER* src,
                            void* targetBits, DWORD width, DWORD height, int targetMode,
                            RESAMPLEJOB* job) {
    g_fakes.calls.push_back("ResampleRun");
    if (g_fakes.forward)
        return RealAs<PFN_ResampleRun>("svcBase.dll", "ResampleRun")(
            sourceMode, sourceBits, src, targetBits, width, height, targetMode, job);
    g_fakes.runJob = {job->pSource, job->dwWidth, job->dwHeight, job->dwBytesPerEntry};
    g_fakes.run = {sourceMode, targetMode, sourceBits, src, targetBits, width, height};
    if (g_fakes.failResampleRun) return 0;
    // Indexes are scaled in whole numbers and rounded down: from 4 rows to 8, target row 5 reads 5
    // x 4 / 8 = source row 2. Rows keep their order, and both sides use strides padded to 4.
    // Padding bytes of the target are not written.
    DWORD sw = static_cast<DWORD>(src->biWidth), sh = static_cast<DWORD>(src->biHeight);
    DWORD ss = (sw + 3) & ~3u, ts = (width + 3) & ~3u;
    for (DWORD y = 0; y < height; ++y)
        for (DWORD x = 0; x < width; ++x)
            static_cast<BYTE*>(targetBits)[y * ts + x] =
                static_cast<const BYTE*>(sourceBits)[(y * sh / height) * ss + x * sw / width];
    return 1;
}

int __cdecl FakeResampleEnd(RESAMPLEJOB* job) {
    g_fakes.calls.push_back("ResampleEnd");
    if (g_fakes.forward) return RealAs<PFN_ResampleEnd>("svcBase.dll", "ResampleEnd")(job);
    return 1;
}

struct Stand {
    const char* name;
    FARPROC function;
};

template <typename Fn>
FARPROC AsProc(Fn f) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(f));
}

const Stand kStands[] = {
    {"GetFileData", AsProc(FakeGetFileData)},
    {"ReadImageFile", AsProc(FakeReadImageFile)},
    {"DibToBuffer", AsProc(FakeDibToBuffer)},
    {"ConvertBufferType", AsProc(FakeConvertBufferType)},
    {"BufferToDib", AsProc(FakeBufferToDib)},
    {"FreeImageBuffer", AsProc(FakeFreeImageBuffer)},
    {"ResampleInit", AsProc(FakeResampleInit)},
    {"ResampleRun", AsProc(FakeResampleRun)},
    {"ResampleEnd", AsProc(FakeResampleEnd)},
};

// Answers the start of every binding of the nine functions with the stand-in;
// the slot keeps its stub, so every later call asks again.
FARPROC WINAPI Notify(DWORD code, zfc::binding::BindingRecord* record) {
    if (code != zfc::binding::kNoteStart || !record->byName) return nullptr;
    for (const Stand& s : kStands)
        if (strcmp(record->name, s.name) == 0) return s.function;
    return nullptr;
}

// Static, since its address is published to the environment and must stay valid after InstallHooks
// returns.
zfc::binding::HostHookTable g_hooks = {Notify, nullptr};

}  // namespace

// Each comparison adds 0 or 1. Forwarded calls count too, as the fakes log the name first.
int Fakes::count(const char* name) const {
    int n = 0;
    for (const std::string& c : calls) n += c == name;
    return n;
}

Fakes& State() { return g_fakes; }

// Steering, forward and everything seen go back to their defaults. The recorded handles are only
// forgotten, not freed, and the hooks stay installed.
void Reset() { g_fakes = Fakes(); }

void InstallHooks() {
    char value[16];
    // The address travels as decimal text; a 32-bit value has at most ten digits, which fits with
    // the terminator.
    snprintf(value, sizeof value, "%lu", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(&g_hooks)));
    SetEnvironmentVariableA(zfc::binding::kHookVariable, value);
}

}  // namespace masktest
