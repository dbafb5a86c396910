// Effect modules that end the process during the scan.  Each start-up that
// may die runs in a process of its own (initprobe) on one scratch
// installation whose application data folder lasts across the start-ups, as
// an editor's does across its runs.
#include <stdio.h>
#include <string.h>
#include <gtest/gtest.h>
#include "catalog_test.h"
#include "test_support.h"

using namespace zfctest;

namespace {

const char kMarker[] = "TXSCAN.DAT";
const char kList[] = "TXASIDE.DAT";

struct Probe {
    int exitCode = -1;
    int result = -1, errorSet = -1;
    unsigned long code = 0, flag = 0, area = 0, site = 0;
    unsigned effects = 0;
    int loads = -1;   // fixture modules loaded by the start-up
};

// The record a marker or the list holds for `file` in `folder`, with its
// size and stamp as the directory search gives them.
TXASIDE RecordOf(const std::string& folder, const char* file, BYTE step) {
    TXASIDE r;
    memset(&r, 0, sizeof r);
    strcpy(r.szFileName, file);
    r.bStep = step;
    WIN32_FILE_ATTRIBUTE_DATA a = {};
    GetFileAttributesExA((folder + file).c_str(), GetFileExInfoStandard, &a);
    FILETIME local;
    FileTimeToLocalFileTime(&a.ftLastWriteTime, &local);
    FileTimeToDosDateTime(&local, &r.wDosDate, &r.wDosTime);
    r.dwFileSize = a.nFileSizeLow;
    return r;
}

// A set-aside list file of these records.
std::vector<unsigned char> ListBytes(const std::vector<TXASIDE>& records) {
    std::vector<unsigned char> bytes(16, 0);
    memcpy(bytes.data(), "TXASIDE.DAT", 11);   // NUL and zero fill follow
    DWORD n = static_cast<DWORD>(records.size());
    memcpy(bytes.data() + 12, &n, 4);
    for (const TXASIDE& r : records) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&r);
        bytes.insert(bytes.end(), p, p + sizeof r);
    }
    return bytes;
}

std::vector<unsigned char> RecordBytes(const TXASIDE& r) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&r);
    return std::vector<unsigned char>(p, p + sizeof r);
}

// Moves a file's last write to an hour after `earlier`.
bool WrittenAnHourAfter(const std::string& path, const FILETIME& earlier) {
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    ULARGE_INTEGER t;
    t.LowPart = earlier.dwLowDateTime;
    t.HighPart = earlier.dwHighDateTime;
    t.QuadPart += 3600ULL * 10000000ULL;
    FILETIME later;
    later.dwLowDateTime = t.LowPart;
    later.dwHighDateTime = t.HighPart;
    bool ok = SetFileTime(h, nullptr, nullptr, &later) != 0;
    CloseHandle(h);
    return ok;
}

// The probe, the manager, its resource module and svcCommon in a scratch
// folder with an EFFECTS folder, and an application data folder of its own.
class Installation {
public:
    Installation() : dir_("guard"), appData_("guardapp") {
        const std::string bin = ProgramFolder();
        for (const char* file : {"zfctxeff.dll", "zfctxeffrc.dll", "svcCommon.dll"})
            EXPECT_TRUE(CopyInto(bin + file, dir_.path())) << file;
        EXPECT_TRUE(CopyInto(bin + "..\\tools\\initprobe.exe", dir_.path()));
        CreateDirectoryA(effects().c_str(), nullptr);
    }
    std::string effects() const { return dir_.path() + "EFFECTS\\"; }
    std::string appData(const char* name) const { return appData_ / name; }

    bool add(const std::string& fixture, const std::string& asName) const {
        return CopyFileA(FixturePath(fixture).c_str(), (effects() + asName).c_str(), FALSE) != 0;
    }

