// The marker file and the set-aside list of the registration pass.
// Known gap: two processes that scan at the same time share one list file;
// the later writer's list wins.
#include "module_guard.h"
#include <string.h>
#include <atomic>
#include "cache_file.h"
#include "library/services.h"
#include "registration.h"

namespace zfc {

namespace {

constexpr DWORD kListHeaderSize = 12;
static_assert(sizeof TXASIDE_FILE_NAME <= kListHeaderSize, "the header holds the name and a NUL");

// The guard of the pass under way, for NoteScanStep.
ScanGuard* g_activeGuard = nullptr;

// The application data folder (that of the cache file) + `name`; empty when
// it does not fit 259 characters: that file is then neither read nor written.
void appDataPath(char* out, const char* name) {
    char folder[kAppPathMax] = "";
    svc::GetAppDataFolder(folder, sizeof folder, 0, 1);
    folder[kAppPathMax - 1] = 0;
    size_t nf = strlen(folder), nn = strlen(name);
    out[0] = 0;
    if (nf + nn >= static_cast<size_t>(kAppPathMax)) return;
    memcpy(out, folder, nf);
    memcpy(out + nf, name, nn + 1);
}

bool readExact(HANDLE h, void* buffer, DWORD n) {
    DWORD got = 0;
    return ReadFile(h, buffer, n, &got, nullptr) && got == n;
}

bool writeExact(HANDLE h, const void* buffer, DWORD n) {
    DWORD put = 0;
    return WriteFile(h, buffer, n, &put, nullptr) && put == n;
}

// The record for a match of the search: its name as registration stores it
// (upper-case), its size and stamp as the cache file would note them.
TXASIDE recordFor(const WIN32_FIND_DATAA& match) {
    TXASIDE r;
    memset(&r, 0, sizeof r);
    lstrcpynA(r.szFileName, match.cFileName, sizeof r.szFileName);
    CharUpperA(r.szFileName);
    r.dwFileSize = match.nFileSizeLow;
    FileTimeToDosStamp(match.ftLastWriteTime, &r.wDosDate, &r.wDosTime);
    return r;
}

// A record read from the marker or the list: a terminated, non-empty name
// and a known step.  Anything else is not trusted (a torn or foreign file).
bool plausible(const TXASIDE& r) {
    return r.szFileName[0] && memchr(r.szFileName, 0, sizeof r.szFileName) &&
           r.bStep >= TXASIDE_LOADING && r.bStep <= TXASIDE_FREEING;
}

bool sameFile(const TXASIDE& a, const TXASIDE& b) {
    return a.dwFileSize == b.dwFileSize && a.wDosDate == b.wDosDate && a.wDosTime == b.wDosTime;
}

}  // namespace

ScanGuard::ScanGuard()
    : marker_(INVALID_HANDLE_VALUE), view_(nullptr), inHand_(false), count_(0),
      listChanged_(false), passedOver_(0) {
    memset(&current_, 0, sizeof current_);
    appDataPath(markerPath_, kScanMarkerName);
    appDataPath(listPath_, TXASIDE_FILE_NAME);
    readList();
    if (markerPath_[0])
        marker_ = CreateFileA(markerPath_, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker_ == INVALID_HANDLE_VALUE) return;   // unguarded: live elsewhere, or not writable
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    mapMarker();
    if (existed) takeOverLeftover();
    g_activeGuard = this;
}

// The marker's record as a mapped view: each step is then a store to memory,
// no call into the system.  The pages belong to the file, so what was
// stored reaches it even when the process dies right after the store.
void ScanGuard::mapMarker() {
    HANDLE mapping = CreateFileMappingA(marker_, nullptr, PAGE_READWRITE, 0, sizeof(TXASIDE),
                                        nullptr);
    if (!mapping) return;   // the marker is then written with WriteFile
    view_ = static_cast<TXASIDE*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(TXASIDE)));
    CloseHandle(mapping);   // the view keeps the mapping
}

ScanGuard::~ScanGuard() {
    if (g_activeGuard == this) g_activeGuard = nullptr;
    if (view_) UnmapViewOfFile(view_);
    if (marker_ != INVALID_HANDLE_VALUE) {
        CloseHandle(marker_);
        DeleteFileA(markerPath_);
    }
    if (listChanged_) writeList();
}

