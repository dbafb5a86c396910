// Handle pools.  Every pool lives in a private heap whose maximum is fixed at
// creation, so a pool can never take more than (slot limit + 1) slots of
// memory from the process.  The slot array grows by exactly one slot per
// allocation that finds no free slot, trying in place first.
#include "handle_pool.h"
#include "library_state.h"
#include <string.h>
#include "library/services.h"

namespace zfc {

namespace {


LONG& slotCount(const HANDLEPOOL* pool, LONG index) {
    return *reinterpret_cast<LONG*>(pool->slots + static_cast<DWORD>(index) * pool->slotSize);
}

// The pool and slot a handle names, or null when the pool is unknown or the
// index is not below its capacity.
HANDLEPOOL* resolve(DWORD handle, LONG* index) {
    HANDLEPOOL* pool = hpFindPool(handle >> 16);
    if (!pool) return nullptr;
    LONG i = static_cast<LONG>(handle & 0xFFFF);
    if (i >= pool->capacity) return nullptr;
    *index = i;
    return pool;
}

// Makes sure a free slot exists: grows the array by one slot when all are used.
bool ensureFreeSlot(HANDLEPOOL* pool) {
    if (pool->capacity == 0) {
        void* p = HeapAlloc(pool->heap, HEAP_ZERO_MEMORY, pool->slotSize);
        if (!p) return false;
        pool->slots = static_cast<BYTE*>(p);
        pool->capacity = 1;
        return true;
    }
    if (pool->used < pool->capacity) return true;
    SIZE_T size = static_cast<SIZE_T>(pool->capacity + 1) * pool->slotSize;
    void* p = HeapReAlloc(pool->heap, HEAP_ZERO_MEMORY | HEAP_REALLOC_IN_PLACE_ONLY, pool->slots, size);
    if (!p) p = HeapReAlloc(pool->heap, HEAP_ZERO_MEMORY, pool->slots, size);
    if (!p) return false;
    pool->slots = static_cast<BYTE*>(p);
    pool->capacity += 1;
    return true;
}

}  // namespace

int hpCreatePool(DWORD id, DWORD elementSize) {
    if (g_library.nPools >= kMaxPools) {
        ReportError(kErrNoMemory, kFlagNone, kAreaImage, site::image::kPoolRegistry);
        return 0;
    }
    HANDLEPOOL pool = {};
    pool.id = id;
    pool.elementSize = elementSize;
    pool.slotSize = elementSize + 4;
    pool.slotLimit = kPoolSlotLimit;
    SIZE_T total = static_cast<SIZE_T>(pool.slotLimit + 1) * pool.slotSize;
    pool.heap = HeapCreate(0, total < 1024 ? total : 1024, total);
    if (!pool.heap) {
        // A pool without a heap could never hand out a slot: not registered.
        ReportError(kErrNoMemory, kFlagNone, kAreaImage, site::image::kPoolRegistry);
        return 0;
    }
    g_library.pools[g_library.nPools++] = pool;
    return 1;
}

DWORD hpAlloc(DWORD id) {
    HANDLEPOOL* pool = hpFindPool(id);
    if (!pool || !ensureFreeSlot(pool)) return 0;
    for (LONG i = 0; i < pool->capacity; ++i) {
        LONG& count = slotCount(pool, i);
        if (count > 0) continue;
        count = 1;
        pool->used += 1;
        return (id << 16) | static_cast<DWORD>(i);
    }
    return 0;
}

void* hpLock(DWORD handle) {
    LONG i = 0;
    HANDLEPOOL* pool = resolve(handle, &i);
    if (!pool) return nullptr;
    LONG& count = slotCount(pool, i);
    if (count <= 0) return nullptr;
    count += 1;
    return &count + 1;
}

int hpUnlock(DWORD handle) {
    LONG i = 0;
    HANDLEPOOL* pool = resolve(handle, &i);
    if (!pool) return 0;
    LONG& count = slotCount(pool, i);
    if (count <= 1) return 0;   // never drops an allocated slot below 1
    count -= 1;
    return 1;
}

int hpFree(DWORD handle) {
    LONG i = 0;
    HANDLEPOOL* pool = resolve(handle, &i);
    if (!pool) return 0;
    if (slotCount(pool, i) <= 0) return 0;
    memset(&slotCount(pool, i), 0, pool->slotSize);   // whatever locks are outstanding
    pool->used -= 1;
    if (pool->used == 0) {
        // An idle pool holds no slot array.
        HeapFree(pool->heap, 0, pool->slots);
        pool->slots = nullptr;
        pool->capacity = 0;
    }
    return 1;
}

HANDLEPOOL* hpFindPool(DWORD id) {
    for (int i = 0; i < g_library.nPools; ++i)
        if (g_library.pools[i].id == id) return &g_library.pools[i];
    return nullptr;
}

void hpDestroyAll() {
    for (int i = 0; i < g_library.nPools; ++i) {
        // Destroying the heap takes the slot array with it.
        if (g_library.pools[i].heap) HeapDestroy(g_library.pools[i].heap);
        g_library.pools[i] = HANDLEPOOL{};
    }
    g_library.nPools = 0;
}

int hpPoolCount() { return g_library.nPools; }

}  // namespace zfc
