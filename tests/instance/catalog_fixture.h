// A started catalog over an EFFECTS folder beside the test program holding
// exactly the fixture modules a test names, with its own application data
// folder (so no cache file of another test is read).
#pragma once
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include "test_support.h"
#include "zfctxeff.h"

namespace insttest {

class CatalogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rebuilds the effect folder with these fixture modules (names without
    // extension) and runs vxInit; expects 1.
    void Start(std::initializer_list<const char*> modules);
    void Start(const std::vector<std::string>& modules);
    // vxEnd, leaving the effect folder as it is.
    void Stop();

    static std::string EffectFolder();
    static std::string ModulePath(const char* module);   // in the effect folder
    static bool IsLoaded(const char* module);
    // Puts bytes that are no library in place of a module file.
    static void Spoil(const char* module);
    static void Remove(const char* module);
    // The effect number whose descriptor names this module, or -1.
    LONG EffectNo(const char* module);
    // vxClipAdd for the module's effect; expects 1.
    GETEFF Add(const char* module);
    static DWORD Count(const char* module, const char* event);   // the module's counters

    std::unique_ptr<CzTxEffect> fx_;
    bool started_ = false;
private:
    std::unique_ptr<zfctest::ScratchFolder> appData_;
    std::unique_ptr<zfctest::ScopedEnv> appDataEnv_;
};

}  // namespace insttest