void ScanGuard::takeOverLeftover() {
    TXASIDE left;
    if (view_) left = *view_;
    else if (!readExact(marker_, &left, sizeof left)) return;
    if (!plausible(left)) return;
    DWORD i = 0;
    while (i < count_ && strcmp(list_[i].szFileName, left.szFileName) != 0) ++i;
    if (i == count_) {
        if (count_ == TXASIDE_MAX) return;   // list full: the module is tried again
        ++count_;
    }
    list_[i] = left;
    list_[i].wUnused = 0;
    writeList();
    writeMarker(TXASIDE{});
}

int ScanGuard::registerModule(const WIN32_FIND_DATAA& match) {
    const TXASIDE found = recordFor(match);
    if (passOver(found)) return 0;
    if (marker_ == INVALID_HANDLE_VALUE) return RegisterEffectModule(match.cFileName);
    current_ = found;
    current_.bStep = TXASIDE_LOADING;
    writeMarker(current_);
    inHand_ = true;
    int result = RegisterEffectModule(match.cFileName);
    inHand_ = false;
    writeMarker(TXASIDE{});
    return result;
}

// True when the list holds the file unchanged.  A listed name whose file now
// has another size or stamp is a new version: it leaves the list and is loaded.
bool ScanGuard::passOver(const TXASIDE& found) {
    for (DWORD i = 0; i < count_; ++i) {
        if (strcmp(list_[i].szFileName, found.szFileName) != 0) continue;
        if (sameFile(list_[i], found)) {
            seen_[i] = true;
            ++passedOver_;
            return true;
        }
        list_[i] = list_[--count_];
        seen_[i] = seen_[count_];
        listChanged_ = true;
        return false;
    }
    return false;
}

void ScanGuard::finish() {
    for (DWORD i = 0; i < count_;) {
        if (seen_[i]) {
            ++i;
            continue;
        }
        list_[i] = list_[--count_];
        seen_[i] = seen_[count_];
        listChanged_ = true;
    }
    if (passedOver_)
        ReportError(kErrModuleSetAside, kFlagNone, kAreaModuleLoad, site::registration::kSetAside);
}

// Into the view, done before the module is called (the fence keeps the
// compiler from moving the store past the call); without a view, one
// positioned write.
void ScanGuard::writeMarker(const TXASIDE& record) {
    if (view_) {
        memcpy(view_, &record, sizeof record);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        return;
    }
    OVERLAPPED at = {};
    DWORD put = 0;
    WriteFile(marker_, &record, sizeof record, &put, &at);
}

// A list that cannot be read whole counts as empty (and is replaced at the
// end of the pass): its modules are then tried again.
void ScanGuard::readList() {
    memset(seen_, 0, sizeof seen_);
    if (!listPath_[0]) return;
    HANDLE h = CreateFileA(listPath_, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    char header[kListHeaderSize + 1] = {};
    DWORD n = 0;
    bool good = readExact(h, header, kListHeaderSize) && strcmp(header, TXASIDE_FILE_NAME) == 0 &&
                readExact(h, &n, sizeof n) && n <= TXASIDE_MAX &&
                (n == 0 || readExact(h, list_, n * sizeof(TXASIDE)));
    CloseHandle(h);
    for (DWORD i = 0; good && i < n; ++i) good = plausible(list_[i]);
    count_ = good ? n : 0;
    listChanged_ = !good;
}

// The list as it stands; an empty list is no file at all.
void ScanGuard::writeList() {
    listChanged_ = false;
    if (!listPath_[0]) return;
    if (count_ == 0) {
        DeleteFileA(listPath_);
        return;
    }
    HANDLE h = CreateFileA(listPath_, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    char header[kListHeaderSize] = {};
    memcpy(header, TXASIDE_FILE_NAME, sizeof TXASIDE_FILE_NAME);
    bool ok = writeExact(h, header, sizeof header) && writeExact(h, &count_, sizeof count_) &&
              writeExact(h, list_, count_ * sizeof(TXASIDE));
    CloseHandle(h);
    if (!ok) DeleteFileA(listPath_);   // a torn list would read as empty anyway
}

void NoteScanStep(TXASIDE_STEP step) {
    ScanGuard* g = g_activeGuard;
    if (!g || !g->inHand_) return;
    g->current_.bStep = static_cast<BYTE>(step);
    g->writeMarker(g->current_);
}

}  // namespace zfc