    // A new version of module file `asName`, as a later build would bring
    // it: written an hour after the file it replaces.  Neither the copy's
    // own time nor "now" would do: most fixture modules have one size, and
    // two fixtures linked, or a fixture linked and this test run, within
    // the same two seconds share a DOS stamp, so that the new version would
    // pass for the set-aside one.
    bool replace(const std::string& fixture, const std::string& asName) const {
        const std::string path = effects() + asName;
        WIN32_FILE_ATTRIBUTE_DATA old = {};
        return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &old) &&
               add(fixture, asName) && WrittenAnHourAfter(path, old.ftLastWriteTime);
    }

    // One start-up in a process of its own.
    Probe start() const {
        Probe p;
        ScopedEnv env("ZFCTX_APPDATA_DIR", appData_.path().c_str());
        const std::string out = appData_ / "probe.txt";
        DeleteFileA(out.c_str());
        p.exitCode = RunProcess("\"" + dir_.path() + "initprobe.exe\" \"" + out + "\"", dir_.path());
        FILE* f = fopen(out.c_str(), "r");
        if (!f) return p;
        char dibs[8];
        if (fscanf(f, "%d %d %lu %lu %lu %lu %7s %u %d", &p.result, &p.errorSet, &p.code, &p.flag,
                   &p.area, &p.site, dibs, &p.effects, &p.loads) != 9)
            p.result = -2;
        fclose(f);
        return p;
    }

private:
    ScratchFolder dir_, appData_;
};

// GOODA.TXE and GOODB.TXE register; the faulty module sorts between them.
const char kFaulty[] = "GOODAF.TXE";

std::vector<unsigned char> CacheOfTheGoodModules(const std::string& effects) {
    return ExpectedCacheFile(
        {FixtureDescriptor("GOODA.TXE", "Basic", "Alpha", "First basic fixture", 0),
         FixtureDescriptor("GOODB.TXE", "Basic", "Beta", "A test effect module", 1)},
        effects);
}

void ExpectSetAsideStartUp(const Probe& p, const char* what) {
    EXPECT_EQ(0, p.exitCode) << what;
    EXPECT_EQ(1, p.result) << what;
    EXPECT_EQ(1, p.errorSet) << what;
    EXPECT_EQ(4030u, p.code) << what;
    EXPECT_EQ(0u, p.flag) << what;
    EXPECT_EQ(3u, p.area) << what;
    EXPECT_EQ(4u, p.site) << what;
    EXPECT_EQ(2u, p.effects) << what;
    EXPECT_EQ(2, p.loads) << what;   // GOODA and GOODB only: the faulty one is not loaded
}

