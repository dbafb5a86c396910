// The packed instance stream kept in the editor's project files:
//   0    the 120-byte GETEFF as it stands
//   120  KEYTRACK (nFrames, nKeys, hKeys as packed)      } absent without a
//   132  nKeys TRACKKEY records                          } usable key track
//   ...  cbData bytes of private data, when present
// No magic, no version; the editor keeps the length beside the stream.
// Pointers and handles in it carry no meaning; the effect is found again by
// szFileName because effect numbers change with every rescan.
#include <string.h>
#include "instance_stream.h"
#include "instance_record.h"
#include "catalog/effect_table.h"
#include "library/services.h"
#include "key_track.h"

namespace zfc {

namespace {

namespace sites = site::unpack;

constexpr size_t kRecordBytes = sizeof(GETEFF);                 // 120
constexpr size_t kKeysOffset = kRecordBytes + sizeof(KEYTRACK);  // 132

bool HasPrivateData(const GETEFF& r) {
    return r.pData && ((r.dwFlags & TXE_IF_OPTIONDATA) || HasMaskPath(&r));
}

// A track is packed only with its key block: a track without one (left by
// a creation that failed at the key block) is packed like no track, so the
// stream is refused on unpack instead of turning into a track of zero keys.
bool HasPackableTrack(const GETEFF& r) {
    return r.pKeyTrack && r.pKeyTrack->hKeys;
}

// The stream's key track and key block, or false with the error recorded
// and pKeyTrack null.
bool ReadKeyTrack(GETEFF* pEff, const BYTE* stream, DWORD nKeys) {
    auto* track = static_cast<KEYTRACK*>(AllocOwned(sizeof(KEYTRACK), kAreaUnpack, sites::kKeyTrack));
    if (!track) return false;
    memcpy(track, stream + kRecordBytes, sizeof(KEYTRACK));
    pEff->pKeyTrack = track;

    DWORD cbKeys = nKeys * sizeof(TRACKKEY);   // bounded by the length check
    track->hKeys = GlobalAlloc(kKeyBlockFlags, cbKeys);
    if (!track->hKeys) {
        AfxFree(track);
        pEff->pKeyTrack = nullptr;
        ReportError(kErrNoMemory, kFlagMarked, kAreaUnpack, sites::kKeyBlock);
        return false;
    }
    if (cbKeys) {
        KeyBlockLock lock(track->hKeys);
        if (lock.keys()) memcpy(lock.keys(), stream + kKeysOffset, cbKeys);
    }
    return true;
}

// Private data after the keys: option data or a mask file path.  On failure
// the record is released with the error recorded.
bool ReadPrivateData(GETEFF* pEff, const BYTE* data) {
    DWORD site;
    if (pEff->dwFlags & TXE_IF_OPTIONDATA) site = sites::kOptionData;
    else if (HasMaskPath(pEff)) site = sites::kMaskPath;
    else return true;   // nothing read; pData stays null
    void* block = AllocOwned(pEff->cbData, kAreaUnpack, site);
    if (!block) {
        if (site == sites::kOptionData) pEff->dwFlags &= ~TXE_IF_OPTIONDATA;
        else pEff->nMaskSource = TXE_MASK_SOURCE_DEFAULT;
        ReleaseInstance(pEff);
        return false;
    }
    memcpy(block, data, pEff->cbData);
    pEff->pData = block;
    return true;
}

// Index of the installed effect with this module file name, or -1.
LONG FindEffectByFile(const EffectTableLock& table, const char (&fileName)[13]) {
    if (!table.descriptors()) return -1;
    // The stream's name is bounded to its field before it is compared.
    char name[sizeof fileName + 1];
    memcpy(name, fileName, sizeof fileName);
    name[sizeof fileName] = 0;
    for (LONG i = 0; i < g_catalog.nEffects; ++i)
        if (lstrcmpA(table.descriptors()[i].szFileName, name) == 0) return i;
    return -1;
}

}  // namespace


int PackInstance(const GETEFF* pEff, BYTE* pBuffer) {
    if (!pEff) return 0;
    const GETEFF& r = *pEff;
    bool withTrack = HasPackableTrack(r);
    DWORD cbKeys = withTrack ? r.pKeyTrack->nKeys * sizeof(TRACKKEY) : 0;
    size_t keysEnd = withTrack ? kKeysOffset + cbKeys : kRecordBytes;
    DWORD cbPrivate = HasPrivateData(r) ? r.cbData : 0;
    int length = static_cast<int>(keysEnd + cbPrivate);
    if (!pBuffer) return length;

    memcpy(pBuffer, &r, kRecordBytes);
    if (withTrack) {
        memcpy(pBuffer + kRecordBytes, r.pKeyTrack, sizeof(KEYTRACK));
        KeyBlockLock lock(r.pKeyTrack->hKeys);
        if (lock.keys()) memcpy(pBuffer + kKeysOffset, lock.keys(), cbKeys);
        else memset(pBuffer + kKeysOffset, 0, cbKeys);
    }
    if (cbPrivate) memcpy(pBuffer + keysEnd, r.pData, cbPrivate);
    return length;
}

int UnpackInstance(GETEFF* pEff, const BYTE* pBuffer, int cbBuffer) {
    if (!pEff) {
        ReportError(kErrNoMemory, kFlagMarked, kAreaUnpack, sites::kNullRecord);
        return 0;
    }
    if (cbBuffer < static_cast<int>(kKeysOffset)) return 0;

    memcpy(pEff, pBuffer, kRecordBytes);
    pEff->pKeyTrack = nullptr;
    pEff->pData = nullptr;

    // 64-bit sum: a key count or cbData near 2^32 must not wrap into a
    // length that matches a short stream.
    DWORD nKeys;
    memcpy(&nKeys, pBuffer + kRecordBytes + offsetof(KEYTRACK, nKeys), sizeof nKeys);
    unsigned long long expected =
        kKeysOffset + 8ull * nKeys + static_cast<unsigned long long>(pEff->cbData);
    if (expected != static_cast<unsigned long long>(cbBuffer)) {
        ReleaseInstance(pEff);
        return 0;
    }
    if (!ReadKeyTrack(pEff, pBuffer, nKeys)) return 0;
    if (!ReadPrivateData(pEff, pBuffer + kKeysOffset + nKeys * sizeof(TRACKKEY))) return 0;

    LONG found;
    {
        EffectTableLock table;
        found = FindEffectByFile(table, pEff->szFileName);
        if (found >= 0) {
            // The installed capability flags and descriptor value replace the
            // stored ones without a check: a project saved before its effect
            // module was updated keeps its transitions.
            const EFFDESC& d = table.descriptors()[found];
            pEff->nEffectNo = found;
            pEff->dwEffectFlags = d.dwEffectFlags;
            pEff->dwDescValue1 = d.dwDescValue1;
        }
    }
    // Not installed: a released record, and 1, so the editor can tell a
    // missing effect (nEffectNo -1) from a broken stream (0).
    if (found < 0) ReleaseInstance(pEff);
    return 1;
}

}  // namespace zfc
