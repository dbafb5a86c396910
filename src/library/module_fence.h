// Buffers an effect module writes into, fenced.
//
// A module that writes more than it announced must not reach the manager's
// heap or stack, where the damage would show later and far from the cause
// (in ntdll, or as a record served as valid).  So what the manager hands a
// module to fill is a buffer of exactly the size asked, placed to end at a
// page boundary and followed by a page the process may not touch.  The first
// byte past the end faults at the module's own write; while the module runs
// under RunFenced that fault is taken as the module's overrun: the call is
// abandoned at once and reported, and the caller refuses the module's answer
// as if the module had failed.  No other fault is touched: a fault anywhere
// else goes on to the process's own handlers, as before.
//
// The cost (bench/fence_bench): a vectored handler added and removed per
// call, and the buffer's pages: the last region is kept for the next buffer
// of as many pages (a scan's descriptors, one description after another),
// so only a buffer of another page count allocates, protects and releases
// pages afresh (about 8 microseconds under Wine).  Once per module call that
// fills a buffer (two info calls per module of a scan, a description read,
// a new instance's option data), never per tile.
#pragma once
#include <windows.h>
#include <tuple>
#include "fpu_state.h"

namespace zfc {

class FencedBuffer {
public:
    // `size` bytes, zero-filled, ending where the no-access page begins.
    // ok() is false when the memory cannot be had.
    explicit FencedBuffer(DWORD size);
    ~FencedBuffer();
    FencedBuffer(const FencedBuffer&) = delete;
    FencedBuffer& operator=(const FencedBuffer&) = delete;

    bool ok() const { return data_ != nullptr; }
    BYTE* data() const { return data_; }
    DWORD size() const { return size_; }
    // The no-access page.
    const BYTE* fence() const { return data_ ? data_ + size_ : nullptr; }

private:
    BYTE* base_ = nullptr;
    DWORD whole_ = 0;   // bytes of the region, the fence page included
    BYTE* data_ = nullptr;
    DWORD size_ = 0;
};

// Frees the kept region (the library's detach).
void ReleaseFenceCache();

struct FencedAnswer {
    int result;     // the module's answer; 0 when it overran
    bool overran;   // it wrote (or read) past the buffer's end
};

// Runs call(context) on this thread with the buffer's fence watched.  Only
// a plain function may sit between here and the module: frames abandoned
// after an overrun run no destructors.
FencedAnswer RunFenced(const FencedBuffer& buffer, int (*call)(void*), void* context);

// A module entry called with the floating-point guard and the buffer's
// fence; `args` passes the buffer (data()) where the entry takes it.
template <typename Entry, typename... Args>
FencedAnswer CallFencedEntry(const FencedBuffer& buffer, Entry entry, Args... args) {
    struct Call {
        Entry entry;
        std::tuple<Args...> args;
    } call{entry, std::tuple<Args...>(args...)};
    FpuStateGuard guard;
    return RunFenced(
        buffer,
        [](void* p) -> int {
            Call* c = static_cast<Call*>(p);
            return static_cast<int>(std::apply(c->entry, c->args));
        },
        &call);
}

}  // namespace zfc
