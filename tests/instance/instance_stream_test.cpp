// The packed instance stream, byte for byte, on hand-built records and
// streams.  No catalog is started here: an unpacked stream never finds its
// effect, so a well-formed one gives 1 and a released record.
#include <gtest/gtest.h>
#include <stdint.h>
#include "instance_test_support.h"
#include "test_support.h"

using insttest::FailAllocationsOfSize;
using insttest::LiveRecord;
using insttest::OwnedBlock;
using insttest::Pack;
using insttest::ReadAt;
using insttest::WriteAt;

namespace {

constexpr DWORD kOneHalfBits = 0x3F000000;   // 0.5f
constexpr DWORD kOneBits = 0x3F800000;       // 1.0f

class PackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        r_ = LiveRecord("WIPE.TXE", 15, {{0, 0.0f}, {14, 1.0f}});
        r_.nEffectNo = 3;
    }
    void TearDown() override { fx_.vxClipDelete(&r_); }
    CzTxEffect fx_;
    GETEFF r_ = {};
};

TEST_F(PackFixture, FreshRecordPacksTo148Bytes) {
    EXPECT_EQ(148, fx_.vxPack(&r_, nullptr));
    std::vector<BYTE> s = Pack(fx_, &r_);
    ASSERT_EQ(148u, s.size());
    EXPECT_EQ(0, memcmp(s.data(), &r_, 120));              // the record as it stands
    EXPECT_EQ(3, ReadAt<LONG>(s, 0));                      // nEffectNo
    EXPECT_STREQ("WIPE.TXE", reinterpret_cast<char*>(&s[24]));
    EXPECT_STREQ("WIPE", reinterpret_cast<char*>(&s[37]));
    EXPECT_EQ(100, ReadAt<LONG>(s, 56));                   // nHostValue2
    EXPECT_EQ(0xFF00u, ReadAt<DWORD>(s, 68));              // dwParam1
    EXPECT_EQ(kOneHalfBits, ReadAt<DWORD>(s, 100));        // fParam1
    EXPECT_EQ(kOneHalfBits, ReadAt<DWORD>(s, 104));        // fParam2
    EXPECT_EQ(15u, ReadAt<DWORD>(s, 120));                 // nFrames
    EXPECT_EQ(2u, ReadAt<DWORD>(s, 124));                  // nKeys
    EXPECT_EQ(reinterpret_cast<DWORD>(r_.pKeyTrack->hKeys), ReadAt<DWORD>(s, 128));
    EXPECT_EQ(0u, ReadAt<DWORD>(s, 132));                  // key 0: frame
    EXPECT_EQ(0u, ReadAt<DWORD>(s, 136));                  //        0.0
    EXPECT_EQ(14u, ReadAt<DWORD>(s, 140));                 // key 1: frame
    EXPECT_EQ(kOneBits, ReadAt<DWORD>(s, 144));            //        1.0
    // Packing locked and unlocked the key block, nothing else.
    EXPECT_EQ(0u, GlobalFlags(r_.pKeyTrack->hKeys) & GMEM_LOCKCOUNT);
}

TEST_F(PackFixture, OptionDataFollowsTheKeys) {
    BYTE options[64];
    for (int i = 0; i < 64; ++i) options[i] = static_cast<BYTE>(0xA0 ^ i);
    r_.dwFlags = 0x100;
    r_.pData = OwnedBlock(options, sizeof options);
    r_.cbData = sizeof options;
    EXPECT_EQ(212, fx_.vxPack(&r_, nullptr));
    std::vector<BYTE> s = Pack(fx_, &r_);
    ASSERT_EQ(212u, s.size());
    EXPECT_EQ(64u, ReadAt<DWORD>(s, 112));
    EXPECT_EQ(0, memcmp(&s[148], options, 64));
}

