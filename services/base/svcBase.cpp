// svcBase.dll: image buffers and resampling of 8-bit DIB rows (see
// resample.h for the method).  Every resampling call checks the job and its
// sizes and fails (0) rather than read or write outside the rows it was
// given; nothing is written on failure.
#define SVCBASE_BUILD
#include "svcBase.h"
#include "resample.h"
#include <type_traits>

static_assert(std::is_same_v<decltype(&FreeImageBuffer), PFN_FreeImageBuffer>);
static_assert(std::is_same_v<decltype(&ResampleInit), PFN_ResampleInit>);
static_assert(std::is_same_v<decltype(&ResampleRun), PFN_ResampleRun>);
static_assert(std::is_same_v<decltype(&ResampleEnd), PFN_ResampleEnd>);

using namespace svcbase;

namespace {

constexpr int kMode = 4;   // the only mode: 8-bit rows, 4-byte colour-table entries

int Fail() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

// An uncompressed 8-bit source header of a size the resampler takes.
bool SourceValid(const BITMAPINFOHEADER* h) {
    return h && h->biSize >= sizeof(BITMAPINFOHEADER) && h->biBitCount == 8 &&
           h->biCompression == BI_RGB && h->biWidth > 0 && h->biHeight != 0;
}

}  // namespace

SVCBASE_API int __cdecl FreeImageBuffer(void* buffer) {
    if (!buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return HeapFree(GetProcessHeap(), 0, buffer) ? 1 : 0;
}

SVCBASE_API int __cdecl ResampleInit(RESAMPLEJOB* job) {
    if (!job || job->dwBytesPerEntry != kMode || !SourceValid(job->pSource)) return Fail();
    Plan* plan = PlanFor(DWORD(job->pSource->biWidth), job->pSource->biHeight, job->dwWidth, job->dwHeight);
    if (!plan) return Fail();   // a size beyond the limits, or no memory
    AttachPlan(job, plan);
    return 1;
}

SVCBASE_API int __cdecl ResampleRun(int sourceMode, const void* sourceBits,
                                    const BITMAPINFOHEADER* sourceHeader, void* targetBits,
                                    DWORD width, DWORD height, int targetMode, RESAMPLEJOB* job) {
    Plan* plan = job ? FindPlan(job) : nullptr;
    // The rows must be those the job was prepared for.
    if (!plan || sourceMode != kMode || targetMode != kMode || !sourceBits || !targetBits ||
        !SourceValid(sourceHeader) || DWORD(sourceHeader->biWidth) != plan->sourceWidth ||
        DWORD(sourceHeader->biHeight < 0 ? -sourceHeader->biHeight : sourceHeader->biHeight) !=
            plan->sourceHeight ||
        (sourceHeader->biHeight < 0) != plan->topDown || width != plan->x.target ||
        height != plan->y.target || width != job->dwWidth || height != job->dwHeight)
        return Fail();
    RunPlan(plan, static_cast<const BYTE*>(sourceBits), static_cast<BYTE*>(targetBits));
    return 1;
}

SVCBASE_API int __cdecl ResampleEnd(RESAMPLEJOB* job) {
    Plan* plan = job ? DetachPlan(job) : nullptr;
    if (!plan) return Fail();
    RetirePlan(plan);   // the next frame's job will most likely want the same
    return 1;
}

// Frees the spare plan when the library is unloaded.
extern "C" BOOL WINAPI SvcBaseEntry(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH && !reserved) RetirePlan(nullptr);
    return TRUE;
}
