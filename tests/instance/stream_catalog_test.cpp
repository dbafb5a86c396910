// Packing records of installed effects and unpacking them into a catalog
// that may have changed in between.
#include <gtest/gtest.h>
#include "started_catalog.h"
#include "catalog_state.h"
#include "instance_test_support.h"

using insttest::KeysOf;
using insttest::Pack;
using insttest::ReadAt;
using insttest::WriteAt;

namespace {

// Packs instance records into byte streams and unpacks them, either in the same catalog or after a
// restart with other modules. A stream holds the 120-byte record, 12 bytes of track header, 8
// bytes for each key and then the private data. An unpacked record owns its track and data, so
// original and copy are released separately. The result of unpacking tells a malformed stream (0)
// from a missing effect (1), and in both cases the record comes back as released, with effect
// number -1.
class StreamCatalog : public zfctest::CatalogTest {
protected:
    // Passes the full size of the stream; the test of wrong lengths calls vxUnpack itself.
    int Unpack(GETEFF* r, std::vector<BYTE>& s) {
        return fx_->vxUnpack(r, s.data(), static_cast<int>(s.size()));
    }
};

TEST_F(StreamCatalog, FreshRecordWithoutOptionDataIs148Bytes) {
    startWith({"PLAIN"});
    GETEFF r = Add("PLAIN");
    std::vector<BYTE> s = Pack(*fx_, &r);
    // 120 for the record, 12 for the track header and 2 * 8 for the keys.
    ASSERT_EQ(148u, s.size());
    EXPECT_EQ(0, memcmp(s.data(), &r, 120));
    EXPECT_EQ(15u, ReadAt<DWORD>(s, 120));    // nFrames
    EXPECT_EQ(2u, ReadAt<DWORD>(s, 124));     // nKeys
    EXPECT_EQ(0u, ReadAt<DWORD>(s, 132));     // (0, 0.0)
    EXPECT_EQ(0.0f, ReadAt<float>(s, 136));
    EXPECT_EQ(14u, ReadAt<DWORD>(s, 140));    // (14, 1.0)
    EXPECT_EQ(1.0f, ReadAt<float>(s, 144));
    fx_->vxClipDelete(&r);
}

TEST_F(StreamCatalog, OptionDataMakes212Bytes) {
    startWith({"OPTDATA"});
    GETEFF r = Add("OPTDATA");
    // A null buffer asks only for the size: 148 + 64 option bytes.
    EXPECT_EQ(212, fx_->vxPack(&r, nullptr));
    std::vector<BYTE> s = Pack(*fx_, &r);
    ASSERT_EQ(212u, s.size());
    // The option bytes start right behind the second key, at offset 148.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(0xC0 + i, s[148 + i]) << i;
    fx_->vxClipDelete(&r);
}

TEST_F(StreamCatalog, RoundTripGivesAnEqualRecordWithItsOwnTrackAndData) {
    startWith({"PLAIN", "OPTDATA"});
    GETEFF original = Add("OPTDATA");
    original.nDirection = 1;
    original.fParam2 = 0.125f;
    // One byte now differs from the module's defaults, so a copy with fresh defaults instead of
    // the stored data would be noticed.
    static_cast<BYTE*>(original.pData)[5] = 0x55;
    HWOPTION sizes = {};
    // Called only for its side effect: with a null pKeys it refits the track to 40 frames.
    fx_->vxFillInHWEffectData(&original, 40, &sizes);   // a track of 40 frames
    std::vector<BYTE> s = Pack(*fx_, &original);

    GETEFF copy = {};
    ASSERT_EQ(1, Unpack(&copy, s));
    EXPECT_EQ(original.nEffectNo, copy.nEffectNo);
    // The comparison goes by contents; the checks below show that the pointers differ.
    EXPECT_EQ(1, fx_->vxCompareGeteff(&original, &copy));
    ASSERT_NE(nullptr, copy.pKeyTrack);
    EXPECT_NE(original.pKeyTrack, copy.pKeyTrack);
    EXPECT_NE(original.pKeyTrack->hKeys, copy.pKeyTrack->hKeys);
    EXPECT_NE(original.pData, copy.pData);
    EXPECT_EQ(40u, copy.pKeyTrack->nFrames);
    // The copy outlives the original.
    std::vector<TRACKKEY> keys = KeysOf(original);
    fx_->vxClipDelete(&original);
    std::vector<TRACKKEY> copyKeys = KeysOf(copy);
    ASSERT_EQ(keys.size(), copyKeys.size());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_TRUE(keys[i] == copyKeys[i]) << i;
    EXPECT_EQ(0x55, static_cast<BYTE*>(copy.pData)[5]);
    // The neighbouring byte keeps its default, 0xC0 + 6.
    EXPECT_EQ(0xC6, static_cast<BYTE*>(copy.pData)[6]);
    fx_->vxClipDelete(&copy);
}

TEST_F(StreamCatalog, LengthOneByteOffGivesZeroAndAReleasedRecord) {
    startWith({"PLAIN"});
    GETEFF r = Add("PLAIN");
    std::vector<BYTE> s = Pack(*fx_, &r);
    // One spare byte, so that the length 149 still lies inside the buffer.
    s.push_back(0);
    for (int length : {147, 149}) {
        GETEFF copy = {};
        zfctest::ClearError();
        EXPECT_EQ(0, fx_->vxUnpack(&copy, s.data(), length)) << length;
        EXPECT_EQ(-1, copy.nEffectNo);
        EXPECT_EQ(nullptr, copy.pKeyTrack);
        // A wrong length is reported by the result alone, without a recorded error.
        EXPECT_FALSE(zfctest::CurrentError().set);
    }
    fx_->vxClipDelete(&r);
}

TEST_F(StreamCatalog, RescanThatRenumberedTheEffectGivesItsNewNumber) {
    startWith({"PLAIN"});
    GETEFF r = Add("PLAIN");
    ASSERT_EQ(0, r.nEffectNo);
    std::vector<BYTE> s = Pack(*fx_, &r);
    fx_->vxClipDelete(&r);
    stop();

    startWith({"PLAIN", "FLAG80"});    // "Flag 80" sorts before "Plain"
    // The stream still holds number 0, which now belongs to FLAG80, so unpacking cannot rely on
    // the stored number.
    ASSERT_EQ(1, EffectNo("PLAIN"));
    GETEFF copy = {};
    EXPECT_EQ(1, Unpack(&copy, s));
    EXPECT_EQ(1, copy.nEffectNo);
    EXPECT_NE(nullptr, copy.pKeyTrack);
    // Whatever locks unpacking takes on the effect table must be given back, on this path and when
    // no effect matches.
    EXPECT_EQ(0u, zfctest::EffectTableLocks());
    fx_->vxClipDelete(&copy);
}

TEST_F(StreamCatalog, ModuleGoneGivesOneAndAReleasedRecord) {
    startWith({"PLAIN", "OPTDATA"});
    GETEFF r = Add("OPTDATA");
    std::vector<BYTE> s = Pack(*fx_, &r);
    fx_->vxClipDelete(&r);
    stop();

    startWith({"PLAIN"});
    GETEFF copy = {};
    zfctest::ClearError();
    // A missing effect still gives 1, so a caller has to look at nEffectNo to learn whether the
    // record is usable.
    EXPECT_EQ(1, Unpack(&copy, s));
    EXPECT_EQ(-1, copy.nEffectNo);
    EXPECT_EQ(nullptr, copy.pKeyTrack);
    EXPECT_EQ(nullptr, copy.pData);
    EXPECT_EQ(0u, copy.cbData);
    EXPECT_FALSE(zfctest::CurrentError().set);
    EXPECT_EQ(0u, zfctest::EffectTableLocks());
}

// The installed effect's capability flags and first descriptor value
// replace the stored ones; everything else keeps the stream's values.
TEST_F(StreamCatalog, InstalledValuesReplaceTheStoredOnes) {
    startWith({"PLAIN", "MASKWIPE"});
    GETEFF r = Add("MASKWIPE");
    std::vector<BYTE> s = Pack(*fx_, &r);
    // These offsets lie in the leading 120 bytes, the record itself. Each value differs from what
    // the installed effect supplies, so the source of every field can be seen.
    WriteAt<DWORD>(s, 76, 0xBAD00076);    // dwDescValue1
    WriteAt<DWORD>(s, 80, 0x00000900);    // dwEffectFlags
    WriteAt<DWORD>(s, 84, 0x00000084);    // dwParam0
    WriteAt<DWORD>(s, 88, 0x00004004);    // dwFlags
    WriteAt<DWORD>(s, 96, 0x00000096);    // dwDescValue2
    // 12 characters and the terminator.
    memcpy(&s[4], "Stored title", 13);    // szTitle
    GETEFF copy = {};
    ASSERT_EQ(1, Unpack(&copy, s));
    EXPECT_EQ(r.nEffectNo, copy.nEffectNo);
    EXPECT_EQ(0x04u, copy.dwEffectFlags);
    EXPECT_EQ(0x11110003u, copy.dwDescValue1);
    EXPECT_EQ(0x84u, copy.dwParam0);
    EXPECT_EQ(0x4004u, copy.dwFlags);
    EXPECT_EQ(0x96u, copy.dwDescValue2);
    EXPECT_STREQ("Stored title", copy.szTitle);
    fx_->vxClipDelete(&copy);
    fx_->vxClipDelete(&r);
}

// An option effect without option bytes owns a block after unpack as it
// does after creation (a zero-length one), and the copy equals the original.
TEST_F(StreamCatalog, ZeroByteOptionDataIsAllocatedOnUnpack) {
    startWith({"OPTZERO"});
    GETEFF r = Add("OPTZERO");
    ASSERT_NE(nullptr, r.pData);
    std::vector<BYTE> s = Pack(*fx_, &r);
    ASSERT_EQ(148u, s.size());
    GETEFF copy = {};
    ASSERT_EQ(1, Unpack(&copy, s));
    EXPECT_EQ(r.nEffectNo, copy.nEffectNo);
    EXPECT_EQ(0x100u, copy.dwFlags);
    EXPECT_EQ(0u, copy.cbData);
    // A cbData of 0 therefore does not mean that pData is null; the block must still be released.
    EXPECT_NE(nullptr, copy.pData);
    EXPECT_NE(r.pData, copy.pData);
    EXPECT_EQ(1, fx_->vxCompareGeteff(&r, &copy));
    fx_->vxClipDelete(&copy);
    fx_->vxClipDelete(&r);
}

TEST_F(StreamCatalog, MaskPathTravelsWithTheStream) {
    startWith({"MASKWIPE"});
    GETEFF r = Add("MASKWIPE");
    static const char kPath[] = "C:\\masks\\iris.bmp";
    r.nMaskSource = 15;
    // The record needs a block that vxClipDelete can release, which the static array is not.
    r.pData = insttest::OwnedBlock(kPath, sizeof kPath);
    r.cbData = sizeof kPath;
    std::vector<BYTE> s = Pack(*fx_, &r);
    // The path counts with its terminator, 18 bytes, which makes 166 in all.
    ASSERT_EQ(148u + sizeof kPath, s.size());
    GETEFF copy = {};
    ASSERT_EQ(1, Unpack(&copy, s));
    ASSERT_NE(nullptr, copy.pData);
    EXPECT_NE(r.pData, copy.pData);
    EXPECT_STREQ(kPath, static_cast<char*>(copy.pData));
    EXPECT_EQ(1, fx_->vxCompareGeteff(&r, &copy));
    fx_->vxClipDelete(&copy);
    // Release turns the mask source 15 into -16, its bitwise complement.
    EXPECT_EQ(-16, copy.nMaskSource);
    fx_->vxClipDelete(&r);
}

}  // namespace
