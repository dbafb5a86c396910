// The cache reader's bounds on the content it holds, and the module file
// list read from a cache file cut inside a record.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "scan/cache_file.h"
#include "scan/cache_reader.h"
#include "catalog/catalog_state.h"
#include "catalog/module_files.h"
#include "library/library_state.h"
#include "library/resource_module.h"
#include "test_support.h"

using namespace zfc;
using zfctest::ScratchFolder;

namespace {

constexpr DWORD kFileBytes = 40u;

std::vector<BYTE> Numbered(DWORD n) {
    std::vector<BYTE> bytes(n);
    for (DWORD i = 0; i < n; ++i) bytes[i] = BYTE(i + 1);
    return bytes;
}

// A read bound against the whole size instead of what remains, or a short
// read that leaves the position where it was, would pass the rest of the
// suite: from every position, exactly what remains is read and one byte
// more is refused, and after a refusal not even one byte is read.
TEST(CacheReader, ReadsExactlyWhatRemainsAndNothingAfterAShortRead) {
    ScratchFolder dir("cache");
    const std::string path = dir / "C.DAT";
    const std::vector<BYTE> bytes = Numbered(kFileBytes);
    ASSERT_TRUE(zfctest::WriteBytes(path, bytes.data(), bytes.size()));
    for (DWORD at : {DWORD(0), DWORD(1), DWORD(16), kFileBytes - 1, kFileBytes}) {
        CacheReader in;
        ASSERT_TRUE(in.open(path.c_str()));
        BYTE out[2 * kFileBytes] = {};   // room for what a wrong bound would copy
        const DWORD left = kFileBytes - at;
        ASSERT_TRUE(in.read(out, at)) << at;
        EXPECT_FALSE(in.read(out, left + 1)) << at;
        EXPECT_FALSE(in.read(out, 1)) << at;
        EXPECT_FALSE(in.read(out, left + 1)) << at;

        in.rewind();
        ASSERT_TRUE(in.read(out, at)) << at;
        ASSERT_TRUE(in.read(out, left)) << at;
        EXPECT_EQ(0, memcmp(out, bytes.data() + at, left)) << at;
        EXPECT_FALSE(in.read(out, 1)) << at;
    }
}

// The 12-byte header, the count and whole or cut records.
struct CacheFile {
    std::vector<BYTE> bytes;
    explicit CacheFile(DWORD count) : bytes(16, 0) {
        memcpy(bytes.data(), "TXCACHE.DAT", 11);
        memcpy(bytes.data() + 12, &count, 4);
    }
    void add(const char* group, const char* file, size_t keep = sizeof(CACHERECORD)) {
        CACHERECORD r;
        memset(&r, 0, sizeof r);
        r.dwFileSize = 1234;
        lstrcpynA(r.desc.szGroupName, group, sizeof r.desc.szGroupName);
        lstrcpynA(r.desc.szFileName, file, sizeof r.desc.szFileName);
        const BYTE* p = reinterpret_cast<const BYTE*>(&r);
        bytes.insert(bytes.end(), p, p + keep);
    }
};

class ModuleFileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_library.hResourceModule = GetModuleHandleA(kResourceModuleName);
        if (!g_library.hResourceModule) g_library.hResourceModule = LoadLibraryA(kResourceModuleName);
        ASSERT_NE(nullptr, g_library.hResourceModule);
        lstrcpynA(g_catalog.szCachePath, path_.c_str(), sizeof g_catalog.szCachePath);
    }
    void TearDown() override {
        StartupCacheReader().release();
        g_catalog.szCachePath[0] = 0;
        g_catalog.nModuleFiles = 0;
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        for (LONG i = 0; i < g_catalog.nModuleFiles; ++i) names.push_back(g_catalog.moduleFiles[i].szFileName);
        return names;
    }
    ScratchFolder dir_{"cachelist"};
    std::string path_ = dir_ / "TXCACHE.DAT";
};

// Cut after its group and file name (or within them), the second record
// must not reach the list: the file is bad, and only the whole record is
// listed.
TEST_F(ModuleFileListTest, RecordCutShortIsNotListed) {
    using Names = std::vector<std::string>;
    CacheFile whole(2);
    whole.add("Group A", "FIRST.TXE");
    whole.add("Group B", "SECOND.TXE");
    ASSERT_TRUE(zfctest::WriteBytes(path_, whole.bytes.data(), whole.bytes.size()));
    ASSERT_EQ(ListRead::Good, ReadModuleFileList());
    EXPECT_EQ(Names({"FIRST.TXE", "SECOND.TXE"}), listed());
    StartupCacheReader().release();

    for (size_t keep : {size_t(1), size_t(40), size_t(100), sizeof(CACHERECORD) - 1}) {
        CacheFile cut(2);
        cut.add("Group A", "FIRST.TXE");
        cut.add("Group B", "SECOND.TXE", keep);
        ASSERT_TRUE(zfctest::WriteBytes(path_, cut.bytes.data(), cut.bytes.size())) << keep;
        EXPECT_EQ(ListRead::Bad, ReadModuleFileList()) << keep;
        EXPECT_EQ(Names({"FIRST.TXE"}), listed()) << keep;
        EXPECT_EQ(DWORD(kFileListed), g_catalog.moduleFiles[0].nState) << keep;
        EXPECT_FALSE(StartupCacheReader().isOpen()) << keep;
    }
}

}  // namespace
