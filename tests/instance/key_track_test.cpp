// Key track rescale, run on hand-built tracks (the function is compiled into
// this program: it is internal to the manager).
#include <gtest/gtest.h>
#include <vector>
#include "instance_test_support.h"
#include "instance/key_track.h"
#include "test_support.h"

using insttest::KeysOf;
using insttest::LiveRecord;

namespace {

struct RescaleCase {
    const char* name;
    DWORD oldFrames;
    std::vector<TRACKKEY> keys;
    DWORD newFrames;
    DWORD expectFrames;
    std::vector<TRACKKEY> expectKeys;
};

class KeyTrackRescale : public ::testing::TestWithParam<RescaleCase> {
protected:
    void TearDown() override { fx_.vxClipDelete(&r_); }
    GETEFF Build(DWORD frames, const std::vector<TRACKKEY>& keys) {
        r_ = LiveRecord("PLAIN.TXE", frames, {});
        // Replace the empty block by one with the case's keys.
        GlobalFree(r_.pKeyTrack->hKeys);
        r_.pKeyTrack->nKeys = static_cast<DWORD>(keys.size());
        r_.pKeyTrack->hKeys = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, keys.size() * 8);
        auto* p = static_cast<TRACKKEY*>(GlobalLock(r_.pKeyTrack->hKeys));
        for (size_t i = 0; i < keys.size(); ++i) p[i] = keys[i];
        GlobalUnlock(r_.pKeyTrack->hKeys);
        return r_;
    }
    CzTxEffect fx_;
    GETEFF r_ = {};
};

TEST_P(KeyTrackRescale, GivesExpectedTrack) {
    const RescaleCase& c = GetParam();
    Build(c.oldFrames, c.keys);
    zfctest::ClearError();
    zfc::RescaleKeyTrack(&r_, c.newFrames);
    EXPECT_EQ(c.expectFrames, r_.pKeyTrack->nFrames);
    EXPECT_EQ(c.expectKeys.size(), r_.pKeyTrack->nKeys);
    std::vector<TRACKKEY> got = KeysOf(r_);
    ASSERT_EQ(c.expectKeys.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(c.expectKeys[i].nFrame, got[i].nFrame) << "key " << i;
        EXPECT_EQ(c.expectKeys[i].fValue, got[i].fValue) << "key " << i;
    }
    EXPECT_FALSE(zfctest::CurrentError().set);
    // Every lock was released: the block's lock count is 0.
    EXPECT_EQ(0u, GlobalFlags(r_.pKeyTrack->hKeys) & GMEM_LOCKCOUNT);
}

const RescaleCase kCases[] = {
    {"FreshTrackTo30", 15, {{0, 0.0f}, {14, 1.0f}}, 30, 30, {{0, 0.0f}, {29, 1.0f}}},
    {"SameCountUnchanged", 15, {{0, 0.0f}, {7, 0.3f}, {14, 1.0f}}, 15, 15,
     {{0, 0.0f}, {7, 0.3f}, {14, 1.0f}}},
    {"TenTo20", 10, {{0, 0.0f}, {5, 0.5f}, {9, 1.0f}}, 20, 20,
     {{0, 0.0f}, {10, 0.5f}, {19, 1.0f}}},
    // 0, 1, 2, 9 of 10 become 0, 0, 0, 2: one key per run, the last run
    // keeping the last key.
    {"TenTo3MergesRuns", 10, {{0, 0.1f}, {1, 0.2f}, {2, 0.3f}, {9, 0.9f}}, 3, 3,
     {{0, 0.1f}, {2, 0.9f}}},
    // The final run 4, 4 keeps its last key, not its first.
    {"FinalRunKeepsLastKey", 10, {{0, 0.0f}, {3, 0.3f}, {8, 0.8f}, {9, 1.0f}}, 5, 5,
     {{0, 0.0f}, {1, 0.3f}, {4, 1.0f}}},
    {"AllOnOnePosition", 10, {{0, 0.0f}, {5, 0.5f}, {9, 1.0f}}, 1, 1,
     {{0, 0.0f}, {0, 1.0f}}},
    {"FourOnOnePositionKeepFirstAndLast", 10,
     {{0, 0.0f}, {2, 0.2f}, {6, 0.6f}, {9, 1.0f}}, 1, 1, {{0, 0.0f}, {0, 1.0f}}},
    // A middle key beyond the old range is limited to the last position.
    {"MiddleKeyLimitedToLastPosition", 10, {{0, 0.0f}, {20, 0.5f}, {9, 1.0f}}, 5, 5,
     {{0, 0.0f}, {4, 1.0f}}},
    // position x frames exceeds 32 bits here (50000 x 200000).
    {"LongTrackDoesNotWrap", 100000, {{0, 0.0f}, {50000, 0.5f}, {99999, 1.0f}}, 200000, 200000,
     {{0, 0.0f}, {100000, 0.5f}, {199999, 1.0f}}},
    // Without an old frame count the positions stay; the count is taken.
    {"OldCountZeroKeepsPositions", 0, {{0, 0.0f}, {3, 0.5f}, {9, 1.0f}}, 4, 4,
     {{0, 0.0f}, {3, 0.5f}, {9, 1.0f}}},
    // A frame count of 0 has no last position: nothing changes.
    {"FrameCountZeroChangesNothing", 15, {{0, 0.0f}, {14, 1.0f}}, 0, 15,
     {{0, 0.0f}, {14, 1.0f}}},
    {"SingleKeyGoesToZero", 10, {{4, 0.7f}}, 20, 20, {{0, 0.7f}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, KeyTrackRescale, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RescaleCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(KeyTrackRescaleEdges, RecordWithoutTrackIsLeftAlone) {
    GETEFF r = {};
    r.nEffectNo = -1;
    zfc::RescaleKeyTrack(&r, 30);
    EXPECT_EQ(nullptr, r.pKeyTrack);
}

TEST(KeyTrackRescaleEdges, TrackWithoutKeyBlockTakesTheCountOnly) {
    CzTxEffect fx;
    GETEFF r = LiveRecord("PLAIN.TXE", 15, {{0, 0.0f}, {14, 1.0f}});
    GlobalFree(r.pKeyTrack->hKeys);
    r.pKeyTrack->hKeys = nullptr;
    zfc::RescaleKeyTrack(&r, 30);
    EXPECT_EQ(30u, r.pKeyTrack->nFrames);
    EXPECT_EQ(2u, r.pKeyTrack->nKeys);
    EXPECT_EQ(nullptr, r.pKeyTrack->hKeys);
    fx.vxClipDelete(&r);
}

TEST(KeyTrackRescaleEdges, SecondRescaleToTheSameCountIsANoOp) {
    CzTxEffect fx;
    GETEFF r = LiveRecord("PLAIN.TXE", 10, {{0, 0.0f}, {1, 0.2f}, {2, 0.3f}, {9, 1.0f}});
    zfc::RescaleKeyTrack(&r, 3);
    HGLOBAL merged = r.pKeyTrack->hKeys;
    zfc::RescaleKeyTrack(&r, 3);
    EXPECT_EQ(merged, r.pKeyTrack->hKeys);
    EXPECT_EQ(2u, r.pKeyTrack->nKeys);
    fx.vxClipDelete(&r);
}

}  // namespace
