// The handle pool: slot reuse, one-slot growth, handle rejection, the
// registry limit.
#include <gtest/gtest.h>
#include <string.h>
#include "library/handle_pool.h"
#include "render/render_state.h"
#include "test_support.h"

using namespace zfc;
using zfctest::CurrentError;

namespace {

class HandlePoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        hpDestroyAll();
        ASSERT_EQ(1, hpCreatePool(kApplyPoolId, kApplyStateSize));
    }
    void TearDown() override { hpDestroyAll(); }
    HANDLEPOOL* pool() { return hpFindPool(kApplyPoolId); }
};

LONG RefCount(DWORD handle) {
    // The count sits just before the element: lock to find it, unlock again.
    LONG* element = static_cast<LONG*>(hpLock(handle));
    if (!element) return 0;
    LONG count = element[-1] - 1;
    hpUnlock(handle);
    return count;
}

}  // namespace

TEST_F(HandlePoolTest, CreatedPoolHasNoSlotArray) {
    HANDLEPOOL* p = pool();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(300u, p->id);
    EXPECT_EQ(144u, p->elementSize);
    EXPECT_EQ(148u, p->slotSize);
    EXPECT_EQ(1024u, p->slotLimit);
    EXPECT_NE(nullptr, p->heap);
    EXPECT_EQ(nullptr, p->slots);
    EXPECT_EQ(0, p->capacity);
    EXPECT_EQ(0, p->used);
}

TEST_F(HandlePoolTest, SlotsAreReusedLowestFirstAndTheArrayGrowsByOne) {
    EXPECT_EQ(19660800u, hpAlloc(kApplyPoolId));
    EXPECT_EQ(1, pool()->capacity);
    EXPECT_EQ(19660801u, hpAlloc(kApplyPoolId));
    EXPECT_EQ(2, pool()->capacity);
    EXPECT_EQ(19660802u, hpAlloc(kApplyPoolId));
    EXPECT_EQ(3, pool()->capacity);
    EXPECT_EQ(1, hpFree(19660800u));
    EXPECT_EQ(19660800u, hpAlloc(kApplyPoolId));
    EXPECT_EQ(3, pool()->capacity);   // reused, not grown
    EXPECT_EQ(3, pool()->used);
}

// The freed handle is then stale, as when an editor ends an apply and
// applies with its handle again: its index (0) equals the capacity (0), and
// with no slot array nothing may be read for it.
TEST_F(HandlePoolTest, FreeingTheLastSlotReleasesTheArray) {
    DWORD h = hpAlloc(kApplyPoolId);
    ASSERT_EQ(19660800u, h);
    EXPECT_EQ(1, hpFree(h));
    EXPECT_EQ(nullptr, pool()->slots);
    EXPECT_EQ(0, pool()->capacity);
    EXPECT_EQ(0, pool()->used);
    EXPECT_EQ(nullptr, hpLock(h));
    EXPECT_EQ(0, hpUnlock(h));
    EXPECT_EQ(0, hpFree(h));
    EXPECT_EQ(0, pool()->used);
    EXPECT_EQ(19660800u, hpAlloc(kApplyPoolId));
    EXPECT_EQ(1, RefCount(h));
    EXPECT_EQ(1, pool()->capacity);
}

TEST_F(HandlePoolTest, NewElementsAreZeroAndKeepTheirBytes) {
    DWORD a = hpAlloc(kApplyPoolId), b = hpAlloc(kApplyPoolId);
    BYTE* pa = static_cast<BYTE*>(hpLock(a));
    ASSERT_NE(nullptr, pa);
    for (int i = 0; i < 144; ++i) ASSERT_EQ(0, pa[i]);
    memset(pa, 0x5A, 144);
    hpUnlock(a);
    BYTE* pb = static_cast<BYTE*>(hpLock(b));
    ASSERT_NE(nullptr, pb);
    for (int i = 0; i < 144; ++i) ASSERT_EQ(0, pb[i]);
    hpUnlock(b);
    hpAlloc(kApplyPoolId);   // grows the array, which may move
    pa = static_cast<BYTE*>(hpLock(a));
    for (int i = 0; i < 144; ++i) ASSERT_EQ(0x5A, pa[i]);
    hpUnlock(a);
}

TEST_F(HandlePoolTest, UnlockNeverDropsBelowAllocated) {
    DWORD h = hpAlloc(kApplyPoolId);
    EXPECT_EQ(0, hpUnlock(h));
    EXPECT_EQ(1, RefCount(h));
    ASSERT_NE(nullptr, hpLock(h));
    EXPECT_EQ(1, hpUnlock(h));
    EXPECT_EQ(0, hpUnlock(h));
    ASSERT_NE(nullptr, hpLock(h));
    ASSERT_NE(nullptr, hpLock(h));
    EXPECT_EQ(3, RefCount(h));
}

