// The effect table's sort against the exchange passes it replaces: the same
// order for a table with many equal keys, and numbering by position.
#include <gtest/gtest.h>
#include <string.h>
#include <algorithm>
#include <vector>
#include "catalog/effect_table.h"

using namespace zfc;

namespace {

bool after(const EFFDESC& a, const EFFDESC& b) {
    int r = lstrcmpA(a.szGroupName, b.szGroupName);
    return r > 0 || (r == 0 && lstrcmpA(a.szTitle, b.szTitle) > 0);
}

// Repeated exchange passes until one makes no exchange.
void exchangeSort(std::vector<EFFDESC>& v) {
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (size_t i = 0; i + 1 < v.size(); ++i)
            if (after(v[i], v[i + 1])) { std::swap(v[i], v[i + 1]); exchanged = true; }
    }
}

std::vector<EFFDESC> makeTable(int n) {
    const char* groups[] = {"Wipes", "Dissolves", "wipes", "Slides", "Irises"};
    const char* titles[] = {"Left", "Right", "Up", "Down", "Soft", "left"};
    std::vector<EFFDESC> v(n);
    unsigned seed = 12345;
    for (int i = 0; i < n; ++i) {
        memset(&v[i], 0, sizeof v[i]);
        seed = seed * 1103515245u + 12345u;
        strcpy(v[i].szGroupName, groups[(seed >> 16) % 5]);
        seed = seed * 1103515245u + 12345u;
        strcpy(v[i].szTitle, titles[(seed >> 16) % 6]);
        v[i].dwDescValue1 = i;   // identifies the record's original position
    }
    return v;
}

void loadTable(const std::vector<EFFDESC>& v) {
    ReleaseEffectTable();
    g_catalog.hEffectTable = GlobalAlloc(kTableFlags, v.size() * sizeof(EFFDESC));
    ASSERT_NE(nullptr, g_catalog.hEffectTable);
    g_catalog.nEffects = static_cast<WORD>(v.size());
    EffectTableLock lock;
    memcpy(lock.descriptors(), v.data(), v.size() * sizeof(EFFDESC));
}

}  // namespace

TEST(SortEffectTable, SameOrderAsExchangePasses) {
    for (int n : {0, 1, 2, 7, 300}) {
        std::vector<EFFDESC> v = makeTable(n);
        loadTable(v);
        SortEffectTable();
        exchangeSort(v);
        EffectTableLock lock;
        for (int i = 0; i < n; ++i) {
            const EFFDESC* d = lock.at(i);
            ASSERT_NE(nullptr, d);
            EXPECT_EQ(v[i].dwDescValue1, d->dwDescValue1) << "n " << n << " at " << i;
            EXPECT_EQ(i, d->nEffectNo);
            EXPECT_EQ(i, d->nEffectNoCopy);
        }
    }
    ReleaseEffectTable();
}

namespace {

// A table of n records whose texts come from the lists by a pseudo-random
// choice; dwDescValue1 holds each record's first position.
std::vector<EFFDESC> makeTableOf(int n, const std::vector<const char*>& groups,
                                 const std::vector<const char*>& titles, unsigned seed) {
    std::vector<EFFDESC> v(n);
    for (int i = 0; i < n; ++i) {
        memset(&v[i], 0, sizeof v[i]);
        seed = seed * 1103515245u + 12345u;
        strcpy(v[i].szGroupName, groups[(seed >> 16) % groups.size()]);
        seed = seed * 1103515245u + 12345u;
        strcpy(v[i].szTitle, titles[(seed >> 16) % titles.size()]);
        v[i].dwDescValue1 = i;
    }
    return v;
}

// Sorts a copy with SortEffectTable and with the exchange passes; both must
// give the same records in the same places, numbered by position.
void expectSameAsExchange(std::vector<EFFDESC> v, const char* what) {
    for (size_t i = 0; i < v.size(); ++i) v[i].dwDescValue1 = static_cast<DWORD>(i);
    loadTable(v);
    SortEffectTable();
    exchangeSort(v);
    EffectTableLock lock;
    for (size_t i = 0; i < v.size(); ++i) {
        const EFFDESC* d = lock.at(static_cast<long>(i));
        ASSERT_NE(nullptr, d);
        ASSERT_EQ(v[i].dwDescValue1, d->dwDescValue1) << what << ": at " << i;
        ASSERT_EQ(static_cast<LONG>(i), d->nEffectNo) << what;
    }
}

}  // namespace

// Orders the sort meets: already sorted (one pass), sorted but for a few
// records (the binary insertion), unrelated and reversed (the sort keys and
// their check), each with many equal keys.
TEST(SortEffectTable, EveryInputOrderGivesTheExchangeOrder) {
    const std::vector<const char*> groups = {"Wipes", "Dissolves", "wipes", "Slides"};
    const std::vector<const char*> titles = {"Left", "Right", "left", "Up"};
    for (int n : {3, 17, 64, 300}) {
        std::vector<EFFDESC> v = makeTableOf(n, groups, titles, 777u + n);
        expectSameAsExchange(v, "unrelated");
        std::vector<EFFDESC> sorted = v;
        exchangeSort(sorted);
        expectSameAsExchange(sorted, "sorted");
        std::vector<EFFDESC> oneBack = sorted;   // the largest record moved to the front
        std::rotate(oneBack.begin(), oneBack.end() - 1, oneBack.end());
        expectSameAsExchange(oneBack, "last to front");
        std::vector<EFFDESC> oneLate = sorted;   // the smallest record moved to the end
        std::rotate(oneLate.begin(), oneLate.begin() + 1, oneLate.end());
        expectSameAsExchange(oneLate, "first to end");
        std::vector<EFFDESC> reversed(sorted.rbegin(), sorted.rend());
        expectSameAsExchange(reversed, "reversed");
    }
    ReleaseEffectTable();
}

// Texts whose locale order is not their byte order: case, punctuation that
// the locale weighs apart, digits, accented letters, control bytes.
TEST(SortEffectTable, LocaleOrderNotByteOrder) {
    const std::vector<const char*> groups = {"Basic", "basic", "BASIC", "B-asic", "Bas ic", ""};
    const std::vector<const char*> titles = {"co-op",    "coop",  "Co-op",   "co op", "co'op",
                                             "10",       "9",     "1 0",     "\xe9t\xe9",
                                             "ete",      "\xc9T\xc9", "x\x01y", "xy", "Zz", "zZ"};
    for (unsigned seed : {1u, 2u, 3u}) {
        expectSameAsExchange(makeTableOf(300, groups, titles, seed), "mixed texts");
    }
    ReleaseEffectTable();
}
