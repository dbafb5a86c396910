#include "effect_table.h"
#include <string.h>

namespace zfc {

void ReleaseEffectTable() {
    if (g_catalog.hEffectTable) GlobalFree(g_catalog.hEffectTable);
    g_catalog.hEffectTable = nullptr;
    g_catalog.nEffects = 0;
}

void ForgetEffectTable() {
    g_catalog.hEffectTable = nullptr;
    g_catalog.nEffects = 0;
}

void TerminateDescriptorTexts(EFFDESC* d) {
    d->szGroupName[sizeof d->szGroupName - 1] = 0;
    d->szFileName[sizeof d->szFileName - 1] = 0;
    d->szTitle[sizeof d->szTitle - 1] = 0;
    d->szDescription[sizeof d->szDescription - 1] = 0;
}

void CopyBoundedText(char* dst, size_t size, const char* src, size_t width) {
    if (size == 0) return;
    size_t limit = width < size - 1 ? width : size - 1;
    size_t n = 0;
    while (n < limit && src[n]) ++n;
    memcpy(dst, src, n);
    dst[n] = 0;
}

namespace {

bool outOfOrder(const EFFDESC& a, const EFFDESC& b) {
    int r = lstrcmpA(a.szGroupName, b.szGroupName);
    return r > 0 || (r == 0 && lstrcmpA(a.szTitle, b.szTitle) > 0);
}

}  // namespace

void SortEffectTable() {
    EffectTableLock lock;
    EFFDESC* d = lock.descriptors();
    if (!d) return;
    const int n = g_catalog.nEffects;
    // Stable binary insertion: the same order as repeated exchange passes
    // (ascending, equal keys keep their order), in place with one temporary
    // record, but O(n log n) comparisons, which dominate a cached start-up
    // when the folder's file order is far from the catalog's.
    for (int i = 1; i < n; ++i) {
        if (!outOfOrder(d[i - 1], d[i])) continue;
        int lo = 0, hi = i - 1;   // first position whose record sorts after d[i]
        while (lo < hi) {
            int mid = lo + (hi - lo) / 2;
            if (outOfOrder(d[mid], d[i])) hi = mid; else lo = mid + 1;
        }
        EFFDESC t = d[i];
        memmove(d + lo + 1, d + lo, static_cast<size_t>(i - lo) * sizeof(EFFDESC));
        d[lo] = t;
    }
    for (int i = 0; i < n; ++i) d[i].nEffectNo = d[i].nEffectNoCopy = i;
}

}  // namespace zfc