TEST_F(PackFixture, MaskPathFollowsTheKeys) {
    static const char kPath[] = "C:\\m.bmp";
    r_.dwFlags = 0x04;
    r_.nMaskSource = 15;
    r_.pData = OwnedBlock(kPath, sizeof kPath);
    r_.cbData = sizeof kPath;
    std::vector<BYTE> s = Pack(fx_, &r_);
    ASSERT_EQ(148u + sizeof kPath, s.size());
    EXPECT_STREQ(kPath, reinterpret_cast<char*>(&s[148]));
}

// Private data counts only with option data or a mask file path, and only
// when there is a block to copy from.
TEST_F(PackFixture, PrivateDataWithoutItsFlagsOrBlockIsNotPacked) {
    char editorBlock[10] = "editor";
    struct { DWORD flags; LONG maskSource; void* data; } cases[] = {
        {0x00, 0, editorBlock},     // no flag
        {0x04, -16, editorBlock},   // mask effect on the default mask
        {0x04, 15, nullptr},        // path flag without a path block
        {0x100, 0, nullptr},        // option flag without a block
    };
    for (const auto& c : cases) {
        r_.dwFlags = c.flags;
        r_.nMaskSource = c.maskSource;
        r_.pData = c.data;
        r_.cbData = sizeof editorBlock;
        EXPECT_EQ(148, fx_.vxPack(&r_, nullptr)) << c.flags << " " << c.maskSource;
        EXPECT_EQ(148u, Pack(fx_, &r_).size());
    }
    r_.dwFlags = 0;
    r_.pData = nullptr;
    r_.cbData = 0;
}

TEST_F(PackFixture, ReleasedRecordPacksTo120BytesPlusPrivateData) {
    GETEFF released = r_;
    released.pKeyTrack = nullptr;
    released.nEffectNo = -1;
    EXPECT_EQ(120, fx_.vxPack(&released, nullptr));
    EXPECT_EQ(120u, Pack(fx_, &released).size());

    char editorPath[12] = "C:\\m.bmp";
    released.dwFlags = 0x04;
    released.nMaskSource = 15;
    released.pData = editorPath;
    released.cbData = sizeof editorPath;
    std::vector<BYTE> s = Pack(fx_, &released);
    ASSERT_EQ(120u + sizeof editorPath, s.size());
    EXPECT_STREQ(editorPath, reinterpret_cast<char*>(&s[120]));
    // Such a stream cannot be unpacked.
    GETEFF copy = {};
    EXPECT_EQ(0, fx_.vxUnpack(&copy, s.data(), static_cast<int>(s.size())));
}

// A track without its key block (a creation that failed at the key block)
// is packed like no track at all: both calls agree, nothing is read through
// the missing block, and the stream is refused on unpack.
TEST_F(PackFixture, TrackWithoutKeyBlockPacksLikeNoTrack) {
    GlobalFree(r_.pKeyTrack->hKeys);
    r_.pKeyTrack->hKeys = nullptr;
    EXPECT_EQ(120, fx_.vxPack(&r_, nullptr));
    std::vector<BYTE> s = Pack(fx_, &r_);
    ASSERT_EQ(120u, s.size());
    GETEFF copy = {};
    EXPECT_EQ(0, fx_.vxUnpack(&copy, s.data(), static_cast<int>(s.size())));
}

TEST_F(PackFixture, NullRecordPacksToZero) {
    BYTE sentinel[4] = {0xCC, 0xCC, 0xCC, 0xCC};
    EXPECT_EQ(0, fx_.vxPack(nullptr, nullptr));
    EXPECT_EQ(0, fx_.vxPack(nullptr, sentinel));
    EXPECT_EQ(0xCC, sentinel[0]);
}

TEST_F(PackFixture, PackWritesExactlyTheLength) {
    std::vector<BYTE> s(148 + 8, 0xEE);
    EXPECT_EQ(148, fx_.vxPack(&r_, s.data()));
    for (size_t i = 148; i < s.size(); ++i) EXPECT_EQ(0xEE, s[i]) << i;
}

