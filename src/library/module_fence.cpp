#include "module_fence.h"
#include <string.h>

namespace zfc {

namespace {

DWORD PageSize() {
    static const DWORD size = [] {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return info.dwPageSize ? info.dwPageSize : 4096;
    }();
    return size;
}

// What the fault handler needs of the call in progress on this thread.
struct Watch {
    const BYTE* fenceBegin;
    const BYTE* fenceEnd;
    void* jump[5];   // __builtin_setjmp's buffer: frame, resume address, stack
};

thread_local Watch* t_watch = nullptr;

// The last region given back, kept for the next buffer of its size.
SRWLOCK g_keptLock = SRWLOCK_INIT;
BYTE* g_keptBase = nullptr;
DWORD g_keptWhole = 0;

BYTE* takeKept(DWORD whole) {
    AcquireSRWLockExclusive(&g_keptLock);
    BYTE* base = nullptr;
    if (g_keptBase && g_keptWhole == whole) {
        base = g_keptBase;
        g_keptBase = nullptr;
    }
    ReleaseSRWLockExclusive(&g_keptLock);
    return base;
}

// An access to the fence page of the call in hand: resume at RunFenced's
// landing point, with the stack and frame as they were there.
LONG CALLBACK OnFenceFault(EXCEPTION_POINTERS* e) {
    Watch* w = t_watch;
    const EXCEPTION_RECORD* r = e->ExceptionRecord;
    if (!w || r->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || r->NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    const BYTE* at = reinterpret_cast<const BYTE*>(r->ExceptionInformation[1]);
    if (at < w->fenceBegin || at >= w->fenceEnd) return EXCEPTION_CONTINUE_SEARCH;
    CONTEXT* c = e->ContextRecord;
    c->Ebp = reinterpret_cast<DWORD>(w->jump[0]);
    c->Eip = reinterpret_cast<DWORD>(w->jump[1]);
    c->Esp = reinterpret_cast<DWORD>(w->jump[2]);
    return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

FencedBuffer::FencedBuffer(DWORD size) {
    const DWORD page = PageSize();
    if (size > 0x10000000) return;   // far beyond anything a module is asked to fill
    const DWORD body = (size + page - 1) / page * page;
    const DWORD whole = (body ? body : page) + page;
    whole_ = whole;
    if ((base_ = takeKept(whole))) {
        data_ = base_ + whole - page - size;
        size_ = size;
        memset(data_, 0, size);   // as a fresh region's
        return;
    }
    base_ = static_cast<BYTE*>(VirtualAlloc(nullptr, whole, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!base_) return;
    DWORD old = 0;
    if (!VirtualProtect(base_ + whole - page, page, PAGE_NOACCESS, &old)) {
        VirtualFree(base_, 0, MEM_RELEASE);
        base_ = nullptr;
        return;
    }
    data_ = base_ + whole - page - size;
    size_ = size;
}

FencedBuffer::~FencedBuffer() {
    if (!base_) return;
    // The newest region is kept: calls of one size follow one another.
    AcquireSRWLockExclusive(&g_keptLock);
    BYTE* drop = g_keptBase;
    g_keptBase = base_;
    g_keptWhole = whole_;
    ReleaseSRWLockExclusive(&g_keptLock);
    if (drop) VirtualFree(drop, 0, MEM_RELEASE);
}

void ReleaseFenceCache() {
    AcquireSRWLockExclusive(&g_keptLock);
    BYTE* base = g_keptBase;
    g_keptBase = nullptr;
    ReleaseSRWLockExclusive(&g_keptLock);
    if (base) VirtualFree(base, 0, MEM_RELEASE);
}

__attribute__((noinline)) FencedAnswer RunFenced(const FencedBuffer& buffer, int (*call)(void*),
                                                 void* context) {
    volatile Watch watch = {};
    watch.fenceBegin = buffer.fence();
    watch.fenceEnd = buffer.fence() + PageSize();
    // Added per call and removed at once: the handler lives in this library,
    // which the editor may unload, and watches nothing between calls.
    PVOID handler = AddVectoredExceptionHandler(1, OnFenceFault);
    if (!handler) return {call(context), false};   // the fence still stops the write
    DWORD sehHead;
    __asm__ __volatile__("movl %%fs:0, %0" : "=r"(sehHead));
    volatile DWORD savedSeh = sehHead;
    Watch* volatile outer = t_watch;
    volatile int result = 0;
    volatile bool overran = false;
    t_watch = const_cast<Watch*>(&watch);
    if (__builtin_setjmp(const_cast<void**>(watch.jump)) == 0) {
        result = call(context);
    } else {
        // Landed from the handler: the module's frames are gone.  Its SEH
        // frames (a module of another compiler may have some) are dropped
        // and the x87 registers it left in use are freed, so that the
        // caller's arithmetic starts from an empty stack.
        const DWORD head = savedSeh;
        __asm__ __volatile__("movl %0, %%fs:0" : : "r"(head) : "memory");
        unsigned short env[14];
        __asm__ __volatile__("fnstenv %0" : "=m"(env));
        env[4] = 0xFFFF;   // tag word: every register empty
        __asm__ __volatile__("fldenv %0" : : "m"(env));
        result = 0;
        overran = true;
    }
    t_watch = outer;
    RemoveVectoredExceptionHandler(handler);
    return {result, overran};
}

}  // namespace zfc
