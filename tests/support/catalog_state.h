// What the catalog tests observe: the diagnostics export of zfctxeff.dll
// (ZfcTestCatalogState), copies of the effect table and the module file
// list, the program's own EFFECTS folder and the fixture modules.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "zfctxmodule.h"
#include "../../src/catalog/catalog_diagnostics.h"

namespace zfctest {

// The state as the manager holds it now (cbSize 0 when the export is missing).
ZFCCATALOGSTATE CatalogState();
std::vector<EFFDESC> EffectTable();
std::vector<zfc::EFFFILE> ModuleFiles();
// State of the module file list record of `fileName`, or -1.
long ModuleFileState(const std::string& fileName);
// Lock count of the effect table block: 0 whenever no operation runs (and
// when there is no table).
UINT EffectTableLocks();

// The EFFECTS folder beside the test program's resource module, with backslash.
std::string EffectFolderPath();

// Path of a fixture module (build/tests/fixtures/<name>).
std::string FixturePath(const std::string& name);

// Loads of fixture modules since the last ResetFixtureLoads.
int FixtureLoads();
void ResetFixtureLoads();

// The EFFECTS folder beside the test program's resource module, emptied when
// made and when gone.
class EffectFolder {
public:
    EffectFolder();
    ~EffectFolder();
    const std::string& path() const { return path_; }
    bool add(const std::string& fixture, const std::string& asName = std::string()) const;
    bool addBytes(const std::string& name, const std::string& bytes) const;
    bool remove(const std::string& name) const;
    // Moves the file's last-write time by `seconds`.
    bool shiftTime(const std::string& name, int seconds) const;
    void clear() const;
private:
    std::string path_;
};

}  // namespace zfctest
