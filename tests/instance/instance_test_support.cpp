/*
 * Builds instance records by hand, reads their keys, packs them, and makes chosen allocations
 * fail. The guard object puts a byte count in one shared variable, and the exported hook answers 1
 * for requests of exactly that size until the guard is destroyed. Key blocks are movable memory,
 * locked only while keys are copied.
 */
#include "instance_test_support.h"
#include <stdint.h>

namespace {
// SIZE_MAX stands for no failure, as no real request has that size.
size_t g_failSize = SIZE_MAX;
}

// Consulted by every copy of the framework allocator in this process.
extern "C" __declspec(dllexport) int __cdecl ZfcfwAllocHook(size_t n) {
    return n == g_failSize ? 1 : 0;
}

namespace insttest {

FailAllocationsOfSize::FailAllocationsOfSize(size_t size) { g_failSize = size; }
// Resets to no failure, not to an earlier size, so guards must not be nested.
FailAllocationsOfSize::~FailAllocationsOfSize() { g_failSize = SIZE_MAX; }

GETEFF LiveRecord(const char* fileName, DWORD nFrames, std::initializer_list<TRACKKEY> keys) {
    GETEFF r = {};
    r.nEffectNo = 0;
    lstrcpynA(r.szTitle, "Title", sizeof r.szTitle);
    lstrcpynA(r.szFileName, fileName, sizeof r.szFileName);
    // Copies up to the dot, at most 9 characters: "WIPE.TXE" gives "WIPE".
    for (int i = 0; i < 9 && fileName[i] && fileName[i] != '.'; ++i) r.szBaseName[i] = fileName[i];
    r.nHostValue2 = 100;
    r.nTilesX = r.nTilesY = 1;
    r.dwParam1 = 0xFF00;
    r.fParam1 = r.fParam2 = 0.5f;
    auto* track = static_cast<KEYTRACK*>(AfxAlloc(sizeof(KEYTRACK)));
    track->nFrames = nFrames;
    track->nKeys = static_cast<DWORD>(keys.size());
    track->hKeys = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, keys.size() * sizeof(TRACKKEY));
    auto* p = static_cast<TRACKKEY*>(GlobalLock(track->hKeys));
    for (const TRACKKEY& k : keys) *p++ = k;
    GlobalUnlock(track->hKeys);
    r.pKeyTrack = track;
    return r;
}

void* OwnedBlock(const void* bytes, size_t n) {
    void* p = AfxAlloc(n);
    if (n) memcpy(p, bytes, n);
    return p;
}

std::vector<TRACKKEY> KeysOf(const GETEFF& r) {
    std::vector<TRACKKEY> keys;
    if (!r.pKeyTrack || !r.pKeyTrack->hKeys) return keys;
    auto* p = static_cast<TRACKKEY*>(GlobalLock(r.pKeyTrack->hKeys));
    if (!p) return keys;
    keys.assign(p, p + r.pKeyTrack->nKeys);
    GlobalUnlock(r.pKeyTrack->hKeys);
    return keys;
}

std::vector<BYTE> Pack(CzTxEffect& fx, GETEFF* r) {
    int n = fx.vxPack(r, nullptr);
    std::vector<BYTE> bytes(n > 0 ? n : 0, 0xCC);
    int written = fx.vxPack(r, bytes.data());
    // An empty result tells the caller that the two calls disagreed.
    if (written != n) bytes.clear();
    return bytes;
}

}  // namespace insttest
