// Stand-ins for the service functions of the mask path, bound into
// zfctxeff.dll through the editor's binding hooks: every call of the mask
// path's nine functions reaches this program first, which counts it and
// either answers as steered or forwards to the real service library.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace masktest {

// The mask DIB the stand-in BufferToDib makes: width x height 8-bit rows,
// pixel (x, y) = pixel(x, y); header fields may be spoiled for the checks.
struct MaskImage {
    LONG width = 8, height = 4;
    WORD bitCount = 8;
    DWORD clrUsed = 256;
    LONG headerHeight = 0;       // non-zero: written as biHeight instead
    LONG headerWidth = 0;        // non-zero: written as biWidth instead
    DWORD shortBy = 0;           // block this many bytes short of the rows
    BYTE (*pixel)(LONG x, LONG y) = nullptr;   // null: x + y
};

struct Fakes {
    bool forward = false;        // everything to the real libraries
    // Steering of the stand-ins.
    bool failFileData = false;
    int readResult = 1;
    bool failDibToBuffer = false;
    int bufferType = 32;
    bool failConvert = false;
    bool failBufferToDib = false;
    bool failResampleInit = false;
    bool failResampleRun = false;
    MaskImage mask;
    // What was seen.
    std::vector<std::string> calls;   // function names in call order
    std::vector<std::string> paths;   // GetFileData paths
    std::vector<HGLOBAL> fileData;    // blocks GetFileData gave
    DWORD request[5] = {};            // the last read request's five fields
    std::vector<HGLOBAL> dibs;        // blocks BufferToDib made
    std::vector<void*> buffers;       // buffers DibToBuffer / ConvertBufferType made
    std::vector<void*> freedBuffers;
    std::vector<HGDIOBJ> gdiObjects;  // made with the buffers
    void* dibToBufferImage = nullptr;
    // Whether each earlier DIB was freed when DibToBuffer was called (the
    // manager frees the cached mask just before it; later allocations may
    // reuse a freed handle, so this is where its release shows).
    std::vector<bool> freedBeforeDibToBuffer;
    int convertArgs[4] = {};          // mode, flags, from, to
    void* convertInput = nullptr;
    HGDIOBJ convertGdiIn = nullptr;
    void* bufferToDibInput = nullptr;
    HGDIOBJ bufferToDibGdi = nullptr;
    struct Job { const BITMAPINFOHEADER* source; DWORD width, height, mode; } initJob{}, runJob{};
    struct Run {
        int sourceMode, targetMode;
        const void* sourceBits;
        const BITMAPINFOHEADER* sourceHeader;
        void* targetBits;
        DWORD width, height;
    } run{};
    int count(const char* name) const;
};

// The stand-ins' state, reset by Reset().
Fakes& State();
void Reset();

// Installs the hook table (once per process, before the manager's first
// call of a mask path function).
void InstallHooks();

}  // namespace masktest
