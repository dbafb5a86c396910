// SortEffectTable: the effect table in lstrcmpA order of group name, then
// title (user locale, case-sensitive), equal keys in their old order.
//
// lstrcmpA costs about 1 µs a call under Wine, so comparisons are what the
// sort costs.  In order:
//  1. A table that is already in order (a cache file written in catalog
//     order) is found so in one pass of n - 1 comparisons, which is all the
//     binary insertion would make on it.
//  2. Otherwise each text gets its locale sort key (LCMapStringA), the
//     records are merge-sorted on those keys as bytes, and the order found
//     is checked with lstrcmpA in one pass of n - 1 comparisons: adjacent
//     records in order, and equal ones in their old order.  The sort keys
//     only propose; the check makes the result exactly lstrcmpA's.
//  3. When the check fails, the keys cannot be had, or the table is too
//     close to sorted for step 2 to save comparisons, the stable binary
//     insertion does the work: O(n log n) comparisons, one temporary record.
// Byte-equal texts compare equal without a call.
#include "effect_table.h"
#include <string.h>

namespace zfc {

namespace {

int compareText(const char* a, const char* b) { return strcmp(a, b) == 0 ? 0 : lstrcmpA(a, b); }

// > 0 when a sorts after b.
int compareDesc(const EFFDESC& a, const EFFDESC& b) {
    int r = compareText(a.szGroupName, b.szGroupName);
    return r != 0 ? r : compareText(a.szTitle, b.szTitle);
}

// The first i whose record sorts before record i - 1, or n.
int firstOutOfOrder(const EFFDESC* d, int n) {
    for (int i = 1; i < n; ++i)
        if (compareDesc(d[i - 1], d[i]) > 0) return i;
    return n;
}

// Stable binary insertion of records from..n-1 into the sorted prefix;
// record `from` is known to sort before record from - 1.
void binaryInsertion(EFFDESC* d, int n, int from) {
    for (int i = from; i < n; ++i) {
        if (i != from && compareDesc(d[i - 1], d[i]) <= 0) continue;
        int lo = 0, hi = i - 1;   // first position whose record sorts after d[i]
        while (lo < hi) {
            int mid = lo + (hi - lo) / 2;
            if (compareDesc(d[mid], d[i]) > 0) hi = mid; else lo = mid + 1;
        }
        EFFDESC t = d[i];
        memmove(d + lo + 1, d + lo, static_cast<size_t>(i - lo) * sizeof(EFFDESC));
        d[lo] = t;
    }
}

// Binary-search probes the insertion needs for record i: ceil(log2 i).
int probes(int i) {
    int p = 0;
    while ((1 << p) < i) ++p;
    return p;
}

// Scratch memory of the keyed sort, one block from the process heap.
class KeyedSort {
public:
    explicit KeyedSort(int n);
    ~KeyedSort() { if (block_) HeapFree(GetProcessHeap(), 0, block_); }
    KeyedSort(const KeyedSort&) = delete;
    KeyedSort& operator=(const KeyedSort&) = delete;

    // Sorts d (records first..n-1 out of order from `first` on); false when
    // the table was left untouched for the binary insertion.
    bool run(EFFDESC* d, int first);

private:
    struct Key { DWORD offset, length; };
    // Widest sort key taken for a text of `width` bytes.
    static DWORD keyRoom(size_t width) { return static_cast<DWORD>(8 * width + 16); }

    bool makeKeys(const EFFDESC* d);
    bool makeKey(const char* text, DWORD room, Key* key);
    int compareKeys(const Key& a, const Key& b) const;
    int compareAt(int a, int b) const;   // records a and b by their keys
    void mergeSort();
    bool checkOrder(const EFFDESC* d) const;
    void permute(EFFDESC* d);

