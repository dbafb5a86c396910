// Loads the manager by full path from the folder named by argv[1] (without
// its final backslash) and checks that it binds its service libraries only when
// first needed, from that folder, whatever files of the same names lie in
// this program's folder or the current directory.  argv[2] is the
// application data folder to use.
//
// Exit codes: 0 passed; 77 passed as far as it went, but the manager has no
// operation yet that calls a service library (vxInit is not exported); any
// other value names the failed check.
#include <windows.h>
#include <string.h>
#include <string>
#include "library/deferred_binding.h"
#include "zfctxeff.h"

namespace {

using zfc::binding::BindingRecord;

const char* const kServiceLibraries[] = {"svcFile.dll", "svcConvert.dll", "svcBase.dll",
                                         "svcCommon.dll", "svcImage.dll"};

bool g_sawCommonLoad = false;

FARPROC WINAPI Notify(DWORD code, BindingRecord* record) {
    if (code == zfc::binding::kNotePreLoadLibrary && record->fileName &&
        strcmp(record->fileName, "svcCommon.dll") == 0)
        g_sawCommonLoad = true;
    return nullptr;
}

zfc::binding::HostHookTable g_table = {&Notify, nullptr};

using Constructor = void(__thiscall*)(void*);
using Init = int(__thiscall*)(void*, char*, int);
using End = int(__thiscall*)(void*);

template <typename Fn>
Fn Entry(HMODULE module, const char* name) {
    return zfc::binding::FunctionCast<Fn>(GetProcAddress(module, name));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    std::string folder = std::string(argv[1]) + "\\";
    SetEnvironmentVariableA(zfc::binding::kHookVariable,
                            std::to_string(reinterpret_cast<UINT_PTR>(&g_table)).c_str());
    SetEnvironmentVariableA("ZFCTX_APPDATA_DIR", argv[2]);

    HMODULE manager = LoadLibraryA((folder + "zfctxeff.dll").c_str());
    if (!manager) return 2;
    for (const char* name : kServiceLibraries)
        if (GetModuleHandleA(name)) return 3;   // loaded with the manager

    auto init = Entry<Init>(manager, "_ZN10CzTxEffect6vxInitEPci");
    auto construct = Entry<Constructor>(manager, "_ZN10CzTxEffectC1Ev");
    auto destroy = Entry<Constructor>(manager, "_ZN10CzTxEffectD1Ev");
    auto end = Entry<End>(manager, "_ZN10CzTxEffect5vxEndEv");
    if (!init) return 77;
    if (!construct || !destroy) return 4;

    alignas(16) static unsigned char object[sizeof(CzTxEffect)];
    construct(object);
    char hostFolder[MAX_PATH];
    lstrcpynA(hostFolder, folder.c_str(), sizeof hostFolder);
    init(object, hostFolder, 0);

    int result = 0;
    HMODULE common = GetModuleHandleA("svcCommon.dll");
    char path[MAX_PATH] = "";
    if (common) GetModuleFileNameA(common, path, sizeof path);
    if (!common) result = 5;
    else if (lstrcmpiA(path, (folder + "svcCommon.dll").c_str()) != 0) result = 6;
    else if (!g_sawCommonLoad) result = 7;

    if (end) end(object);
    destroy(object);
    return result;
}