TEST(CrashGuard, AModuleThatFaultsInAnInfoCallOrWhileFreedCostsOneStartUp) {
    const struct {
        const char* fixture;
        BYTE step;
    } cases[] = {
        {"FAULT1.TXE", TXASIDE_INFO_1},
        {"FAULT2.TXE", TXASIDE_INFO_2},
        {"FAULT3.TXE", TXASIDE_INFO_3},
        {"FAULTF.TXE", TXASIDE_FREEING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        Installation inst;
        ASSERT_TRUE(inst.add("GOODA.TXE", "GOODA.TXE"));
        ASSERT_TRUE(inst.add("GOODB.TXE", "GOODB.TXE"));
        ASSERT_TRUE(inst.add(c.fixture, kFaulty));

        // The scan dies in the faulty module; the marker names it and the
        // step, and no cache file was written.
        Probe first = inst.start();
        EXPECT_NE(0, first.exitCode);
        EXPECT_EQ(-1, first.result);
        EXPECT_EQ(RecordBytes(RecordOf(inst.effects(), kFaulty, c.step)),
                  ReadBytes(inst.appData(kMarker)));
        EXPECT_FALSE(FileExists(inst.appData("TXCACHE.DAT")));

        // Every other module registers; the faulty one is listed, not loaded.
        const std::vector<unsigned char> list =
            ListBytes({RecordOf(inst.effects(), kFaulty, c.step)});
        ExpectSetAsideStartUp(inst.start(), "second start-up");
        EXPECT_EQ(CacheOfTheGoodModules(inst.effects()), ReadBytes(inst.appData("TXCACHE.DAT")));
        EXPECT_EQ(list, ReadBytes(inst.appData(kList)));
        EXPECT_FALSE(FileExists(inst.appData(kMarker)));

        // The file unchanged: still passed over, nothing rewritten.
        ExpectSetAsideStartUp(inst.start(), "third start-up");
        EXPECT_EQ(CacheOfTheGoodModules(inst.effects()), ReadBytes(inst.appData("TXCACHE.DAT")));
        EXPECT_EQ(list, ReadBytes(inst.appData(kList)));

        // A new version of the file is loaded again; here it is a good one.
        ASSERT_TRUE(inst.replace("GOODC.TXE", kFaulty));
        Probe fixed = inst.start();
        EXPECT_EQ(0, fixed.exitCode);
        EXPECT_EQ(1, fixed.result);
        EXPECT_EQ(0, fixed.errorSet);
        EXPECT_EQ(3u, fixed.effects);
        EXPECT_EQ(3, fixed.loads);
        EXPECT_FALSE(FileExists(inst.appData(kList)));
        EXPECT_FALSE(FileExists(inst.appData(kMarker)));
    }
}

TEST(CrashGuard, ANewVersionThatStillFaultsIsSetAsideAgainUnderItsNewStamp) {
    Installation inst;
    ASSERT_TRUE(inst.add("GOODA.TXE", "GOODA.TXE"));
    ASSERT_TRUE(inst.add("GOODB.TXE", "GOODB.TXE"));
    ASSERT_TRUE(inst.add("FAULT3.TXE", kFaulty));
    EXPECT_NE(0, inst.start().exitCode);
    ExpectSetAsideStartUp(inst.start(), "set aside");

    ASSERT_TRUE(inst.replace("FAULT1.TXE", kFaulty));
    EXPECT_NE(0, inst.start().exitCode);   // tried again, and it dies again
    ExpectSetAsideStartUp(inst.start(), "set aside again");
    EXPECT_EQ(ListBytes({RecordOf(inst.effects(), kFaulty, TXASIDE_INFO_1)}),
              ReadBytes(inst.appData(kList)));
}

// In-process start-ups with markers and lists written by hand: what a crash
// for another reason (the editor killed during the scan) leaves behind.
class CrashGuardFiles : public CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        ASSERT_TRUE(effects_.add("GOODA.TXE"));
        ASSERT_TRUE(effects_.add("GOODB.TXE"));
    }
    std::string marker() const { return appData_ / kMarker; }
    std::string list() const { return appData_ / kList; }
    TXASIDE record(const char* file, BYTE step) const { return RecordOf(effects_.path(), file, step); }
    // Both modules registered, nothing recorded, no marker and no list left.
    void expectBothRegistered() const {
        EXPECT_FALSE(CurrentError().set);
        EXPECT_EQ(2u, EffectTable().size());
        EXPECT_EQ(2, FixtureLoads());
        EXPECT_FALSE(FileExists(marker()));
        EXPECT_FALSE(FileExists(list()));
    }
};

TEST_F(CrashGuardFiles, AScanLeavesNeitherMarkerNorList) {
    EXPECT_EQ(1, start());
    expectBothRegistered();
}

