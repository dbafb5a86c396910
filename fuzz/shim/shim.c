/* The native stand-ins of shim/windows.h. */
#include <windows.h>

BYTE g_svcFuzzFill = 0xA5;

/* Each heap block keeps its size before it, for HeapReAlloc. */
typedef struct {
    size_t size;
    /* Makes the header two size_t wide, 16 bytes on a 64-bit build, so the memory handed out after
       it keeps malloc's alignment. */
    size_t pad;
} Head;

HANDLE GetProcessHeap(void) { return (HANDLE)1; }

void* HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
    (void)heap;
    Head* h = (Head*)malloc(sizeof(Head) + bytes);
    if (!h) return NULL;
    h->size = bytes;
    memset(h + 1, (flags & HEAP_ZERO_MEMORY) ? 0 : g_svcFuzzFill, bytes);
    return h + 1;
}

/* Moves to a new block even when shrinking, and copies the smaller of the two sizes: growing 8
   bytes to 12 copies 8, and the last 4 keep HeapAlloc's fill. If the allocation fails, the old
   block stays valid and still belongs to the caller. */
void* HeapReAlloc(HANDLE heap, DWORD flags, void* block, SIZE_T bytes) {
    Head* old = (Head*)block - 1;
    BYTE* fresh = (BYTE*)HeapAlloc(heap, flags, bytes);
    if (!fresh) return NULL;
    memcpy(fresh, block, old->size < bytes ? old->size : bytes);
    free(old);
    return fresh;
}

BOOL HeapFree(HANDLE heap, DWORD flags, void* block) {
    (void)heap;
    (void)flags;
    if (block) free((Head*)block - 1);
    return TRUE;
}

HGLOBAL GlobalAlloc(DWORD flags, SIZE_T bytes) { return HeapAlloc(0, flags, bytes); }
/* Reads HeapAlloc's Head, so the handle must be the pointer GlobalAlloc returned, not an address
   inside the block. */
SIZE_T GlobalSize(HGLOBAL block) { return ((Head*)block - 1)->size; }
void* GlobalLock(HGLOBAL block) { return block; }
BOOL GlobalUnlock(HGLOBAL block) { (void)block; return TRUE; }
HGLOBAL GlobalFree(HGLOBAL block) { HeapFree(0, 0, block); return NULL; }

void SetLastError(DWORD error) { (void)error; }
void AcquireSRWLockExclusive(SRWLOCK* lock) { (void)lock; }
void ReleaseSRWLockExclusive(SRWLOCK* lock) { (void)lock; }
void* InterlockedExchangePointer(void* volatile* target, void* value) {
    void* old = *target;
    *target = value;
    return old;
}

