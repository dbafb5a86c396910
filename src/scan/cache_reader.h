// The cache file as vxInit reads it: once, whole, for both the module file
// list and the pairing pass that follows, instead of two opens and one read
// per record (an open costs about 0.2 ms under Wine, a read some µs).
// When the memory for the whole file cannot be had, it reads from the open
// file instead, record by record, with the same results.
#pragma once
#include <windows.h>

namespace zfc {

class CacheReader {
public:
    CacheReader() = default;
    ~CacheReader() { release(); }
    CacheReader(const CacheReader&) = delete;
    CacheReader& operator=(const CacheReader&) = delete;

    // Opens the file at `path` for reading and writing (a read-only file
    // counts as absent) and takes its content; false when it cannot be
    // opened.  Reading starts at the beginning.
    bool open(const char* path);
    // Whether open() succeeded since the last release().
    bool isOpen() const { return open_; }
    // The next n bytes; false on a short read (nothing further is read).
    bool read(void* out, DWORD n);
    // Back to the first byte.
    void rewind();
    // Forgets the content and closes the file, so that it can be replaced.
    void release();

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;   // open only while reading from the file
    BYTE* data_ = nullptr;
    DWORD size_ = 0, pos_ = 0;
    bool open_ = false;
};

// The reader of the cache file for the start-up in progress.
CacheReader& StartupCacheReader();

}  // namespace zfc
