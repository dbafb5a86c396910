// The effect table: process-wide movable block of EFFDESC records
// (descriptor i at i * 300), unsigned 16-bit count.  Never kept locked: each
// operation locks it with EffectTableLock and unlocks before it returns.
#pragma once
#include <windows.h>
#include "zfctxmodule.h"
#include "catalog_state.h"

namespace zfc {

constexpr UINT kTableFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;   // 0x42
constexpr DWORD kDescSize = sizeof(EFFDESC);                  // 300
constexpr WORD kMaxEffects = 0xFFFF;                          // the count is 16 bits

// Locks the table for the scope; descriptors() is null when there is none.
class EffectTableLock {
public:
    EffectTableLock()
        : p_(g_catalog.hEffectTable ? static_cast<EFFDESC*>(GlobalLock(g_catalog.hEffectTable))
                                    : nullptr) {}
    ~EffectTableLock() { if (p_) GlobalUnlock(g_catalog.hEffectTable); }
    EffectTableLock(const EffectTableLock&) = delete;
    EffectTableLock& operator=(const EffectTableLock&) = delete;
    EFFDESC* descriptors() const { return p_; }
    // Descriptor n, or null when n is outside the table.
    EFFDESC* at(long n) const {
        return (p_ && n >= 0 && n < g_catalog.nEffects) ? p_ + n : nullptr;
    }
private:
    EFFDESC* p_;
};

// Frees the table's memory (if any), clears the handle, count 0.
void ReleaseEffectTable();
// Forgets the table without freeing it (the host object's constructor).
void ForgetEffectTable();

// Cuts every text of a descriptor that lacks its NUL within its width at
// the last byte of the width.  Applied to what an effect module or a cache
// file delivers, so that no later comparison or copy runs past a field.
void TerminateDescriptorTexts(EFFDESC* d);

// Copies a fixed-width text of `width` bytes into dst (size bytes), cut to
// both widths and always terminated.
void CopyBoundedText(char* dst, size_t size, const char* src, size_t width);

// lstrcmpA(a, b) == 0, answered from the bytes alone when both texts are
// printable ASCII (0x20..0x7E): the locale comparison finds two such texts
// equal only when their bytes are (the unit tests check this premise on the
// running system).  lstrcmpA costs about 1 us a call under Wine.
bool SameTextInLocale(const char* a, const char* b);

// Sorts by group name, then title (lstrcmpA), keeping the order of equal
// keys, and numbers the descriptors: nEffectNo = nEffectNoCopy = index.
void SortEffectTable();

}  // namespace zfc
