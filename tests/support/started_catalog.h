// The started catalog every catalog-level test uses: a fresh application
// data folder (ZFCTX_APPDATA_DIR), the program's EFFECTS folder holding the
// fixture modules a test places there, and one host object.  Usable as an
// object (StartedCatalog s({"FADE.TXE"})) or as the gtest fixture
// CatalogTest; the catalog is ended and the folder emptied when it goes.
#pragma once
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include "catalog_state.h"
#include "test_support.h"
#include "zfctxeff.h"

namespace zfctest {

// The host object with its protected module handle look-up opened up.
class TestEffect : public CzTxEffect {
public:
    using CzTxEffect::vxGetDLLHandle;
};

class StartedCatalog {
public:
    // Places these fixture modules (file names) in EFFECTS.
    explicit StartedCatalog(const std::vector<std::string>& modules = {});
    virtual ~StartedCatalog();
    StartedCatalog(const StartedCatalog&) = delete;
    StartedCatalog& operator=(const StartedCatalog&) = delete;

    // vxInit with the fixture load counter and the error record cleared
    // first; vxInit's answer.  Makes a host object when there is none.
    int start();
    // vxEnd (expected to answer 1) when started; the object stays.
    void stop();
    // vxEnd and the host object's destruction, as when the editor closes.
    void close();
    // vxEnd and vxInit again, as a later start of the editor would.
    int restart();
    // EFFECTS holding exactly these modules (names without extension),
    // then vxInit, which must answer 1.  A name of a shipped transition
    // module gives the shipped one, any other a fixture module.
    void startWith(std::initializer_list<const char*> modules);
    void startWith(const std::vector<std::string>& modules);

    TestEffect& fx() { return *fx_; }
    const std::string& appData() const { return appData_.path(); }
    std::string cachePath() const { return appData_ / "TXCACHE.DAT"; }
    std::vector<unsigned char> cacheBytes() const { return ReadBytes(cachePath()); }
    // "CompareFileSizeTime" in the application ini file.
    void setCompare(int value) const;

    // A module in EFFECTS, by its name without extension.
    static std::string ModulePath(const char* module);
    static bool IsLoaded(const char* module);
    // Puts bytes that are no library in place of a module file.
    static void Spoil(const char* module);
    static void Remove(const char* module);
    // The effect number whose descriptor names this module, or -1.
    LONG EffectNo(const char* module);
    // vxClipAdd for the module's effect; expects 1.
    GETEFF Add(const char* module);
    // The module's counter of `event` (see tests/support/fixture_module.c).
    static DWORD Count(const char* module, const char* event);

    ScratchFolder appData_{"appdata"};
    ScopedEnv env_{"ZFCTX_APPDATA_DIR", appData_.path().c_str()};
    EffectFolder effects_;
    std::unique_ptr<TestEffect> fx_ = std::make_unique<TestEffect>();
    bool started_ = false;
};

class CatalogTest : public ::testing::Test, public StartedCatalog {};

}  // namespace zfctest
