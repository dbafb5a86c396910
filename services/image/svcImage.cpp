// svcImage.dll: image file reading.  The file's format is told by its first
// bytes: PGM/PPM by the hand reader, BMP, PNG, JPEG and GIF by stb_image,
// TIFF by the system's imaging component.
#define SVCIMAGE_BUILD
#include "svcImage.h"
#include "image_record.h"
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

SVCIMAGE* Decode(const BYTE* data, size_t size) {
    if (size >= 2 && data[0] == 'P' && data[1] >= '1' && data[1] <= '7') return svcimage::ReadPnm(data, size);
    if (SVCIMAGE* image = svcimage::ReadWithStb(data, size)) return image;
    return svcimage::ReadWithWic(data, size);
}

}  // namespace

SVCIMAGE_API int __cdecl ReadImageFile(IMAGEREADREQUEST* request, void** image) {
    if (!request || !image || !request->hData || request->dwOffset != 0 || request->dwFrame != 0 ||
        request->dwOutput != 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const SIZE_T size = GlobalSize(request->hData);
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(request->hData));
    if (!data) return 0;
    SVCIMAGE* decoded = Decode(data, size);
    GlobalUnlock(request->hData);
    if (!decoded) {
        SetLastError(ERROR_INVALID_DATA);
        return 0;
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
