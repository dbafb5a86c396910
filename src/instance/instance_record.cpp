// The instance record: creation with the effect's defaults, release,
// comparison and direction.  The editor owns the 120 bytes; the record owns
// its key track and private data.
#include "instance_record.h"
#include <string.h>
#include "catalog/effect_modules.h"
#include "catalog/effect_table.h"
#include "library/fpu_state.h"
#include "library/module_fence.h"
#include "library/resource_module.h"
#include "library/scoped_module.h"
#include "library/services.h"
#include "key_track.h"

namespace zfc {

namespace {

namespace sites = site::clip_add;

constexpr DWORD kNewTrackFrames = 15;
constexpr int kBaseNameMax = 9;
constexpr int kDefaultsEntryNameSize = 25;

// Names, settings and descriptor copies of a new instance.
void FillSettings(GETEFF* pEff, const EFFDESC& d) {
    CopyTextField(pEff->szTitle, sizeof pEff->szTitle, d.szTitle, sizeof d.szTitle);
    CopyTextField(pEff->szFileName, sizeof pEff->szFileName, d.szFileName, sizeof d.szFileName);
    memset(pEff->szBaseName, 0, sizeof pEff->szBaseName);
    // Stops at the first dot, the end of the name or nine characters, so "FADE.DLL" gives "FADE";
    // the memset before it supplies the zeros after the copied letters.
    for (int i = 0; i < kBaseNameMax && d.szFileName[i] && d.szFileName[i] != '.'; ++i)
        pEff->szBaseName[i] = d.szFileName[i];
    pEff->nDirection = 0;
    pEff->nHostValue1 = 0;
    pEff->nHostValue2 = 100;
    pEff->nTilesX = 1;
    pEff->nTilesY = 1;
    pEff->dwParam1 = TXE_NEW_PARAM1;
    pEff->dwParam2 = TXE_NEW_PARAM2;
    pEff->dwDescValue1 = d.dwDescValue1;
    pEff->dwEffectFlags = d.dwEffectFlags;
    pEff->dwParam0 = d.dwDefaultParam0;
    // These are only the starting flags: ClipAdd ORs in the ones that follow from the effect's
    // capabilities, so it has to run this first.
    pEff->dwFlags = d.dwDefaultFlags;
    pEff->nMaskSource = TXE_MASK_SOURCE_UNSET;
    pEff->dwDescValue2 = d.dwDescValue2;
    pEff->fParam1 = TXE_NEW_FPARAM1;
    pEff->fParam2 = TXE_NEW_FPARAM2;
}

// The 15-frame track with keys (0, 0.0) and (14, 1.0).
bool CreateDefaultTrack(GETEFF* pEff) {
    auto* track = static_cast<KEYTRACK*>(AllocOwned(sizeof(KEYTRACK), kAreaClipAdd, sites::kKeyTrack));
    if (!track) return false;
    track->nFrames = kNewTrackFrames;
    track->nKeys = 2;
    // Cleared before the track is attached, so that a failed key block leaves a track whose null
    // hKeys FillInHardwareEffectData recognises and ReleaseInstance skips.
    track->hKeys = nullptr;
    pEff->pKeyTrack = track;

    HGLOBAL h = GlobalAlloc(kKeyBlockFlags, 2 * sizeof(TRACKKEY));
    if (!h) {
        ReportError(kErrNoMemory, kFlagMarked, kAreaClipAdd, sites::kKeyBlock);
        return false;
    }
    // Stored before the lock is tried: if locking fails, the record already owns the block and
    // ReleaseInstance can free it.
    track->hKeys = h;
    KeyBlockLock lock(h);
    if (!lock.keys()) {
        ReportError(kErrNoMemory, kFlagMarked, kAreaClipAdd, sites::kKeyBlock);
        return false;
    }
    lock.keys()[0] = TRACKKEY{0, 0.0f};
    // Frames count from 0, so the last of 15 frames is 14.
    lock.keys()[1] = TRACKKEY{kNewTrackFrames - 1, 1.0f};
    return true;
}

// The option data block of cbOptionData bytes, filled by the module's
// defaults entry.  On failure pData is null again.
bool CreateOptionData(GETEFF* pEff, const EFFDESC& d) {
    DWORD size = d.cbOptionData;
    void* data = AllocOwned(size, kAreaClipAdd, sites::kOptionData);
    if (!data) return false;
    pEff->pData = data;

    char entryName[kDefaultsEntryNameSize];
    LoadResString(TXE_ENTRY_DEFAULTS, entryName, sizeof entryName);
    ScopedModule module(LoadEffectModule(g_catalog.szEffectFolderBare, d.szFileName));
    TXE_DEFAULTS_ENTRY entry =
        module ? EntryAs<TXE_DEFAULTS_ENTRY>(GetProcAddress(module.get(), entryName)) : nullptr;
    if (!entry) {
        AfxFree(data);
        pEff->pData = nullptr;
        // A load failure stays recorded by the loader as it is.
        if (module) ReportError(kErrNoMemory, kFlagMarked, kAreaClipAdd, sites::kDefaultsEntry);
        return false;
    }
    // Filled in a fenced buffer (module_fence.h) and copied: a module that
    // writes past cbOptionData is refused instead of overrunning the block.
    FencedBuffer fenced(size);
    const FencedAnswer answer =
        fenced.ok() ? CallFencedEntry(fenced, entry, static_cast<void*>(fenced.data())) : FencedAnswer{0, false};
    if (!fenced.ok() || answer.overran) {
        AfxFree(data);
        pEff->pData = nullptr;
        if (answer.overran) ReportError(kErrModuleOverrun, kFlagNone, kAreaClipAdd, sites::kOptionDataOverrun);
        else ReportError(kErrNoMemory, kFlagMarked, kAreaClipAdd, sites::kOptionData);
        return false;
    }
    memcpy(data, fenced.data(), size);
    pEff->cbData = size;
    return true;
}

// Walks both blocks by a's key count, so the caller must have found the counts equal first, as
// CompareInstances does. A block that cannot be locked counts as unequal, and so does a NaN value,
// even against itself.
bool KeysEqual(const KEYTRACK& a, const KEYTRACK& b) {
    KeyBlockLock lockA(a.hKeys);
    if (!lockA.keys()) return false;
    KeyBlockLock lockB(b.hKeys);
    if (!lockB.keys()) return false;
    for (DWORD i = 0; i < a.nKeys; ++i) {
        const TRACKKEY& ka = lockA.keys()[i];
        const TRACKKEY& kb = lockB.keys()[i];
        if (ka.nFrame != kb.nFrame || !(ka.fValue == kb.fValue)) return false;
    }
    return true;
}

// Two empty blocks are equal whatever their pointers. With a size other than 0, a shared pointer
// is equal at once, while a null on one side only is unequal and never reaches memcmp.
bool PrivateDataEqual(const GETEFF& a, const GETEFF& b) {
    if (a.cbData != b.cbData) return false;
    if (a.cbData == 0 || a.pData == b.pData) return true;
    return a.pData && b.pData && memcmp(a.pData, b.pData, a.cbData) == 0;
}

}  // namespace

// Turns the MFC exception of a failed allocation into a report at the caller's site and a null
// result, so callers need only test the pointer. The memory is given back with AfxFree.
void* AllocOwned(size_t n, ErrorArea area, DWORD site) {
    try {
        return AfxAlloc(n);
    } catch (CException* e) {
        e->Delete();
        ReportError(kErrNoMemory, kFlagMarked, area, site);
        return nullptr;
    }
}

// The source may lack a terminator, since at most srcSize bytes are read. A longer text is cut:
// ten letters into an 8-byte field give seven and a zero. The rest of the field is zeroed, leaving
// no old bytes behind. dstSize must be at least 1, or dstSize - 1 wraps.
void CopyTextField(char* dst, size_t dstSize, const char* src, size_t srcSize) {
    size_t n = strnlen(src, srcSize);
    if (n > dstSize - 1) n = dstSize - 1;
    memcpy(dst, src, n);
    memset(dst + n, 0, dstSize - n);
}

// Frees the key block before the track that holds its handle, then lets the flags and the mask
// source decide whether pData belongs to the record. Freed pointers are set to null and the effect
// number to -1, which marks the record as released.
void ReleaseInstance(GETEFF* pEff) {
    pEff->nEffectNo = -1;
    if (KEYTRACK* track = pEff->pKeyTrack) {
        if (track->hKeys) GlobalFree(track->hKeys);
        track->hKeys = nullptr;
        AfxFree(track);
        pEff->pKeyTrack = nullptr;
    }
    if (pEff->dwFlags & TXE_IF_OPTIONDATA) {
        AfxFree(pEff->pData);
    } else if (HasMaskPath(pEff)) {
        AfxFree(pEff->pData);
        // With pData gone, a source still set to file would make GetMask report a bad path; the
        // default source gives the default mask instead.
        pEff->nMaskSource = TXE_MASK_SOURCE_DEFAULT;
    } else {
        return;   // pData is the editor's business
    }
    pEff->cbData = 0;
    pEff->pData = nullptr;
}


// Expects only nEffectNo to be set and overwrites the settings and pointers without freeing
// anything, so the record must not own a track or data yet. An unknown effect sets the number to
// -1; later failures return 0 with the number kept.
int ClipAdd(GETEFF* pEff) {
    LONG n = pEff->nEffectNo;
    // Held until return, because d points into the table and is still read by CreateOptionData.
    EffectTableLock table;
    const EFFDESC* d = table.at(n);
    if (!d) {
        pEff->nEffectNo = -1;
        return 0;
    }
    FillSettings(pEff, *d);
    if (!CreateDefaultTrack(pEff)) return 0;
    pEff->cbData = 0;
    pEff->pData = nullptr;

    DWORD caps = d->dwEffectFlags;
    if (caps & TXE_EF_HOSTFLAG) pEff->dwFlags |= TXE_IF_HOSTFLAG;
    if (caps & TXE_EF_MASK) {
        pEff->dwFlags |= TXE_IF_MASK;
        pEff->nMaskSource = TXE_MASK_SOURCE_DEFAULT;
    }
    if (caps & TXE_EF_OPTIONDATA) {
        pEff->dwFlags |= TXE_IF_OPTIONDATA;
        if (!CreateOptionData(pEff, *d)) return 0;
    }
    return 1;
}

// Checks run from cheap to costly, and the key counts must match before KeysEqual indexes both
// blocks. An instance without a key track equals nothing, not even itself. Private data counts
// only for a mask path or an effect with option data.
int CompareInstances(const GETEFF* pFirst, const GETEFF* pSecond) {
    const GETEFF& a = *pFirst;
    const GETEFF& b = *pSecond;
    if (a.nEffectNo != b.nEffectNo) return 0;
    // nDirection .. dwDescValue2: thirteen 32-bit fields compared as integers.
    constexpr size_t kSettingsBytes = offsetof(GETEFF, fParam1) - offsetof(GETEFF, nDirection);
    static_assert(kSettingsBytes == 13 * 4, "thirteen 32-bit settings");
    if (memcmp(&a.nDirection, &b.nDirection, kSettingsBytes) != 0) return 0;
    if (!(a.fParam1 == b.fParam1) || !(a.fParam2 == b.fParam2)) return 0;   // NaN: unequal
    if (!a.pKeyTrack || !b.pKeyTrack) return 0;
    if (a.pKeyTrack->nKeys != b.pKeyTrack->nKeys) return 0;
    if (a.pKeyTrack->nFrames != b.pKeyTrack->nFrames) return 0;
    if (!KeysEqual(*a.pKeyTrack, *b.pKeyTrack)) return 0;
    if ((HasMaskPath(&a) || (a.dwEffectFlags & TXE_EF_OPTIONDATA)) && !PrivateDataEqual(a, b))
        return 0;
    return 1;
}

int GetDirection(const GETEFF* pEff, int* pnDirection) {
    *pnDirection = pEff->nDirection;
    return 1;
}

// Stores any value unchecked; FillParams reports forward for 0 alone.
int SetDirection(GETEFF* pEff, int nDirection) {
    pEff->nDirection = nDirection;
    return 1;
}

}  // namespace zfc
