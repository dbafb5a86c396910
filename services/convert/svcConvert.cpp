// svcConvert.dll: image buffers and DIBs.
// Known gap: no conversion is built yet; every call fails and writes nothing.
#define SVCCONVERT_BUILD
#include "svcConvert.h"
#include <type_traits>

static_assert(std::is_same_v<decltype(&ConvertBufferType), PFN_ConvertBufferType>);
static_assert(std::is_same_v<decltype(&DibToBuffer), PFN_DibToBuffer>);
static_assert(std::is_same_v<decltype(&BufferToDib), PFN_BufferToDib>);

SVCCONVERT_API int __cdecl ConvertBufferType(int, int, int, int, void*, void**, int, HGDIOBJ,
                                             HGDIOBJ*, int, int) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
}

SVCCONVERT_API int __cdecl DibToBuffer(void*, void**, HGDIOBJ*, int*, int) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
}

SVCCONVERT_API int __cdecl BufferToDib(void*, HGLOBAL*, HGDIOBJ, int) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
}
