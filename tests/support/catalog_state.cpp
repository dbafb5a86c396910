/*
 * Gives the catalog tests a view into the manager and control over the effect files it finds. Each
 * query takes a fresh snapshot through the DLL's diagnostics export, and the table and file list
 * are copied out of it, so a result doesn't follow later changes. EffectFolder changes the files
 * on disk, and the load counter travels through the process environment, where the fixture modules
 * increment it.
 */
#include "catalog_state.h"
#include <string.h>
#include "test_support.h"

namespace zfctest {

ZFCCATALOGSTATE CatalogState() {
    ZFCCATALOGSTATE s = {};
    auto fn = reinterpret_cast<ZFC_CATALOG_STATE_FN>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("zfctxeff.dll"), "ZfcTestCatalogState")));
    // Set before the call, then zeroed on failure, so callers can tell a failed query from an
    // empty catalog.
    s.cbSize = sizeof s;
    if (!fn || !fn(&s)) s.cbSize = 0;
    return s;
}

std::vector<EFFDESC> EffectTable() {
    ZFCCATALOGSTATE s = CatalogState();
    std::vector<EFFDESC> table;
    if (!s.hEffectTable || !s.nEffects) return table;
    auto* p = static_cast<const EFFDESC*>(GlobalLock(s.hEffectTable));
    if (!p) return table;
    table.assign(p, p + s.nEffects);
    // Balances the GlobalLock above; otherwise EffectTableLocks would count this helper's own
    // lock.
    GlobalUnlock(s.hEffectTable);
    return table;
}

std::vector<zfc::EFFFILE> ModuleFiles() {
    ZFCCATALOGSTATE s = CatalogState();
    return std::vector<zfc::EFFFILE>(s.pModuleFiles, s.pModuleFiles + s.nModuleFiles);
}

long ModuleFileState(const std::string& fileName) {
    // The comparison is case-sensitive and the first match wins.
    for (const zfc::EFFFILE& f : ModuleFiles())
        if (fileName == f.szFileName) return static_cast<long>(f.nState);
    return -1;
}

UINT EffectTableLocks() {
    HGLOBAL table = CatalogState().hEffectTable;
    return table ? GlobalFlags(table) & GMEM_LOCKCOUNT : 0;
}

std::string FixturePath(const std::string& name) {
    return ProgramFolder() + "..\\fixtures\\" + name;
}

int FixtureLoads() {
    char text[16] = "";
    DWORD n = GetEnvironmentVariableA("ZFCTX_FIXTURE_LOADS", text, sizeof text);
    // 0 means unset; a value of 16 or more is the size needed, with no usable text in the buffer.
    return (n == 0 || n >= sizeof text) ? 0 : atoi(text);
}

// A null value deletes the variable, which both FixtureLoads and the fixtures' own counter read as
// 0.
void ResetFixtureLoads() { SetEnvironmentVariableA("ZFCTX_FIXTURE_LOADS", nullptr); }

std::string EffectFolderPath() { return ProgramFolder() + "EFFECTS\\"; }

EffectFolder::EffectFolder() : path_(EffectFolderPath()) {
    clear();
    CreateDirectoryA(path_.c_str(), nullptr);
}

EffectFolder::~EffectFolder() { clear(); }

void EffectFolder::clear() const { RemoveTree(path_); }

bool EffectFolder::add(const std::string& fixture, const std::string& asName) const {
    std::string target = path_ + (asName.empty() ? fixture : asName);
    // FALSE lets the copy replace an existing file of that name.
    return CopyFileA(FixturePath(fixture).c_str(), target.c_str(), FALSE) != 0;
}

bool EffectFolder::addBytes(const std::string& name, const std::string& bytes) const {
    return WriteBytes(path_ + name, bytes.data(), bytes.size());
}

bool EffectFolder::remove(const std::string& name) const {
    return DeleteFileA((path_ + name).c_str()) != 0;
}

bool EffectFolder::shiftTime(const std::string& name, int seconds) const {
    HANDLE h = CreateFileA((path_ + name).c_str(), GENERIC_READ | FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    FILETIME t;
    bool ok = GetFileTime(h, nullptr, nullptr, &t);
    ULARGE_INTEGER v;
    v.LowPart = t.dwLowDateTime;
    v.HighPart = t.dwHighDateTime;
    // File times count 100 ns units, 10,000,000 a second. A negative shift wraps as unsigned and
    // still subtracts: -2 seconds takes off 20,000,000.
    v.QuadPart += static_cast<ULONGLONG>(static_cast<LONGLONG>(seconds) * 10000000LL);
    t.dwLowDateTime = v.LowPart;
    t.dwHighDateTime = v.HighPart;
    ok = ok && SetFileTime(h, nullptr, nullptr, &t);
    CloseHandle(h);
    return ok;
}

}  // namespace zfctest
