// The gallery folder tree: one folder per group name, in table order, each
// with its effects, and a placeholder item for every module file that the
// catalog cache file listed but this start-up did not confirm.  All blocks
// come from the framework's allocator; a failed allocation releases what was
// built, records (1001, flag 2, area 11, site) and answers 0.
//
// The number of folders is bounded only by the tree's 16-bit counts: the
// first 100 folders are held in place while the tree is built, more move the
// working list to the heap.  A placeholder that would need a 65536th folder
// or item is left out.
#include "folder_tree.h"
#include <string.h>
#include "effect_table.h"
#include "module_files.h"
#include "catalog_state.h"
#include "text_cut.h"
#include "library/services.h"

namespace zfc {

namespace {

namespace sites = site::folder_tree;

constexpr size_t kFoldersInPlace = 100;
constexpr size_t kMaxCount = 0xFFFF;   // wFolders and wItems are 16-bit
constexpr WORD kPlaceholderEffectNo = 0xFFFF;

WORD copyCut(char* field, size_t size, const char* text) {
    return (WORD)CopyCutAtCharBoundary(field, size, text);
}

FOLDERITEM* allocItems(size_t n) {
    auto* items = static_cast<FOLDERITEM*>(AfxAlloc(n * sizeof(FOLDERITEM)));
    memset(items, 0, n * sizeof(FOLDERITEM));
    return items;
}

// The folders made so far.  Owns their item arrays until handOver().
class FolderList {
public:
    FolderList() = default;
    ~FolderList() {
        for (size_t i = 0; i < count_; ++i) AfxFree(folders_[i].pItems);
        if (folders_ != inPlace_) AfxFree(folders_);
    }
    FolderList(const FolderList&) = delete;
    FolderList& operator=(const FolderList&) = delete;

    size_t count() const { return count_; }
    FOLDERINFO& operator[](size_t i) { return folders_[i]; }

    // The first folder named `name`, or null.
    FOLDERINFO* find(const char* name) {
        for (size_t i = 0; i < count_; ++i)
            if (lstrcmpA(folders_[i].szName, name) == 0) return &folders_[i];
        return nullptr;
    }

    // A new empty folder at the end (the caller checks count() < kMaxCount).
    FOLDERINFO& add(const char* name) {
        if (count_ == capacity_) grow();
        FOLDERINFO& f = folders_[count_++];
        memset(&f, 0, sizeof f);
        copyCut(f.szName, sizeof f.szName, name);
        return f;
    }

    // The item arrays now belong to the tree.
    void handOver() { count_ = 0; }

private:
    void grow() {
        size_t capacity = capacity_ * 2;
        auto* bigger = static_cast<FOLDERINFO*>(AfxAlloc(capacity * sizeof(FOLDERINFO)));
        memcpy(bigger, folders_, count_ * sizeof(FOLDERINFO));
        if (folders_ != inPlace_) AfxFree(folders_);
        folders_ = bigger;
        capacity_ = capacity;
    }

