// Helpers of the instance tests: hand-built records, allocation failures of
// the framework allocator, and little-endian reads from packed streams.
#pragma once
#include <windows.h>
#include <string.h>
#include <initializer_list>
#include <vector>
#include "zfctxeff.h"

namespace insttest {

// While alive, every framework allocation of exactly `size` bytes fails
// with the memory exception (in the manager and in this program alike).
class FailAllocationsOfSize {
public:
    explicit FailAllocationsOfSize(size_t size);
    ~FailAllocationsOfSize();
    FailAllocationsOfSize(const FailAllocationsOfSize&) = delete;
    FailAllocationsOfSize& operator=(const FailAllocationsOfSize&) = delete;
};

// A record as a successful creation leaves it: names, the creation
// defaults, and a key track of nFrames with these keys, allocated the way
// the manager allocates them.  Release it with vxClipDelete.
GETEFF LiveRecord(const char* fileName, DWORD nFrames, std::initializer_list<TRACKKEY> keys);

// A private data block from the framework allocator holding these bytes.
void* OwnedBlock(const void* bytes, size_t n);

// The keys of a record's track (empty when it has none or it cannot be locked).
std::vector<TRACKKEY> KeysOf(const GETEFF& r);

template <typename T>
T ReadAt(const std::vector<BYTE>& bytes, size_t offset) {
    T v;
    memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

template <typename T>
void WriteAt(std::vector<BYTE>& bytes, size_t offset, T v) {
    memcpy(bytes.data() + offset, &v, sizeof v);
}

// vxPack with a null buffer, then into a buffer of that size.
std::vector<BYTE> Pack(CzTxEffect& fx, GETEFF* r);

}  // namespace insttest

inline bool operator==(const TRACKKEY& a, const TRACKKEY& b) {
    return a.nFrame == b.nFrame && a.fValue == b.fValue;
}
