// What the fences around module-filled buffers cost (library/module_fence.h):
// a module entry that fills a 300-byte descriptor, a 4 KiB description and
// a 64 KiB one, called as the manager called it before (a heap block, the
// floating-point guard) and as it calls it now (a fenced buffer and the
// fault watch), in the same run.  Prints medians in microseconds and the
// difference per call.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include "bench_timing.h"
#include "library/fpu_state.h"
#include "library/module_fence.h"

namespace {

// Stands in for a module's entry: fills the buffer it is given.
__attribute__((noinline)) int __cdecl FillEntry(void* buffer, int size) {
    memset(buffer, 0x5A, (size_t)size);
    return size;
}

double Plain(DWORD size) {
    return bench::MedianOf(2001, [size] {
        BYTE* b = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size + 1));
        zfc::CallModuleEntry(FillEntry, static_cast<void*>(b), (int)size);
        HeapFree(GetProcessHeap(), 0, b);
    });
}

double Fenced(DWORD size) {
    return bench::MedianOf(2001, [size] {
        zfc::FencedBuffer fenced(size);
        zfc::CallFencedEntry(fenced, FillEntry, static_cast<void*>(fenced.data()), (int)size);
    });
}

LONG CALLBACK PassOn(EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_SEARCH; }

}  // namespace

int main() {
    printf("%-22s %12s %12s %12s\n", "buffer", "plain us", "fenced us", "cost us");
    for (DWORD size : {300u, 4096u, 65536u}) {
        Plain(size);   // warm both paths once
        Fenced(size);
        const double plain = Plain(size) * 1e6, fenced = Fenced(size) * 1e6;
        printf("%-22lu %12.2f %12.2f %12.2f\n", (unsigned long)size, plain, fenced, fenced - plain);
    }
    // The parts of a fenced call: a buffer of another page count than the
    // kept region's (fresh pages each time), and the fault watch alone.
    DWORD size = 300;
    const double buffer = bench::MedianOf(2001, [&size] {
        size = size == 300 ? 8000 : 300;   // another page count each time
        zfc::FencedBuffer fenced(size);
    }) * 1e6;
    const double watch = bench::MedianOf(2001, [] {
        PVOID h = AddVectoredExceptionHandler(1, PassOn);
        RemoveVectoredExceptionHandler(h);
    }) * 1e6;
    printf("fresh fenced buffer (alloc+protect+free): %.2f us; fault watch add+remove: %.2f us\n", buffer, watch);
    return 0;
}
