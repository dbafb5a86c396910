// svcBase.dll: image buffers and resampling.
// Known gap: resampling is not built yet; those calls fail and write nothing.
#define SVCBASE_BUILD
#include "svcBase.h"
#include <type_traits>

static_assert(std::is_same_v<decltype(&FreeImageBuffer), PFN_FreeImageBuffer>);
static_assert(std::is_same_v<decltype(&ResampleInit), PFN_ResampleInit>);
static_assert(std::is_same_v<decltype(&ResampleRun), PFN_ResampleRun>);
static_assert(std::is_same_v<decltype(&ResampleEnd), PFN_ResampleEnd>);

SVCBASE_API int __cdecl FreeImageBuffer(void* buffer) {
    if (!buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return HeapFree(GetProcessHeap(), 0, buffer) ? 1 : 0;
}

SVCBASE_API int __cdecl ResampleInit(RESAMPLEJOB*) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
}

SVCBASE_API int __cdecl ResampleRun(int, const void*, const BITMAPINFOHEADER*, void*, DWORD,
                                    DWORD, int, RESAMPLEJOB*) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
}

SVCBASE_API int __cdecl ResampleEnd(RESAMPLEJOB*) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
}
