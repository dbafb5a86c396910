/*
 * Gives each test a fresh CzTxEffect and an effect folder holding just the modules it names. SetUp
 * redirects the application data before the object exists, Start fills the folder and runs vxInit,
 * and TearDown undoes this in reverse. The remaining helpers change module files or ask what the
 * catalog and the modules did.
 */
#include "catalog_fixture.h"
#include <stdlib.h>
#include <string.h>
#include "catalog_state.h"

namespace insttest {

namespace {
std::string FixtureFolder() { return zfctest::ProgramFolder() + "..\\instance_fixtures\\"; }
}  // namespace

void CatalogTest::SetUp() {
    appData_ = std::make_unique<zfctest::ScratchFolder>("instapp");
    appDataEnv_ = std::make_unique<zfctest::ScopedEnv>("ZFCTX_APPDATA_DIR", appData_->path().c_str());
    fx_ = std::make_unique<CzTxEffect>();
}

void CatalogTest::TearDown() {
    // started_ is set only after vxInit gave 1 and cleared by Stop, so a test that stopped the
    // catalog itself does not get a second vxEnd.
    if (started_) Stop();
    fx_.reset();
    // This follows vxEnd because Windows does not delete the file of a module that is still
    // loaded.
    zfctest::RemoveTree(EffectFolder());
    appDataEnv_.reset();
    appData_.reset();
}

void CatalogTest::Start(std::initializer_list<const char*> modules) {
    Start(std::vector<std::string>(modules.begin(), modules.end()));
}

void CatalogTest::Start(const std::vector<std::string>& modules) {
    zfctest::RemoveTree(EffectFolder());
    CreateDirectoryA(EffectFolder().c_str(), nullptr);
    for (const std::string& m : modules)
        ASSERT_TRUE(zfctest::CopyInto(FixtureFolder() + m + ".TXE", EffectFolder())) << m;
    std::string folder = zfctest::ProgramFolder();
    ASSERT_EQ(1, fx_->vxInit(&folder[0], 0));
    started_ = true;
}

void CatalogTest::Stop() {
    EXPECT_EQ(1, fx_->vxEnd());
    started_ = false;
}

std::string CatalogTest::EffectFolder() { return zfctest::ProgramFolder() + "EFFECTS\\"; }

std::string CatalogTest::ModulePath(const char* module) {
    return EffectFolder() + module + ".TXE";
}

bool CatalogTest::IsLoaded(const char* module) {
    // The full path keeps a module of the same name from another folder from counting, and the
    // call adds no reference.
    return GetModuleHandleA(ModulePath(module).c_str()) != nullptr;
}

void CatalogTest::Spoil(const char* module) {
    static const char kJunk[] = "this is no library";
    ASSERT_TRUE(zfctest::WriteBytes(ModulePath(module), kJunk, sizeof kJunk));
}

void CatalogTest::Remove(const char* module) {
    ASSERT_TRUE(DeleteFileA(ModulePath(module).c_str()));
}

LONG CatalogTest::EffectNo(const char* module) {
    // Unpacking a stream that names only the file finds the effect without
    // loading its module.
    BYTE stream[132] = {};
    // 13 bytes hold an 8.3 file name of up to 12 characters and its zero.
    lstrcpynA(reinterpret_cast<char*>(stream + 24), (std::string(module) + ".TXE").c_str(), 13);
    GETEFF r = {};
    if (fx_->vxUnpack(&r, stream, sizeof stream) != 1) return -1;
    LONG n = r.nEffectNo;
    fx_->vxClipDelete(&r);
    return n;
}

// The caller owns the returned record and must release it with vxClipDelete.
GETEFF CatalogTest::Add(const char* module) {
    GETEFF r = {};
    r.nEffectNo = EffectNo(module);
    EXPECT_NE(-1, r.nEffectNo) << module;
    EXPECT_EQ(1, fx_->vxClipAdd(&r)) << module;
    return r;
}

DWORD CatalogTest::Count(const char* module, const char* event) {
    std::string name = std::string("ZFCFX_") + module + "_" + event;
    char text[16];
    DWORD n = GetEnvironmentVariableA(name.c_str(), text, sizeof text);
    // An unset variable gives 0, and a value too long for the buffer gives the size needed; both
    // count as 0.
    return n && n < sizeof text ? strtoul(text, nullptr, 10) : 0;
}

}  // namespace insttest
