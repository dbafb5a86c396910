// Reading, loading and writing the catalog cache file.
#include "cache_file.h"
#include <string.h>
#include "catalog/effect_modules.h"
#include "catalog/effect_table.h"
#include "library/resource_module.h"
#include "library/services.h"
#include "catalog/module_files.h"
#include "module_search.h"
#include "cache_reader.h"

namespace zfc {

namespace {

class FileHandle {
public:
    explicit FileHandle(HANDLE h) : h_(h) {}
    ~FileHandle() { if (ok()) CloseHandle(h_); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
private:
    HANDLE h_;
};

HANDLE createCacheFile() {
    StartupCacheReader().release();   // the old content is done with
    if (!g_catalog.szCachePath[0]) return INVALID_HANDLE_VALUE;
    return CreateFileA(g_catalog.szCachePath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool writeExact(HANDLE h, const void* buffer, DWORD n) {
    DWORD put = 0;
    return WriteFile(h, buffer, n, &put, nullptr) && put == n;
}

// Header and count; false when the header names another file or either is short.
bool readHeader(CacheReader& in, WORD* count) {
    char header[kCacheHeaderSize + 1] = {};
    if (!in.read(header, kCacheHeaderSize)) return false;
    char name[30];
    LoadResString(TXE_STRING_CACHE_FILE_NAME, name, sizeof name);
    if (lstrcmpA(header, name) != 0) return false;
    DWORD n = 0;
    if (!in.read(&n, sizeof n)) return false;
    *count = LOWORD(n);
    return true;
}

bool writeHeader(HANDLE h, WORD count) {
    char header[kCacheHeaderSize] = {};
    char name[30];
    LoadResString(TXE_STRING_CACHE_FILE_NAME, name, sizeof name);
    CopyBoundedText(header, sizeof header, name, sizeof name);
    DWORD n = count;
    return writeExact(h, header, sizeof header) && writeExact(h, &n, sizeof n);
}

// `a` followed by `b` into out (kAppPathMax); empty when it does not fit.
void joinPath(char* out, const char* a, const char* b) {
    size_t na = strlen(a), nb = strlen(b);
    if (na + nb >= static_cast<size_t>(kAppPathMax)) {
        out[0] = 0;
        return;
    }
    memmove(out, a, na);
    memcpy(out + na, b, nb + 1);
}

// The module file list's records by (group, file), for reading the list:
// FindModuleFile scans the whole list, which made reading 300 records cost
// 45,000 text comparisons.  Holds only records appended while it is in use,
// so it answers as FindModuleFile does on a list that started empty.
class ListedIndex {
public:
    ListedIndex() { memset(slots_, 0xFF, sizeof slots_); }
    // The first listed record with both texts, or -1.
    int find(const char* group, const char* file) const {
        for (DWORD i = hash(group, file) & kMask;; i = (i + 1) & kMask) {
            if (slots_[i] < 0) return -1;
            const EFFFILE& f = g_catalog.moduleFiles[slots_[i]];
            if (strcmp(f.szGroupName, group) == 0 && strcmp(f.szFileName, file) == 0)
                return slots_[i];
        }
    }
    // Notes list record r, as it is stored.
    void add(int r) {
        const EFFFILE& f = g_catalog.moduleFiles[r];
        DWORD i = hash(f.szGroupName, f.szFileName) & kMask;
        while (slots_[i] >= 0) i = (i + 1) & kMask;
        slots_[i] = static_cast<SHORT>(r);
    }
private:
    static constexpr DWORD kSlots = 1024;   // more than three times the list's 300 records
    static constexpr DWORD kMask = kSlots - 1;
    static_assert(kSlots > 3 * kMaxModuleFiles, "the index must never fill");
    static DWORD hash(const char* group, const char* file) {
        DWORD h = 2166136261u;   // FNV-1a over both texts and a separator
        for (const char* p = group; *p; ++p) h = (h ^ static_cast<BYTE>(*p)) * 16777619u;
        h = (h ^ 0xFFu) * 16777619u;
        for (const char* p = file; *p; ++p) h = (h ^ static_cast<BYTE>(*p)) * 16777619u;
        return h ^ (h >> 15);
    }
    SHORT slots_[kSlots];
};

// The list record of position i's file: record i when it names the file,
// else the first that does; -1 when none does.
int listRecordFor(LONG i, const char* name) {
    if (i < g_catalog.nModuleFiles && strcmp(g_catalog.moduleFiles[i].szFileName, name) == 0)
        return i;
    return FindModuleFileByName(name);
}

// The pairing pass of loading the cache over a locked table of n slots.
CacheLoad pairRecords(CacheReader& file, EFFDESC* slots, WORD n, ModuleSearch& search, bool compare) {
    bool known = true;     // mark K: every file so far is listed and unchanged
    bool paired = true;    // mark P: every record so far names the file at its position
    bool more = true;
    for (WORD i = 0; i < n; ++i) {
        const WIN32_FIND_DATAA& fd = search.match();
        char name[MAX_PATH];
        lstrcpynA(name, fd.cFileName, sizeof name);
        DWORD size = fd.nFileSizeLow;
        WORD dosDate, dosTime;
        FileTimeToDosStamp(fd.ftLastWriteTime, &dosDate, &dosTime);

        CACHERECORD record;
        if (!file.read(&record, sizeof record)) return CacheLoad::Invalid;
        TerminateDescriptorTexts(&record.desc);
        CharUpperA(name);
        int r = listRecordFor(i, name);
        if (r < 0) {
            known = false;
        } else {
            EFFFILE& listed = g_catalog.moduleFiles[r];
            if (strcmp(record.desc.szFileName, name) != 0) paired = false;
            if (compare && (listed.dwFileSize != size || listed.wDosTime != dosTime ||
                            listed.wDosDate != dosDate)) {
                listed.nState = kFileChanged;
                known = false;
            } else if (known) {
                listed.nState = kFileConfirmed;
                if (paired) slots[i] = record.desc;
            }
        }
        more = search.next();
    }
    g_catalog.dwListActive = 1;
    if (!known || !paired) return CacheLoad::Invalid;
    return more ? CacheLoad::MoreFiles : CacheLoad::Complete;
}

}  // namespace

void FileTimeToDosStamp(const FILETIME& utc, WORD* dosDate, WORD* dosTime) {
    FILETIME local;
    *dosDate = *dosTime = 0;
    if (FileTimeToLocalFileTime(&utc, &local)) FileTimeToDosDateTime(&local, dosDate, dosTime);
}

void BuildCachePath() {
    char folder[kAppPathMax] = "";
    svc::GetAppDataFolder(folder, sizeof folder, 0, 1);
    folder[kAppPathMax - 1] = 0;
    char name[30];
    LoadResString(TXE_STRING_CACHE_FILE_NAME, name, sizeof name);
    joinPath(g_catalog.szCachePath, folder, name);
}

const char* GetIniFilePath() {
    char folder[kAppPathMax] = "";
    char ini[kAppPathMax] = "";
    svc::GetAppDataFolder(folder, sizeof folder, 1, 1);
    svc::GetAppIniPath(ini, sizeof ini);
    folder[kAppPathMax - 1] = ini[kAppPathMax - 1] = 0;
    joinPath(g_catalog.szIniPath, folder, ini);
    return g_catalog.szIniPath;
}

int GetModuleFileStamp(const char* path, DWORD* size, WORD* dosDate, WORD* dosTime) {
    // The file's attributes give its size and times without opening it,
    // which costs about 0.1 ms a module file under Wine.  A path that names
    // no file, or a folder, is a file that cannot be opened.
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &a) ||
        (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ReportError(kErrOpenFile, kFlagMarked, kAreaImage, site::image::kFileStamp);
        return 0;
    }
    *size = a.nFileSizeLow;
    if (dosDate && dosTime) FileTimeToDosStamp(a.ftLastWriteTime, dosDate, dosTime);
    return 1;
}

ListRead ReadModuleFileList() {
    g_catalog.nModuleFiles = 0;
    g_catalog.dwNoCache = 1;
    // Kept open for loading the cache, which reads the same content again.
    CacheReader& in = StartupCacheReader();
    if (!in.open(g_catalog.szCachePath)) return ListRead::Good;
    g_catalog.dwNoCache = 0;
    WORD n = 0;
    if (!readHeader(in, &n)) {
        in.release();
        return ListRead::Bad;
    }
    ListedIndex listed;
    for (WORD i = 0; i < n; ++i) {
        CACHERECORD record;
        if (!in.read(&record, sizeof record)) {
            in.release();
            return ListRead::Bad;
        }
        // Cut as the table's copy of the record is cut, so that the list and
        // the table hold the same texts.
        TerminateDescriptorTexts(&record.desc);
        const char* group = record.desc.szGroupName;
        const char* file = record.desc.szFileName;
        if (listed.find(group, file) == -1 &&
            AppendModuleFile(file, group, record.dwFileSize, record.wDosTime, record.wDosDate,
                             kFileListed))   // beyond 300 records the list stays full
            listed.add(g_catalog.nModuleFiles - 1);
    }
    return ListRead::Good;
}

namespace {

CacheLoad loadFrom(CacheReader& in, ModuleSearch& search, bool compareSizeTime) {
    WORD n = 0;
    if (!readHeader(in, &n) || n == 0) return CacheLoad::Invalid;
    // The count is 0 here, but a registration whose only slot was taken back
    // leaves its block behind.
    ReleaseEffectTable();
    HGLOBAL table = GlobalAlloc(kTableFlags, static_cast<SIZE_T>(n) * kDescSize);
    if (!table) {
        ReportError(kErrNoMemory, kFlagNone, kAreaInit, site::init::kCachedTable);
        return CacheLoad::OutOfMemory;
    }
    g_catalog.hEffectTable = table;
    g_catalog.nEffects = n;
    CacheLoad result;
    {
        EffectTableLock lock;
        result = lock.descriptors()
                     ? pairRecords(in, lock.descriptors(), n, search, compareSizeTime)
                     : CacheLoad::Invalid;
    }
    if (result == CacheLoad::Invalid) ReleaseEffectTable();
    return result;
}

}  // namespace

CacheLoad LoadCatalogCache(ModuleSearch& search, bool compareSizeTime) {
    // The content ReadModuleFileList took, or the file opened now when the
    // list was not read first.
    CacheReader& in = StartupCacheReader();
    if (in.isOpen()) {
        in.rewind();
    } else if (!in.open(g_catalog.szCachePath)) {
        return CacheLoad::Invalid;
    }
    CacheLoad result = loadFrom(in, search, compareSizeTime);
    in.release();
    return result;
}

CacheWrite WriteCatalogCache() {
    FileHandle f(createCacheFile());
    if (!f.ok()) return CacheWrite::NotCreated;
    if (!writeHeader(f.get(), g_catalog.nEffects)) return CacheWrite::HeaderFailed;
    EffectTableLock lock;
    if (g_catalog.nEffects && !lock.descriptors()) return CacheWrite::Failed;
    for (WORD i = 0; i < g_catalog.nEffects; ++i) {
        CACHERECORD record;
        record.desc = lock.descriptors()[i];
        char path[kAppPathMax];
        joinPath(path, g_catalog.szEffectFolder, record.desc.szFileName);
        if (!GetModuleFileStamp(path, &record.dwFileSize, &record.wDosDate, &record.wDosTime))
            return CacheWrite::Failed;
        if (!writeExact(f.get(), &record, sizeof record)) return CacheWrite::Failed;
    }
    return CacheWrite::Written;
}

int WriteEmptyCatalogCache() {
    FileHandle f(createCacheFile());
    if (!f.ok()) return 0;
    writeHeader(f.get(), 0);   // a failed write still answers 1
    return 1;
}

}  // namespace zfc