    int n_;
    void* block_ = nullptr;
    int* order_ = nullptr;     // order_[j]: the old position of the record going to j
    int* spare_ = nullptr;
    Key* group_ = nullptr;
    Key* title_ = nullptr;
    BYTE* arena_ = nullptr;
    DWORD used_ = 0, room_ = 0;
    LCID locale_ = 0;
};

KeyedSort::KeyedSort(int n) : n_(n) {
    const size_t perRecord = 2 * sizeof(int) + 2 * sizeof(Key) +
                             keyRoom(sizeof(EFFDESC::szGroupName)) + keyRoom(sizeof(EFFDESC::szTitle));
    block_ = HeapAlloc(GetProcessHeap(), 0, perRecord * static_cast<size_t>(n));
    if (!block_) return;
    order_ = static_cast<int*>(block_);
    spare_ = order_ + n;
    group_ = reinterpret_cast<Key*>(spare_ + n);
    title_ = group_ + n;
    arena_ = reinterpret_cast<BYTE*>(title_ + n);
    room_ = static_cast<DWORD>(perRecord - 2 * sizeof(int) - 2 * sizeof(Key)) * n;
    locale_ = GetThreadLocale();   // the locale lstrcmpA compares in
}

bool KeyedSort::makeKey(const char* text, DWORD room, Key* key) {
    if (room > room_ - used_) return false;
    int got = LCMapStringA(locale_, LCMAP_SORTKEY, text, -1, reinterpret_cast<char*>(arena_ + used_),
                           static_cast<int>(room));
    if (got <= 0) return false;
    *key = Key{used_, static_cast<DWORD>(got)};
    used_ += static_cast<DWORD>(got);
    return true;
}

bool KeyedSort::makeKeys(const EFFDESC* d) {
    const DWORD groupRoom = keyRoom(sizeof(EFFDESC::szGroupName));
    const DWORD titleRoom = keyRoom(sizeof(EFFDESC::szTitle));
    // A catalog has few groups: the key of a group text met among the last
    // few different ones is reused.
    constexpr int kRecent = 16;
    int recent[kRecent];
    int nRecent = 0, next = 0;
    for (int i = 0; i < n_; ++i) {
        int same = -1;
        for (int r = 0; r < nRecent && same < 0; ++r)
            if (strcmp(d[recent[r]].szGroupName, d[i].szGroupName) == 0) same = recent[r];
        if (same >= 0) {
            group_[i] = group_[same];
        } else {
            if (!makeKey(d[i].szGroupName, groupRoom, &group_[i])) return false;
            recent[next] = i;
            next = (next + 1) % kRecent;
            if (nRecent < kRecent) ++nRecent;
        }
        if (!makeKey(d[i].szTitle, titleRoom, &title_[i])) return false;
    }
    return true;
}

int KeyedSort::compareKeys(const Key& a, const Key& b) const {
    const DWORD common = a.length < b.length ? a.length : b.length;
    int r = memcmp(arena_ + a.offset, arena_ + b.offset, common);
    if (r != 0) return r;
    return a.length < b.length ? -1 : (a.length > b.length ? 1 : 0);
}

int KeyedSort::compareAt(int a, int b) const {
    int r = compareKeys(group_[a], group_[b]);
    return r != 0 ? r : compareKeys(title_[a], title_[b]);
}

void KeyedSort::mergeSort() {
    for (int i = 0; i < n_; ++i) order_[i] = i;
    int* from = order_;
    int* to = spare_;
    for (int width = 1; width < n_; width *= 2) {
        for (int lo = 0; lo < n_; lo += 2 * width) {
            const int mid = lo + width < n_ ? lo + width : n_;
            const int hi = lo + 2 * width < n_ ? lo + 2 * width : n_;
            int a = lo, b = mid, k = lo;
            // Ties take the left run first: equal keys keep their order.
            while (a < mid && b < hi) to[k++] = compareAt(from[b], from[a]) < 0 ? from[b++] : from[a++];
            while (a < mid) to[k++] = from[a++];
            while (b < hi) to[k++] = from[b++];
        }
        int* t = from;
        from = to;
        to = t;
    }
    if (from != order_) memcpy(order_, from, static_cast<size_t>(n_) * sizeof(int));
}

bool KeyedSort::checkOrder(const EFFDESC* d) const {
    for (int j = 1; j < n_; ++j) {
        const int a = order_[j - 1], b = order_[j];
        const int r = compareDesc(d[a], d[b]);
        if (r > 0 || (r == 0 && a > b)) return false;
    }
    return true;
}

// Moves every record to its place along the cycles of the order, with one
// temporary record.
void KeyedSort::permute(EFFDESC* d) {
    for (int j = 0; j < n_; ++j) {
        if (order_[j] == j) continue;
        EFFDESC t = d[j];
        int k = j;
        while (order_[k] != j) {
            const int next = order_[k];
            d[k] = d[next];
            order_[k] = k;
            k = next;
        }
        d[k] = t;
        order_[k] = k;
    }
}

bool KeyedSort::run(EFFDESC* d, int first) {
    if (!block_ || !makeKeys(d)) return false;
    // The check costs n - 1 comparisons; the binary insertion from `first`
    // on costs n - first - 1 neighbour comparisons plus a search for every
    // record that sorts before the largest so far, as far as the keys tell.
    long searches = 0;
    int largest = first - 1;
    for (int i = first; i < n_; ++i) {
        if (compareAt(largest, i) > 0) searches += probes(i); else largest = i;
    }
    if (first >= searches) return false;
    mergeSort();
    if (!checkOrder(d)) return false;
    permute(d);
    return true;
}

}  // namespace

void SortEffectTable() {
    EffectTableLock lock;
    EFFDESC* d = lock.descriptors();
    if (!d) return;
    const int n = g_catalog.nEffects;
    const int first = firstOutOfOrder(d, n);
    if (first < n) {
        KeyedSort keyed(n);
        if (!keyed.run(d, first)) binaryInsertion(d, n, first);
    }
    for (int i = 0; i < n; ++i) d[i].nEffectNo = d[i].nEffectNoCopy = i;
}

}  // namespace zfc