    FOLDERINFO inPlace_[kFoldersInPlace];
    FOLDERINFO* folders_ = inPlace_;
    size_t count_ = 0, capacity_ = kFoldersInPlace;
};

// Frees the header unless it was handed to the caller.
struct HeaderGuard {
    DSEFFFOLDER* header = nullptr;
    ~HeaderGuard() { AfxFree(header); }
};

DWORD moduleFileState(const char* group, const char* fileName) {
    int i = FindModuleFile(group, fileName);
    return i >= 0 ? g_catalog.moduleFiles[i].nState : kFileNew;
}

// The table's texts are terminated within their fields.
void fillInstalled(FOLDERITEM& item, const EFFDESC& d, const char* folderName) {
    item.wEffectNo = (WORD)d.nEffectNo;
    item.wTitleLen = copyCut(item.szTitle, sizeof item.szTitle, d.szTitle);   // 24 at most
    copyCut(item.szFileName, sizeof item.szFileName, d.szFileName);
    item.nState = moduleFileState(folderName, d.szFileName);
    if (item.nState == kFileChanged) item.nHostValue = -1;
}

void fillPlaceholder(FOLDERITEM& item, const EFFFILE& file) {
    item.wEffectNo = kPlaceholderEffectNo;
    copyCut(item.szFileName, sizeof item.szFileName, file.szFileName);
    item.nState = kFileListed;
    item.nHostValue = -1;
}

// One folder per run of equal group names, in table order.  The table is
// sorted by group name, so each group forms exactly one run.
void addInstalledFolders(FolderList& folders, DWORD& site) {
    site = sites::kRunItems;
    EffectTableLock table;
    const EFFDESC* d = table.descriptors();
    const size_t n = d ? g_catalog.nEffects : 0;
    for (size_t first = 0; first < n;) {
        const char* group = d[first].szGroupName;
        size_t end = first + 1;
        while (end < n && lstrcmpA(d[end].szGroupName, group) == 0) ++end;
        FOLDERINFO& f = folders.add(group);
        f.pItems = allocItems(end - first);
        f.wItems = (WORD)(end - first);
        for (size_t i = first; i < end; ++i) fillInstalled(f.pItems[i - first], d[i], f.szName);
        first = end;
    }
}

// A placeholder for every listed module file that was not confirmed: at the
// end of the first folder of its group name, or in a new last folder.
void addPlaceholders(FolderList& folders, DWORD& site) {
    const LONG n =
        g_catalog.nModuleFiles < kMaxModuleFiles ? g_catalog.nModuleFiles : kMaxModuleFiles;
    for (LONG r = 0; r < n; ++r) {
        const EFFFILE& file = g_catalog.moduleFiles[r];
        if (file.nState != kFileListed) continue;
        // The list's texts are terminated; cut like a folder name to compare.
        char group[sizeof(FOLDERINFO::szName)];
        copyCut(group, sizeof group, file.szGroupName);
        FOLDERINFO* f = folders.find(group);
        if (f) {
            if (f->wItems >= kMaxCount) continue;
            site = sites::kGrownItems;
            FOLDERITEM* grown = allocItems((size_t)f->wItems + 1);
            memcpy(grown, f->pItems, f->wItems * sizeof(FOLDERITEM));
            AfxFree(f->pItems);
            f->pItems = grown;
        } else {
            if (folders.count() >= kMaxCount) continue;
            site = sites::kPlaceholderFolder;
            f = &folders.add(group);
            f->pItems = allocItems(1);
        }
        fillPlaceholder(f->pItems[f->wItems++], file);
    }
}

int buildTree(DSEFFFOLDER** ppFolder, DWORD& site) {
    HeaderGuard header;
    site = sites::kHeader;
    header.header = static_cast<DSEFFFOLDER*>(AfxAlloc(sizeof(DSEFFFOLDER)));
    memset(header.header, 0, sizeof(DSEFFFOLDER));

    FolderList folders;
    addInstalledFolders(folders, site);
    addPlaceholders(folders, site);

    site = sites::kFolderArray;
    const size_t count = folders.count();
    auto* array = static_cast<FOLDERINFO*>(AfxAlloc(count * sizeof(FOLDERINFO)));
    for (size_t i = 0; i < count; ++i) {
        array[i] = folders[i];
        array[i].wIndex = (WORD)i;
    }
    folders.handOver();
    header.header->wFolders = (WORD)count;
    header.header->pFolders = array;
    header.header->dwNoCache = g_catalog.dwNoCache;
    *ppFolder = header.header;
    header.header = nullptr;
    return 1;
}

}  // namespace

int CreateFolderInfo(DSEFFFOLDER** ppFolder) {
    if (!ppFolder || *ppFolder) return 0;
    DWORD site = sites::kHeader;
    try {
        return buildTree(ppFolder, site);
    } catch (CException* e) {
        e->Delete();
        ReportError(kErrNoMemory, kFlagMarked, kAreaFolderTree, site);
        return 0;
    }
}

int DeleteFolderInfo(DSEFFFOLDER* pFolder) {
    if (!pFolder) return 0;
    if (pFolder->pFolders)
        for (WORD i = 0; i < pFolder->wFolders; ++i) AfxFree(pFolder->pFolders[i].pItems);
    AfxFree(pFolder->pFolders);
    AfxFree(pFolder);
    return 1;
}

}  // namespace zfc
