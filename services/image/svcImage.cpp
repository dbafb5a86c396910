// svcImage.dll: image file reading.
// Known gap: no format is decoded yet; every read fails and writes nothing.
#define SVCIMAGE_BUILD
#include "svcImage.h"
#include <type_traits>

static_assert(std::is_same_v<decltype(&ReadImageFile), PFN_ReadImageFile>);

SVCIMAGE_API int __cdecl ReadImageFile(IMAGEREADREQUEST* request, void** image) {
    if (!request || !image || !request->hData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
}
