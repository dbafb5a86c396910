// svcImage.dll: image file reading.  The file's format is told by its first
// bytes: PBM/PGM/PPM by the hand reader, BMP, PNG, JPEG and GIF by stb_image,
// TIFF by the system's imaging component.  Every refusal is recorded with
// svcCommon.dll's error record (svcImage.h).
#define SVCIMAGE_BUILD
#include "svcImage.h"
#include "image_record.h"
#include "svcCommon.h"
#include <string.h>
#include <type_traits>

static_assert(std::is_same_v<decltype(&ReadImageFile), PFN_ReadImageFile>);

namespace {

// The image handed out last; it belongs to the library and is released by
// the next successful read or when the library is unloaded.
SVCIMAGE* volatile g_lastImage = nullptr;

void KeepImage(SVCIMAGE* image) {
    SVCIMAGE* old = static_cast<SVCIMAGE*>(
        InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&g_lastImage), image));
    svcimage::FreeImage(old);
}

SVCIMAGE* Decode(const BYTE* data, size_t size, svcimage::Failure& f) {
    if (size >= 2 && data[0] == 'P' && strchr("1234567Ff", data[1])) return svcimage::ReadPnm(data, size, f);
    if (size >= 4 && (memcmp(data, "II*\0", 4) == 0 || memcmp(data, "MM\0*", 4) == 0 ||
                      memcmp(data, "II+\0", 4) == 0 || memcmp(data, "MM\0+", 4) == 0))
        return svcimage::ReadWithWic(data, size, f);
    return svcimage::ReadWithStb(data, size, f);
}

int Fail(const svcimage::Failure& f) {
    SetModuleErrorInfo(0, f.code, f.detail, kSvcImageModule, f.area, f.site);
    return 0;
}

}  // namespace

SVCIMAGE_API int __cdecl ReadImageFile(IMAGEREADREQUEST* request, void** image) {
    if (!request || !image || !request->hData || request->dwOffset != 0 || request->dwFrame != 0 ||
        request->dwOutput != 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return Fail({kSvcImgBadRequest, kSvcAreaNone, kSvcSiteNone, 0});
    }
    const SIZE_T size = GlobalSize(request->hData);
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(request->hData));
    if (!data) return Fail({kSvcImgBadRequest, kSvcAreaNone, kSvcSiteNone, 0});
    svcimage::Failure failure;
    SVCIMAGE* decoded = Decode(data, size, failure);
    GlobalUnlock(request->hData);
    if (!decoded) {
        SetLastError(failure.code == kSvcImgNoMemory ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_DATA);
        return Fail(failure);
    }
    KeepImage(decoded);
    *image = decoded;
    return 1;
}

// Releases the image still held when the library is unloaded.
extern "C" BOOL WINAPI SvcImageEntry(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH && !reserved) KeepImage(nullptr);
    return TRUE;
}