TEST_F(HandlePoolTest, FreedAndLockedSlotsAreHandledAsTheirStateSays) {
    DWORD keep = hpAlloc(kApplyPoolId);   // keeps the array alive
    DWORD h = hpAlloc(kApplyPoolId);
    void* p = hpLock(h);
    ASSERT_NE(nullptr, p);
    memset(p, 0x77, 144);
    EXPECT_EQ(1, hpFree(h));   // locked, freed all the same
    EXPECT_EQ(nullptr, hpLock(h));
    EXPECT_EQ(0, hpUnlock(h));
    EXPECT_EQ(0, hpFree(h));
    EXPECT_EQ(1, pool()->used);
    // The freed slot was zeroed, count included.
    const BYTE* slot = pool()->slots + (h & 0xFFFF) * pool()->slotSize;
    for (DWORD i = 0; i < pool()->slotSize; ++i) ASSERT_EQ(0, slot[i]) << i;
    EXPECT_EQ(1, hpFree(keep));
}

TEST_F(HandlePoolTest, HandlesOutsideThePoolAreRejected) {
    DWORD h = hpAlloc(kApplyPoolId);
    ASSERT_EQ(19660800u, h);
    const DWORD bad[] = {
        0,                            // never a handle
        19660801u,                    // index not below the capacity
        19660800u + 0xFFFF,           // likewise, at the top of the index range
        (301u << 16),                 // no pool 301
    };
    for (DWORD b : bad) {
        EXPECT_EQ(nullptr, hpLock(b)) << b;
        EXPECT_EQ(0, hpUnlock(b)) << b;
        EXPECT_EQ(0, hpFree(b)) << b;
    }
    EXPECT_EQ(1, pool()->used);
    EXPECT_EQ(1, RefCount(h));
}

// The index equal to the capacity names the first slot past the array, at
// every capacity from 1 to 8: never read.
TEST_F(HandlePoolTest, IndexEqualToTheCapacityIsRefused) {
    for (DWORD n = 1; n <= 8; ++n) {
        ASSERT_EQ(19660800u + n - 1, hpAlloc(kApplyPoolId));
        ASSERT_EQ(LONG(n), pool()->capacity);
        const DWORD past = 19660800u + n;
        EXPECT_EQ(nullptr, hpLock(past)) << n;
        EXPECT_EQ(0, hpUnlock(past)) << n;
        EXPECT_EQ(0, hpFree(past)) << n;
        EXPECT_EQ(LONG(n), pool()->used) << n;
    }
}

TEST_F(HandlePoolTest, AllocationStopsAtTheHeapLimit) {
    // The private heap's maximum bounds the pool; the exact count depends on
    // the heap's bookkeeping.
    int n = 0;
    while (hpAlloc(kApplyPoolId) != 0 && n < 5000) ++n;
    EXPECT_GT(n, 1000);
    EXPECT_LT(n, 1100);
    EXPECT_EQ(n, pool()->capacity);
    EXPECT_EQ(n, pool()->used);
    EXPECT_EQ(1, hpFree(19660800u));
    EXPECT_EQ(19660800u, hpAlloc(kApplyPoolId));
}

TEST_F(HandlePoolTest, SeventeenthPoolIsRefused) {
    for (DWORD id = 1; id < 16; ++id) ASSERT_EQ(1, hpCreatePool(id, 8)) << id;
    EXPECT_EQ(16, hpPoolCount());
    zfctest::ClearError();
    EXPECT_EQ(0, hpCreatePool(99, 8));
    EXPECT_TRUE(zfctest::HasRecordedError(1001u, 0u, 26u, 9u));
    EXPECT_EQ(16, hpPoolCount());
    EXPECT_EQ(nullptr, hpFindPool(99));
    for (DWORD id = 1; id < 16; ++id) EXPECT_NE(nullptr, hpFindPool(id)) << id;
    EXPECT_EQ(19660800u, hpAlloc(kApplyPoolId));
    EXPECT_EQ((7u << 16), hpAlloc(7));
}

TEST_F(HandlePoolTest, TwoPoolsOfOneIdFindTheEarlier) {
    ASSERT_EQ(1, hpCreatePool(kApplyPoolId, 16));
    EXPECT_EQ(144u, hpFindPool(kApplyPoolId)->elementSize);
}

TEST_F(HandlePoolTest, DestroyAllEmptiesTheRegistry) {
    DWORD h = hpAlloc(kApplyPoolId);
    ASSERT_NE(0u, h);
    hpDestroyAll();
    EXPECT_EQ(0, hpPoolCount());
    EXPECT_EQ(nullptr, hpFindPool(kApplyPoolId));
    EXPECT_EQ(0u, hpAlloc(kApplyPoolId));
    EXPECT_EQ(nullptr, hpLock(h));
    ASSERT_EQ(1, hpCreatePool(kApplyPoolId, kApplyStateSize));
    EXPECT_EQ(19660800u, hpAlloc(kApplyPoolId));
}
