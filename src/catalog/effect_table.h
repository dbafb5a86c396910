// The effect table: process-wide movable block of EFFDESC records
// (descriptor i at i * 300), unsigned 16-bit count.  Never kept locked: each
// operation locks it with EffectTableLock and unlocks before it returns.
#pragma once
#include <windows.h>
#include "zfctxmodule.h"

namespace zfc {

constexpr UINT kTableFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;   // 0x42

extern HGLOBAL g_hEffectTable;
extern WORD g_nEffects;

// Locks the table for the scope; descriptors() is null when there is none.
class EffectTableLock {
public:
    EffectTableLock() : p_(g_hEffectTable ? static_cast<EFFDESC*>(GlobalLock(g_hEffectTable)) : nullptr) {}
    ~EffectTableLock() { if (p_) GlobalUnlock(g_hEffectTable); }
    EffectTableLock(const EffectTableLock&) = delete;
    EffectTableLock& operator=(const EffectTableLock&) = delete;
    EFFDESC* descriptors() const { return p_; }
    // Descriptor n, or null when n is outside the table.
    EFFDESC* at(long n) const { return (p_ && n >= 0 && n < g_nEffects) ? p_ + n : nullptr; }
private:
    EFFDESC* p_;
};

// Frees the table's memory (if any), clears the handle, count 0.
void ReleaseEffectTable();
// Forgets the table without freeing it (the host object's constructor).
void ForgetEffectTable();

}  // namespace zfc
