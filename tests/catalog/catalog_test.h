// A start-up scenario: a fresh application data folder (ZFCTX_APPDATA_DIR),
// the program's EFFECTS folder emptied, and one host object.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "catalog_state.h"
#include "test_support.h"
#include "zfctxeff.h"

namespace zfctest {

class CatalogTest : public ::testing::Test {
protected:
    void SetUp() override { fx_ = new CzTxEffect; }
    void TearDown() override {
        fx_->vxEnd();
        delete fx_;
    }

    // vxInit with the load counter and the error record cleared first.
    int init() {
        ResetFixtureLoads();
        ClearError();
        char host[] = "C:\\Editor";
        return fx_->vxInit(host, 7);
    }
    // vxEnd and vxInit again, as a later start of the editor would.
    int restart() {
        fx_->vxEnd();
        return init();
    }

    std::string cachePath() const { return appData_ / "TXCACHE.DAT"; }
    std::vector<unsigned char> cacheBytes() const { return ReadBytes(cachePath()); }
    void setCompare(int value) const {
        WritePrivateProfileStringA("Gallery", "CompareFileSizeTime", std::to_string(value).c_str(),
                                   (appData_ / "zfctx.ini").c_str());
    }

    ScratchFolder appData_{"appdata"};
    ScopedEnv env_{"ZFCTX_APPDATA_DIR", appData_.path().c_str()};
    EffectFolder effects_;
    CzTxEffect* fx_ = nullptr;
};

// The descriptor a well-behaved fixture leaves in call 3 (see
// fixtures/fixture_module.c), before the sort renumbers it.
EFFDESC FixtureDescriptor(const char* file, const char* group, const char* title,
                          const char* description, LONG number);

// The cache file that the table `records` (in file order) should give, with
// each module file's stamp taken from the effect folder.
std::vector<unsigned char> ExpectedCacheFile(const std::vector<EFFDESC>& records,
                                             const std::string& effectFolder);

// The 12-byte header and a count.
std::vector<unsigned char> CacheHeader(unsigned count);

}  // namespace zfctest
