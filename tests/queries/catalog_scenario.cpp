/*
 * Prepares the disk and environment a catalog test runs in, and takes them down again. The
 * constructor empties EFFECTS and copies the fixtures in, so they are in place before start() runs
 * vxInit. EFFECTS belongs to the program rather than to one Scenario, so two alive at once would
 * clear each other's modules.
 */
#include "catalog_scenario.h"
#include <string.h>
#include "catalog_state.h"

namespace qtest {

std::string EffectsFolder() { return zfctest::ProgramFolder() + "EFFECTS\\"; }

std::string FixturePath(const std::string& fixture) {
    return zfctest::ProgramFolder() + "fixtures\\" + fixture;
}

void ClearEffects() {
    zfctest::RemoveTree(EffectsFolder());
    CreateDirectoryA(EffectsFolder().c_str(), nullptr);
}

bool Place(const Placed& m) {
    // Overwrites a file of the same name, so a test can swap a module for another build.
    std::string to = EffectsFolder() + (m.as.empty() ? m.fixture : m.as);
    return CopyFileA(FixturePath(m.fixture).c_str(), to.c_str(), FALSE) != 0;
}

Scenario::Scenario(const std::vector<std::string>& files)
    : appData_("qapp"), env_("ZFCTX_APPDATA_DIR", appData_.path().c_str()) {
    ClearEffects();
    for (const std::string& file : files) Place({file, ""});
}

Scenario::~Scenario() {
    // Must come before the clearing: the host object can hold modules loaded, and Windows does not
    // delete the file of a loaded module.
    stop();
    ClearEffects();
}

int Scenario::start() {
    stop();
    fx_ = std::make_unique<TestEffect>();
    char folder[] = "C:\\Editor";
    return fx_->vxInit(folder, 0);
}

void Scenario::stop() {
    if (!fx_) return;
    fx_->vxEnd();
    fx_.reset();
}

void Scenario::compareFileSizeTime(bool on) {
    WritePrivateProfileStringA("Gallery", "CompareFileSizeTime", on ? "1" : "0",
                               (appData_.path() + "zfctx.ini").c_str());
}

GETEFF Instance(int effectNo, const char* fileName, const char* storedTitle) {
    // Zeroing first and copying one byte less than each field keeps both texts terminated; longer
    // ones are cut.
    GETEFF eff{};
    eff.nEffectNo = effectNo;
    strncpy(eff.szFileName, fileName, sizeof eff.szFileName - 1);
    strncpy(eff.szTitle, storedTitle, sizeof eff.szTitle - 1);
    return eff;
}

int EffectNumberOf(CzTxEffect& fx, const char* fileName) {
    int n = -1;
    // A full 8.3 name is its own longest prefix; the dot keeps "ABC" from
    // matching "ABCD".
    return fx.vxGetEffectIDByName(&n, const_cast<char*>(fileName)) ? n : -1;
}

}  // namespace qtest
