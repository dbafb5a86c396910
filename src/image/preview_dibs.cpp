// Preview pictures: the six default preview DIBs by index, the callback
// that offers two of them to effect modules, and an effect module's own
// hardware preview bitmap (resource 104).
#include "preview_dibs.h"
#include <algorithm>
#include <vector>
#include "zfctxmodule.h"
#include "default_dibs.h"
#include "dib.h"
#include "library/services.h"

namespace zfc {

namespace {

// The DIBs handed out by vxGetHWDIB and not yet given back.  A block's
// shape says nothing of who allocated it (any GlobalAlloc'd block has a
// GlobalHandle), so only this record tells vxReleaseDIB what it may free.
// vxReleaseDIB may come from any thread: the record has its own lock.
SRWLOCK g_issuedLock = SRWLOCK_INIT;
std::vector<BITMAPINFOHEADER*>* g_issued;   // made on first use, lives for the process

void recordIssued(BITMAPINFOHEADER* dib) {
    AcquireSRWLockExclusive(&g_issuedLock);
    try {
        if (!g_issued) g_issued = new std::vector<BITMAPINFOHEADER*>;
        // An address already listed was freed by the editor itself (a C++
        // editor owns the DIB and may GlobalFree it): listed once.
        if (std::find(g_issued->begin(), g_issued->end(), dib) == g_issued->end())
            g_issued->push_back(dib);
    } catch (...) {
        // Not recorded: vxReleaseDIB will refuse it, a leak rather than a
        // free of something not ours.
    }
    ReleaseSRWLockExclusive(&g_issuedLock);
}

}  // namespace

DWORD __cdecl PreviewDIBCallback(DWORD dwSelector, DWORD, DWORD, DWORD dwRequest) {
    if (dwRequest != kPreviewRequestDIB) return 1;
    return reinterpret_cast<DWORD>(g_image.pDefaultDIB[dwSelector ? 1 : 0]);
}

int GetDefaultDIB(int nIndex, BITMAPINFOHEADER** ppDIB) {
    if (nIndex < 0 || nIndex >= kDefaultPreviews) return 1;
    *ppDIB = g_image.pDefaultDIB[nIndex];
    return *ppDIB ? 1 : 0;
}

void LoadModulePreviewDIB(HMODULE module, BITMAPINFOHEADER** ppDIB) {
    HBITMAP bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(TXE_BITMAP_HWPREVIEW));
    if (!bitmap) {
        ReportError(kErrNoBitmap, kFlagNone, kAreaHWDIB, site::hw_dib::kNoBitmap);
        return;
    }
    *ppDIB = BitmapToDIB(bitmap, 24);
    DeleteObject(bitmap);
    if (*ppDIB) recordIssued(*ppDIB);
}

int ReleaseIssuedDIB(BITMAPINFOHEADER* dib) {
    if (!dib) return 0;
    bool issued = false;
    AcquireSRWLockExclusive(&g_issuedLock);
    if (g_issued) {
        auto it = std::find(g_issued->begin(), g_issued->end(), dib);
        if (it != g_issued->end()) {
            g_issued->erase(it);
            issued = true;
        }
    }
    ReleaseSRWLockExclusive(&g_issuedLock);
    return issued ? FreeLockedBlock(dib) : 0;
}

}  // namespace zfc