// A stream built by hand: a record with three keys and 8 bytes of option
// data, as an unpack would read it.
std::vector<BYTE> HandStream(DWORD nKeys = 3, DWORD cbData = 8, DWORD flags = 0x100) {
    std::vector<BYTE> s(132 + 8 * nKeys + cbData, 0);
    WriteAt<LONG>(s, 0, 7);                                // nEffectNo (ignored)
    memcpy(&s[24], "GONE.TXE", 9);                         // szFileName
    WriteAt<LONG>(s, 48, 1);                               // nDirection
    WriteAt<DWORD>(s, 88, flags);                          // dwFlags
    WriteAt<DWORD>(s, 108, 0xDEAD0001);                    // pKeyTrack as packed
    WriteAt<DWORD>(s, 112, cbData);                        // cbData
    WriteAt<DWORD>(s, 116, 0xDEAD0002);                    // pData as packed
    WriteAt<DWORD>(s, 120, 20);                            // nFrames
    WriteAt<DWORD>(s, 124, nKeys);                         // nKeys
    WriteAt<DWORD>(s, 128, 0xDEAD0003);                    // hKeys as packed
    for (DWORD i = 0; i < nKeys; ++i) {
        WriteAt<DWORD>(s, 132 + 8 * i, i * 9);             // frame
        WriteAt<float>(s, 136 + 8 * i, i * 0.5f);          // value
    }
    for (DWORD i = 0; i < cbData; ++i) s[132 + 8 * nKeys + i] = static_cast<BYTE>(i + 1);
    return s;
}

class UnpackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        memset(&r_, 0x5A, sizeof r_);   // sentinel bytes
        r_.pKeyTrack = nullptr;
        r_.pData = nullptr;
        zfctest::ClearError();
    }
    void TearDown() override { fx_.vxClipDelete(&r_); }
    int Unpack(std::vector<BYTE>& s, int length) {
        return fx_.vxUnpack(&r_, s.data(), length);
    }
    CzTxEffect fx_;
    GETEFF r_;
};

TEST_F(UnpackFixture, NullRecordIsAnError) {
    std::vector<BYTE> s = HandStream();
    EXPECT_EQ(0, fx_.vxUnpack(nullptr, s.data(), static_cast<int>(s.size())));
    EXPECT_TRUE(zfctest::HasRecordedError(1001u, 2u, 19u, 1u));
}

TEST_F(UnpackFixture, ShortStreamLeavesRecordUnchanged) {
    std::vector<BYTE> s = HandStream();
    GETEFF before = r_;
    for (int length : {131, 120, 0, -1}) {
        EXPECT_EQ(0, Unpack(s, length)) << length;
        EXPECT_EQ(0, memcmp(&before, &r_, sizeof r_)) << length;
    }
    EXPECT_FALSE(zfctest::CurrentError().set);
}

TEST_F(UnpackFixture, WellFormedStreamOfMissingEffectGivesReleasedRecord) {
    std::vector<BYTE> s = HandStream();
    EXPECT_EQ(1, Unpack(s, static_cast<int>(s.size())));
    EXPECT_EQ(-1, r_.nEffectNo);
    EXPECT_EQ(nullptr, r_.pKeyTrack);
    EXPECT_EQ(nullptr, r_.pData);
    EXPECT_EQ(0u, r_.cbData);
    EXPECT_EQ(1, r_.nDirection);        // the stream's settings stay
    EXPECT_FALSE(zfctest::CurrentError().set);
}

TEST_F(UnpackFixture, LengthOneByteOffReleasesTheRecord) {
    for (int delta : {-1, +1}) {
        std::vector<BYTE> s = HandStream();
        s.push_back(0);   // room for the longer length
        int length = static_cast<int>(s.size()) - 1 + delta;
        EXPECT_EQ(0, Unpack(s, length)) << delta;
        EXPECT_EQ(-1, r_.nEffectNo);
        EXPECT_EQ(nullptr, r_.pKeyTrack);
        EXPECT_EQ(nullptr, r_.pData);
        EXPECT_EQ(0u, r_.cbData);       // released like option data
        EXPECT_FALSE(zfctest::CurrentError().set);
    }
}

