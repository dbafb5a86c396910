/*
 * Clears or frees the catalog's table state and keeps fixed-width texts terminated, which the
 * strcmp and lstrcmpA calls in SameTextInLocale depend on.
 */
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
    // One byte of dst is kept for the NUL: size 8 and width 24 copy at most 7 characters. src may
    // lack a NUL, as the scan stops at width.
    size_t limit = width < size - 1 ? width : size - 1;
    size_t n = 0;
    while (n < limit && src[n]) ++n;
    memcpy(dst, src, n);
    dst[n] = 0;
}

namespace {

bool printableAscii(const char* s) {
    for (; *s; ++s)
        if (static_cast<BYTE>(*s) < 0x20 || static_cast<BYTE>(*s) > 0x7E) return false;
    return true;
}

}  // namespace

bool SameTextInLocale(const char* a, const char* b) {
    if (strcmp(a, b) == 0) return true;
    // The bytes already differ here, so two printable texts are unequal; anything else goes to the
    // locale comparison.
    if (printableAscii(a) && printableAscii(b)) return false;
    return lstrcmpA(a, b) == 0;
}

}  // namespace zfc
