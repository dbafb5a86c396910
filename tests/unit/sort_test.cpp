// The effect table's sort against the exchange passes it replaces: the same
// order for a table with many equal keys, and numbering by position.
#include <gtest/gtest.h>
#include <string.h>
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
