// svcFile.dll: file data.
#define SVCFILE_BUILD
#include "svcFile.h"
#include <type_traits>

static_assert(std::is_same_v<decltype(&GetFileData), PFN_GetFileData>);

namespace {

// Closes a file handle on every path.
struct FileGuard {
    HANDLE handle;
    ~FileGuard() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

// Reads exactly `size` bytes of `file` into the block, or fails with the
// thread's last error set.
bool ReadWhole(HANDLE file, HGLOBAL block, DWORD size) {
    void* bytes = GlobalLock(block);
    if (!bytes) return false;
    DWORD got = 0;
    BOOL read = ReadFile(file, bytes, size, &got, nullptr);
    DWORD error = read ? (got == size ? NO_ERROR : ERROR_HANDLE_EOF) : GetLastError();
    GlobalUnlock(block);   // sets the last error itself
    SetLastError(error);
    return error == NO_ERROR;
}

}  // namespace

SVCFILE_API HGLOBAL __cdecl GetFileData(const char* path, DWORD flags) {
    if (!path || flags != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    FileGuard file{CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE) return nullptr;
    DWORD high = 0;
    DWORD size = GetFileSize(file.handle, &high);
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return nullptr;
    if (high != 0 || size == 0) {
        SetLastError(high != 0 ? ERROR_FILE_TOO_LARGE : ERROR_HANDLE_EOF);
        return nullptr;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return nullptr;
    if (!ReadWhole(file.handle, block, size)) {
        DWORD error = GetLastError();
        GlobalFree(block);
        SetLastError(error);
        return nullptr;
    }
    return block;
}