// Key counts and sizes whose 32-bit sum would wrap onto the real length:
// each must be refused before anything is allocated or copied.
TEST_F(UnpackFixture, CountsThatWouldWrapAreRefused) {
    struct { DWORD nKeys; DWORD cbData; size_t bytes; } cases[] = {
        {0x20000000u, 0, 132},              // 8 x n wraps to 0
        {0x20000001u, 0, 140},              // 8 x n wraps to 8
        {1, 0xFFFFFFFFu, 139},              // 132 + 8 + cbData wraps to 139
        {0x1FFFFFFFu, 16, 140},             // 8 x n = 2^32 - 8, + 16 wraps to 8
    };
    for (const auto& c : cases) {
        std::vector<BYTE> s = HandStream(1, 0);
        s.resize(c.bytes, 0);
        WriteAt<DWORD>(s, 124, c.nKeys);
        WriteAt<DWORD>(s, 112, c.cbData);
        EXPECT_EQ(0, Unpack(s, static_cast<int>(s.size()))) << c.nKeys << " " << c.cbData;
        EXPECT_EQ(-1, r_.nEffectNo);
        EXPECT_EQ(nullptr, r_.pKeyTrack);
        EXPECT_EQ(nullptr, r_.pData);
        EXPECT_FALSE(zfctest::CurrentError().set);
    }
}

TEST_F(UnpackFixture, KeyTrackAllocationFailureKeepsTheStreamRecord) {
    std::vector<BYTE> s = HandStream();
    {
        FailAllocationsOfSize fail(sizeof(KEYTRACK));
        EXPECT_EQ(0, Unpack(s, static_cast<int>(s.size())));
    }
    EXPECT_TRUE(zfctest::HasRecordedError(1001u, 2u, 19u, 2u));
    EXPECT_EQ(7, r_.nEffectNo);         // the stream's 120 bytes, null pointers
    EXPECT_EQ(8u, r_.cbData);
    EXPECT_EQ(nullptr, r_.pKeyTrack);
    EXPECT_EQ(nullptr, r_.pData);
}

TEST_F(UnpackFixture, PrivateDataAllocationFailureReleasesTheRecord) {
    struct { DWORD flags; LONG maskSource; DWORD site; DWORD flagsAfter; } cases[] = {
        {0x100, 0, 4, 0x000},   // option data: bit 0x100 cleared
        {0x04, 15, 5, 0x004},   // mask path: mask source back to the default
    };
    for (const auto& c : cases) {
        std::vector<BYTE> s = HandStream(3, 40, c.flags);
        WriteAt<LONG>(s, 92, c.maskSource);
        zfctest::ClearError();
        {
            FailAllocationsOfSize fail(40);
            EXPECT_EQ(0, Unpack(s, static_cast<int>(s.size())));
        }
        zfctest::RecordedError e = zfctest::CurrentError();
        ASSERT_TRUE(e.set);
        EXPECT_EQ(1001u, e.code);
        EXPECT_EQ(2u, e.flag);
        EXPECT_EQ(19u, e.area);
        EXPECT_EQ(c.site, e.site);
        EXPECT_EQ(c.flagsAfter, r_.dwFlags);
        EXPECT_EQ(-1, r_.nEffectNo);
        if (c.site == 5) {
            EXPECT_EQ(-16, r_.nMaskSource);
        }
        EXPECT_EQ(nullptr, r_.pKeyTrack);
        EXPECT_EQ(nullptr, r_.pData);
        // With its flag gone the size is no longer private data's: kept.
        EXPECT_EQ(40u, r_.cbData);
    }
}

TEST_F(UnpackFixture, StreamWithoutKeysAndPrivateData) {
    std::vector<BYTE> s = HandStream(0, 0, 0);
    EXPECT_EQ(1, Unpack(s, 132));
    EXPECT_EQ(-1, r_.nEffectNo);
    EXPECT_FALSE(zfctest::CurrentError().set);
}

}  // namespace
