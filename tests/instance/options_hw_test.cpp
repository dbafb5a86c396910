// Options requests through the render module cache, hardware effects and
// the two-call hardware data of an instance.
#include <gtest/gtest.h>
#include <float.h>
#include "started_catalog.h"
#include "catalog_state.h"
#include "instance_test_support.h"

using insttest::KeysOf;

namespace {

// Sends option requests to effect modules and checks the hardware value and hardware data that an
// instance gives to its host. Option requests run through a cache that holds one module at a time;
// Count and IsLoaded make its loads and unloads visible. Hardware data is fetched in two calls,
// the first with a null pKeys to learn the sizes, the second with buffers to fill. Records made by
// Add are released with vxClipDelete, and output fields are prefilled with markers so that an
// unwritten field can be told from a written one.
class OptionDB : public zfctest::CatalogTest {};

// Four 0xAB bytes, so a record filled by memset with 0xAB can be checked field by field against
// the same constant.
constexpr DWORD kUntouched = 0xABABABAB;

// The null callback matters: it is what makes vxOptionDB put its own preview callback into the
// record.
OPTIONDATA FreshOptions() {
    OPTIONDATA o;
    o.dwHost[0] = o.dwHost[1] = o.dwHost[2] = kUntouched;
    o.dwCallbackValue = kUntouched;
    o.pfnCallback = nullptr;
    return o;
}

TEST_F(OptionDB, ModuleIsLoadedOnceAndSwappedForAnotherEffect) {
    startWith({"PLAIN", "OPTDATA"});
    GETEFF plain = Add("PLAIN");
    GETEFF opt = Add("OPTDATA");
    // Taken after Add, so loads made while creating the instance are not counted and only those of
    // the option requests show up.
    DWORD loads = Count("PLAIN", "LOADS");
    OPTIONDATA o = FreshOptions();
    EXPECT_EQ(0x600D0001, fx_->vxOptionDB(&plain, &o));
    EXPECT_EQ(0x600D0001, fx_->vxOptionDB(&plain, &o));
    EXPECT_EQ(loads + 1, Count("PLAIN", "LOADS"));
    EXPECT_EQ(2u, Count("PLAIN", "OPTIONS"));
    EXPECT_TRUE(IsLoaded("PLAIN"));

    // The cache has room for one effect, so asking for OPTDATA must unload PLAIN.
    EXPECT_EQ(0x600D0004, fx_->vxOptionDB(&opt, &o));
    EXPECT_FALSE(IsLoaded("PLAIN"));
    EXPECT_TRUE(IsLoaded("OPTDATA"));

    fx_->vxClipDelete(&plain);
    fx_->vxClipDelete(&opt);
    stop();   // ends the cache
    EXPECT_FALSE(IsLoaded("OPTDATA"));
}

TEST_F(OptionDB, EmptyCallbackGetsThePreviewCallback) {
    startWith({"PLAIN"});
    GETEFF r = Add("PLAIN");
    BITMAPINFOHEADER* dib0 = nullptr;
    BITMAPINFOHEADER* dib1 = nullptr;
    ASSERT_EQ(1, fx_->vxGetDefaultDIB(0, &dib0));
    ASSERT_EQ(1, fx_->vxGetDefaultDIB(1, &dib1));
    OPTIONDATA o = FreshOptions();
    // The return value is not needed here; the test reads what the call and the module left in the
    // record.
    fx_->vxOptionDB(&r, &o);
    ASSERT_NE(nullptr, o.pfnCallback);
    EXPECT_EQ(0u, o.dwCallbackValue);
    // What the module got from it: DIB 0, DIB 1 (selector 7), 1 (request 3).
    EXPECT_EQ(reinterpret_cast<DWORD>(dib0), o.dwHost[0]);
    EXPECT_EQ(reinterpret_cast<DWORD>(dib1), o.dwHost[1]);
    EXPECT_EQ(1u, o.dwHost[2]);
    // The last argument is the request. Request 4 returns a picture picked by the first argument:
    // 0 gives DIB 0 and 1 gives DIB 1. The pointer travels in a DWORD, which works only in a
    // 32-bit build.
    EXPECT_EQ(reinterpret_cast<DWORD>(dib0), o.pfnCallback(0, 5, 6, 4));
    EXPECT_EQ(reinterpret_cast<DWORD>(dib1), o.pfnCallback(1, 0, 0, 4));
    EXPECT_EQ(1u, o.pfnCallback(0, 0, 0, 0));
    fx_->vxClipDelete(&r);
    // The record keeps the function pointer past the end of the catalog. The callback looks up the
    // DIBs when it is called, so it now returns 0 and not a stale pointer.
    stop();
    // Without default DIBs the pictures are null.
    EXPECT_EQ(0u, o.pfnCallback(0, 0, 0, 4));
    EXPECT_EQ(0u, o.pfnCallback(1, 0, 0, 4));
}

int g_hostCallbackCalls = 0;
// Adds the request to 0x4000, so a stored result tells which request produced it: request 4 gives
// 0x4004.
DWORD __cdecl HostCallback(DWORD, DWORD, DWORD, DWORD request) {
    ++g_hostCallbackCalls;
    return 0x4000 + request;
}

TEST_F(OptionDB, ExistingCallbackIsLeftAlone) {
    startWith({"PLAIN"});
    GETEFF r = Add("PLAIN");
    OPTIONDATA o = FreshOptions();
    o.pfnCallback = HostCallback;
    o.dwCallbackValue = 0x5151;
    g_hostCallbackCalls = 0;
    EXPECT_EQ(0x600D0001, fx_->vxOptionDB(&r, &o));
    EXPECT_EQ(HostCallback, o.pfnCallback);
    EXPECT_EQ(0x5151u, o.dwCallbackValue);
    // PLAIN's module calls back three times, for two pictures and for request 3, and each call
    // must reach the host's own function.
    EXPECT_EQ(3, g_hostCallbackCalls);
    EXPECT_EQ(0x4004u, o.dwHost[0]);
    fx_->vxClipDelete(&r);
}

TEST_F(OptionDB, ModuleWithoutRenderEntryGivesZeroAndTouchesNothing) {
    startWith({"NORENDER"});
    GETEFF r = Add("NORENDER");
    OPTIONDATA o = FreshOptions();
    OPTIONDATA before = o;
    EXPECT_EQ(0, fx_->vxOptionDB(&r, &o));
    // Comparing the whole record also proves that no preview callback was installed, since
    // pfnCallback was null before the call.
    EXPECT_EQ(0, memcmp(&before, &o, sizeof o));
    EXPECT_TRUE(IsLoaded("NORENDER"));   // stays cached
    fx_->vxClipDelete(&r);
}

TEST_F(OptionDB, ModuleThatCannotBeLoadedGivesZeroAndCachesNothing) {
    startWith({"PLAIN", "FLAG80"});
    GETEFF plain = Add("PLAIN");
    GETEFF flag80 = Add("FLAG80");
    OPTIONDATA o = FreshOptions();
    // Puts PLAIN into the cache, so that the failing request below has a cached module to push
    // out.
    fx_->vxOptionDB(&plain, &o);
    // Spoiled only after both records exist, so it is the option request that meets the bad
    // module.
    Spoil("FLAG80");
    zfctest::ClearError();
    EXPECT_EQ(0, fx_->vxOptionDB(&flag80, &o));
    EXPECT_TRUE(zfctest::HasRecordedError(4029u, 0u, 3u, 3u));
    EXPECT_FALSE(IsLoaded("PLAIN"));     // the old module went first
    ZFCCATALOGSTATE state = zfctest::CatalogState();
    // Number and handle must be cleared together. If the number of PLAIN stayed behind, the next
    // request for it could match the cache and use a module that is already unloaded.
    EXPECT_EQ(-1, state.nRenderCacheEffect);
    EXPECT_EQ(nullptr, state.hRenderCacheModule);
    // The next call for the first effect loads it again.
    DWORD loads = Count("PLAIN", "LOADS");
    EXPECT_EQ(0x600D0001, fx_->vxOptionDB(&plain, &o));
    EXPECT_EQ(loads + 1, Count("PLAIN", "LOADS"));
    fx_->vxClipDelete(&plain);
    fx_->vxClipDelete(&flag80);
}

class HardwareEffects : public zfctest::CatalogTest {};

TEST_F(HardwareEffects, IsHWVFXReportsTheValueOnlyWithTheFlag) {
    startWith({"PLAIN", "HWFX"});
    struct { const char* module; unsigned long expect; } cases[] = {
        {"HWFX", 0x1234}, {"PLAIN", 0},   // PLAIN's descriptor holds 0x77 without 0x800
    };
    for (const auto& c : cases) {
        GETEFF r = {};
        // The query needs only the effect number; the rest of the record stays zero, so there is
        // nothing to release.
        r.nEffectNo = EffectNo(c.module);
        // Starting from a marker shows that the 0 for PLAIN is really written.
        unsigned long out = kUntouched;
        EXPECT_EQ(1, fx_->vxIsHWVFX(&r, &out)) << c.module;
        EXPECT_EQ(c.expect, out) << c.module;
    }
}

TEST_F(HardwareEffects, IsHWVFXRefusesBadArguments) {
    startWith({"PLAIN", "HWFX"});
    // Two effects are installed, numbered 0 and 1, so 2 is the first number past the end. Null
    // pointers are reported at site 1, bad numbers at site 2.
    struct { LONG effectNo; bool nullRecord; bool nullOut; DWORD site; } cases[] = {
        {-1, false, false, 2}, {2, false, false, 2}, {0, true, false, 1}, {0, false, true, 1},
    };
    for (const auto& c : cases) {
        GETEFF r = {};
        r.nEffectNo = c.effectNo;
        unsigned long out = kUntouched;
        zfctest::ClearError();
        EXPECT_EQ(0, fx_->vxIsHWVFX(c.nullRecord ? nullptr : &r, c.nullOut ? nullptr : &out));
        EXPECT_EQ(kUntouched, out);
        zfctest::RecordedError e = zfctest::CurrentError();
        ASSERT_TRUE(e.set);
        EXPECT_EQ(3000u, e.code);
        EXPECT_EQ(0u, e.flag);
        EXPECT_EQ(21u, e.area);
        EXPECT_EQ(c.site, e.site);
    }
}

TEST_F(HardwareEffects, FillInTwoCalls) {
    startWith({"PLAIN", "OPTDATA"});
    GETEFF r = Add("OPTDATA");
    // Changes two fields after creation, so the parameters checked below are known to come from
    // this record.
    r.nTilesX = 3;
    r.fParam1 = 0.25f;
    HWOPTION o;
    memset(&o, 0xAB, sizeof o);
    // The null pKeys makes this the sizing call: it sets nKeys and cbData and fits the track to
    // the given frame count.
    o.pKeys = nullptr;
    ASSERT_EQ(1, fx_->vxFillInHWEffectData(&r, 30, &o));
    EXPECT_EQ(2u, o.nKeys);
    EXPECT_EQ(64u, o.cbData);
    EXPECT_EQ(kUntouched, o.dwHost);
    EXPECT_EQ(30u, r.pKeyTrack->nFrames);
    std::vector<TRACKKEY> keys = KeysOf(r);
    ASSERT_EQ(2u, keys.size());
    EXPECT_TRUE((keys[0] == TRACKKEY{0, 0.0f}));
    // The last key sits on the last frame, counted from 0: 30 frames give 29.
    EXPECT_TRUE((keys[1] == TRACKKEY{29, 1.0f}));

    HWPARAMS params;
    memset(&params, 0xEE, sizeof params);
    // Both buffers are sized from the first call's answer and filled with values that the second
    // call has to overwrite.
    std::vector<TRACKKEY> keyBuffer(o.nKeys, TRACKKEY{0xEEEEEEEE, -1.0f});
    std::vector<BYTE> data(o.cbData, 0xEE);
    o.pParams = &params;
    o.pKeys = keyBuffer.data();
    o.pData = data.data();
    ASSERT_EQ(1, fx_->vxFillInHWEffectData(&r, 999, &o));
    EXPECT_EQ(30u, r.pKeyTrack->nFrames);   // the second call's count is not used
    EXPECT_EQ(1u, params.dwForward);
    EXPECT_EQ(0x33000004u, params.dwParam0);
    EXPECT_EQ(0x2100u, params.dwFlags);
    EXPECT_EQ(3, params.nTilesX);
    EXPECT_EQ(1, params.nTilesY);
    EXPECT_EQ(0xFF00u, params.dwParam1);
    EXPECT_EQ(0u, params.dwParam2);
    EXPECT_EQ(0.25f, params.fParam1);
    EXPECT_EQ(0.5f, params.fParam2);
    EXPECT_STREQ("OPTDATA.TXE", params.szFileName);
    EXPECT_TRUE((keyBuffer[0] == TRACKKEY{0, 0.0f}));
    EXPECT_TRUE((keyBuffer[1] == TRACKKEY{29, 1.0f}));
    // The bytes run from 0xC0 to 0xFF (0xC0 + 63), so the whole range fits in a BYTE.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(0xC0 + i, data[i]) << i;
    EXPECT_EQ(kUntouched, o.dwHost);

    // dwForward is the opposite of the direction: it was 1 before and is 0 for direction 1. The
    // second call can be repeated, and it reads the record afresh each time.
    fx_->vxSetDirection(&r, 1);
    ASSERT_EQ(1, fx_->vxFillInHWEffectData(&r, 0, &o));
    EXPECT_EQ(0u, params.dwForward);
    fx_->vxClipDelete(&r);
}

TEST_F(HardwareEffects, SecondCallWithoutPrivateDataLeavesItsBufferUnused) {
    startWith({"PLAIN"});
    GETEFF r = Add("PLAIN");
    HWPARAMS params = {};
    TRACKKEY keys[2] = {};
    HWOPTION o = {};
    o.pParams = &params;
    o.pKeys = keys;
    o.pData = reinterpret_cast<void*>(0x10);   // would fault if written
    // No sizing call comes first: the track made at creation already covers 15 frames, so its last
    // key is at 14.
    EXPECT_EQ(1, fx_->vxFillInHWEffectData(&r, 15, &o));
    EXPECT_TRUE((keys[1] == TRACKKEY{14, 1.0f}));
    fx_->vxClipDelete(&r);
}

TEST_F(HardwareEffects, SizeWithoutABlockCopiesNothing) {
    // What unpack leaves for a stream whose flags name no private data but
    // whose cbData is not 0.
    startWith({"PLAIN"});
    GETEFF r = Add("PLAIN");
    r.cbData = 8;
    r.pData = nullptr;
    HWPARAMS params = {};
    TRACKKEY keys[2] = {};
    BYTE data[8];
    memset(data, 0xEE, sizeof data);
    HWOPTION o = {};
    o.pParams = &params;
    o.pKeys = keys;
    o.pData = data;
    EXPECT_EQ(1, fx_->vxFillInHWEffectData(&r, 15, &o));
    EXPECT_EQ(0xEE, data[0]);
    // Restores the size before the release, so that vxClipDelete gets the record as Add made it.
    r.cbData = 0;
    fx_->vxClipDelete(&r);
}

TEST_F(HardwareEffects, ReleasedInstanceGivesZeroAndLeavesTheRecordAlone) {
    startWith({"PLAIN"});
    GETEFF r = Add("PLAIN");
    fx_->vxClipDelete(&r);
    HWPARAMS params;
    memset(&params, 0xEE, sizeof params);
    TRACKKEY keys[2];
    HWOPTION o;
    memset(&o, 0xAB, sizeof o);
    o.pKeys = nullptr;
    HWOPTION before = o;
    EXPECT_EQ(0, fx_->vxFillInHWEffectData(&r, 30, &o));
    EXPECT_EQ(0, memcmp(&before, &o, sizeof o));
    o.pParams = &params;
    o.pKeys = keys;
    // The pointers in the record have changed, so the copy to compare with must be taken again.
    before = o;
    EXPECT_EQ(0, fx_->vxFillInHWEffectData(&r, 30, &o));
    EXPECT_EQ(0, memcmp(&before, &o, sizeof o));
    // The comparison above covers only the pointer to params, so its contents need a check of
    // their own.
    EXPECT_EQ(0xEEEEEEEEu, params.dwForward);
}

TEST_F(HardwareEffects, FillInMasksFloatingPointExceptions) {
    startWith({"PLAIN"});
    GETEFF r = Add("PLAIN");
    unsigned int saved = _control87(0, 0);
    // A set bit masks an exception. Clearing this one lets a division by zero trap, which gives
    // the call something to change.
    _control87(saved & ~_EM_ZERODIVIDE, _MCW_EM);
    HWOPTION o = {};
    fx_->vxFillInHWEffectData(&r, 30, &o);
    unsigned int now = _control87(0, 0);
    // Restored before the check, so a failure here cannot leave the changed mask to later tests.
    _control87(saved, _MCW_EM);
    EXPECT_EQ(static_cast<unsigned int>(_MCW_EM), now & _MCW_EM);
    fx_->vxClipDelete(&r);
}

}  // namespace