TEST_F(CrashGuardFiles, AFineModuleNamedByALeftMarkerIsSetAsideUntilItIsRetried) {
    const TXASIDE left = record("GOODB.TXE", TXASIDE_LOADING);
    ASSERT_TRUE(WriteBytes(marker(), &left, sizeof left));

    EXPECT_EQ(1, start());
    EXPECT_TRUE(HasRecordedError(4030, 0, 3, 4));
    ASSERT_EQ(1u, EffectTable().size());
    EXPECT_STREQ("GOODA.TXE", EffectTable()[0].szFileName);
    EXPECT_EQ(1, FixtureLoads());
    EXPECT_EQ(-1, ModuleFileState("GOODB.TXE"));   // as if the file were not there
    EXPECT_EQ(0, ModuleFileState("GOODA.TXE"));
    EXPECT_EQ(ExpectedCacheFile({FixtureDescriptor("GOODA.TXE", "Basic", "Alpha",
                                                   "First basic fixture", 0)},
                                effects_.path()),
              cacheBytes());
    EXPECT_EQ(ListBytes({left}), ReadBytes(list()));
    EXPECT_FALSE(FileExists(marker()));

    EXPECT_EQ(1, restart());
    EXPECT_TRUE(HasRecordedError(4030, 0, 3, 4));
    EXPECT_EQ(1u, EffectTable().size());
    EXPECT_EQ(1, FixtureLoads());   // GOODA again (the cache has more files), not GOODB

    // The retry: the list entry removed, as txhost catalog --retry does.
    ASSERT_TRUE(DeleteFileA(list().c_str()));
    EXPECT_EQ(1, restart());
    EXPECT_FALSE(CurrentError().set);
    EXPECT_EQ(2u, EffectTable().size());
    EXPECT_EQ(CacheOfTheGoodModules(effects_.path()), cacheBytes());
    EXPECT_EQ(3, ModuleFileState("GOODA.TXE"));
    EXPECT_EQ(0, ModuleFileState("GOODB.TXE"));
}

// Another process scanning holds its marker open: a start-up here must not
// take that live marker for one left behind.
TEST_F(CrashGuardFiles, AMarkerHeldByALiveScanIsNotTakenOver) {
    const TXASIDE live = record("GOODB.TXE", TXASIDE_INFO_2);
    HANDLE h = CreateFileA(marker().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                           nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(h, &live, sizeof live, &put, nullptr));
    EXPECT_EQ(1, start());
    EXPECT_FALSE(CurrentError().set);
    EXPECT_EQ(2u, EffectTable().size());
    EXPECT_FALSE(FileExists(list()));
    CloseHandle(h);
    EXPECT_EQ(RecordBytes(live), ReadBytes(marker()));   // untouched
}

TEST_F(CrashGuardFiles, MarkersAndListsThatCannotBeTrustedSetNothingAside) {
    TXASIDE noNul = record("GOODB.TXE", TXASIDE_INFO_1);
    memset(noNul.szFileName, 'G', sizeof noNul.szFileName);
    const TXASIDE cleared = {};   // a scan that died between two modules
    const TXASIDE step0 = record("GOODB.TXE", 0);
    const TXASIDE step6 = record("GOODB.TXE", 6);
    const TXASIDE gone = record("GONE.TXE", TXASIDE_INFO_3);   // file not in the folder
    const TXASIDE good = record("GOODB.TXE", TXASIDE_INFO_3);
    std::vector<unsigned char> badHeader = ListBytes({good});
    badHeader[0] = 'X';
    std::vector<unsigned char> tooMany = ListBytes({good});
    tooMany[12] = 0x2D;   // count 301
    tooMany[13] = 0x01;
    std::vector<unsigned char> shortRecord = ListBytes({good});
    shortRecord.pop_back();
    const std::vector<unsigned char> noRecord;
    const struct {
        const char* what;
        std::vector<unsigned char> markerBytes, listBytes;   // empty: no file
    } cases[] = {
        {"marker name without NUL", RecordBytes(noNul), noRecord},
        {"cleared marker", RecordBytes(cleared), noRecord},
        {"marker step 0", RecordBytes(step0), noRecord},
        {"marker step 6", RecordBytes(step6), noRecord},
        {"short marker", std::vector<unsigned char>(10, 'G'), noRecord},
        {"marker of a file that is gone", RecordBytes(gone), noRecord},
        {"list with another header", noRecord, badHeader},
        {"list count 301", noRecord, tooMany},
        {"list with a short record", noRecord, shortRecord},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.markerBytes.empty()) {
            ASSERT_TRUE(WriteBytes(marker(), c.markerBytes.data(), c.markerBytes.size()));
        }
        if (!c.listBytes.empty()) {
            ASSERT_TRUE(WriteBytes(list(), c.listBytes.data(), c.listBytes.size()));
        }
        DeleteFileA(cachePath().c_str());
        EXPECT_EQ(1, restart());
        expectBothRegistered();
    }
}

}  // namespace
