/*
 * Takes one host object through cycles of vxInit and vxEnd over the modules placed in the effect
 * folder. started_ is set by start and cleared by stop, so stop, close and the destructor can
 * follow one another without a second vxEnd. After close there is no host object until start makes
 * a new one, and EffectNo and Add need one. Add gets its effect number from EffectNo, while Count
 * reads what a module left in the environment of this process.
 */
#include "started_catalog.h"
#include <stdlib.h>

namespace zfctest {

StartedCatalog::StartedCatalog(const std::vector<std::string>& modules) {
    for (const std::string& m : modules) EXPECT_TRUE(effects_.add(m)) << m;
}

StartedCatalog::~StartedCatalog() { stop(); }

int StartedCatalog::start() {
    if (!fx_) fx_ = std::make_unique<TestEffect>();
    ResetFixtureLoads();
    ClearError();
    // Set before vxInit answers, so that a start that fails is still followed by vxEnd.
    started_ = true;
    char host[] = "C:\\Editor";
    return fx_->vxInit(host, 7);
}

void StartedCatalog::stop() {
    if (!started_) return;
    started_ = false;
    EXPECT_EQ(1, fx_->vxEnd());
}

void StartedCatalog::close() {
    stop();
    fx_.reset();
}

int StartedCatalog::restart() {
    stop();
    return start();
}

void StartedCatalog::startWith(std::initializer_list<const char*> modules) {
    startWith(std::vector<std::string>(modules.begin(), modules.end()));
}

void StartedCatalog::startWith(const std::vector<std::string>& modules) {
    effects_.clear();
    CreateDirectoryA(effects_.path().c_str(), nullptr);
    for (const std::string& m : modules) {
        const std::string file = m + ".TXE";
        const std::string shipped = FixturePath("shipped\\" + file);
        // A failed ASSERT leaves only this function: vxInit is then not called, but the calling
        // test goes on.
        ASSERT_TRUE(FileExists(shipped) ? CopyInto(shipped, effects_.path()) : effects_.add(file)) << m;
    }
    ASSERT_EQ(1, start());
}

void StartedCatalog::setCompare(int value) const {
    WritePrivateProfileStringA("Gallery", "CompareFileSizeTime", std::to_string(value).c_str(),
                               (appData_ / "zfctx.ini").c_str());
}

std::string StartedCatalog::ModulePath(const char* module) {
    return EffectFolderPath() + module + ".TXE";
}

bool StartedCatalog::IsLoaded(const char* module) {
    return GetModuleHandleA(ModulePath(module).c_str()) != nullptr;
}

void StartedCatalog::Spoil(const char* module) {
    static const char kJunk[] = "this is no library";
    ASSERT_TRUE(WriteBytes(ModulePath(module), kJunk, sizeof kJunk));
}

void StartedCatalog::Remove(const char* module) {
    ASSERT_TRUE(DeleteFileA(ModulePath(module).c_str()));
}

LONG StartedCatalog::EffectNo(const char* module) {
    // Unpacking a stream that names only the file finds the effect without
    // loading its module.
    BYTE stream[132] = {};
    // The 13 includes the NUL, so at most 12 characters land at offset 24: an eight-letter name
    // and ".TXE". A longer name is cut.
    lstrcpynA(reinterpret_cast<char*>(stream + 24), (std::string(module) + ".TXE").c_str(), 13);
    GETEFF r = {};
    if (fx_->vxUnpack(&r, stream, sizeof stream) != 1) return -1;
    LONG n = r.nEffectNo;
    fx_->vxClipDelete(&r);
    return n;
}

GETEFF StartedCatalog::Add(const char* module) {
    GETEFF r = {};
    r.nEffectNo = EffectNo(module);
    // EXPECT does not return, so after a failed look-up vxClipAdd still runs, with effect number
    // -1.
    EXPECT_NE(-1, r.nEffectNo) << module;
    EXPECT_EQ(1, fx_->vxClipAdd(&r)) << module;
    return r;
}

DWORD StartedCatalog::Count(const char* module, const char* event) {
    std::string name = std::string("ZFCFX_") + module + "_" + event;
    char text[16];
    DWORD n = GetEnvironmentVariableA(name.c_str(), text, sizeof text);
    // An unset variable gives 0, and a value too long for text gives the size it needs, 16 or
    // more; both count as 0.
    return n && n < sizeof text ? strtoul(text, nullptr, 10) : 0;
}

}  // namespace zfctest
