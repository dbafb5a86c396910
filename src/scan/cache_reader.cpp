/*
 * Serves the cache file from a heap copy with the file already closed, or from the open handle
 * when its size or the memory cannot be had. A null data_ selects the handle in both read and
 * rewind.
 */
#include "cache_reader.h"
#include <string.h>
#include "cache_file.h"

namespace zfc {

namespace {

// Nothing past the largest file the 16-bit count can describe is ever read.
constexpr DWORD kMaxUseful = kCacheHeaderSize + 4 + 0xFFFFu * sizeof(CACHERECORD);

// Fills `out` with up to n bytes of the file; the number read.
DWORD readUpTo(HANDLE file, BYTE* out, DWORD n) {
    DWORD total = 0;
    while (total < n) {
        DWORD got = 0;
        if (!ReadFile(file, out + total, n - total, &got, nullptr) || got == 0) break;
        total += got;
    }
    return total;
}

}  // namespace

bool CacheReader::open(const char* path) {
    release();
    if (!path[0]) return false;
    file_ = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) return false;
    open_ = true;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file_, &size)) return true;   // read from the file
    const DWORD want = size.QuadPart < kMaxUseful ? static_cast<DWORD>(size.QuadPart) : kMaxUseful;
    // An empty file still gets a block, because a null data_ means reading from the handle.
    data_ = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, want ? want : 1));
    if (!data_) return true;
    size_ = readUpTo(file_, data_, want);
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    return true;
}

bool CacheReader::read(void* out, DWORD n) {
    if (!open_) return false;
    if (!data_) {
        DWORD got = 0;
        return file_ != INVALID_HANDLE_VALUE && ReadFile(file_, out, n, &got, nullptr) && got == n;
    }
    // pos_ never exceeds size_, so the subtraction cannot wrap. With 400 bytes, header, count and
    // one 308-byte record leave 76: the next record fails, and moving to the end makes smaller
    // reads fail too.
    if (size_ - pos_ < n) {
        pos_ = size_;
        return false;
    }
    memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
}

void CacheReader::rewind() {
    pos_ = 0;
    if (!data_ && file_ != INVALID_HANDLE_VALUE) SetFilePointer(file_, 0, nullptr, FILE_BEGIN);
}

void CacheReader::release() {
    // Each field is reset once freed, so open and the destructor can call this in any state.
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    if (data_) HeapFree(GetProcessHeap(), 0, data_);
    data_ = nullptr;
    size_ = pos_ = 0;
    open_ = false;
}

CacheReader& StartupCacheReader() {
    static CacheReader reader;
    return reader;
}

}  // namespace zfc
