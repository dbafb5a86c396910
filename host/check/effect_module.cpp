/*
 * Loads an effect module through the catalog's loader, looks up its entries by name and turns a
 * crash inside one into a report line. An EffectModule owns the library handle and releases it
 * when destroyed, so an address from entry() must not be called after that. FaultWatch and the
 * exception handler share the file-level pointers: the constructor sets them, the handler reads
 * them, the destructor clears them, so watches must not overlap.
 */
#include "effect_module.h"
#include "common/error_words.h"
#include "common/paths.h"
#include "common/wide_files.h"
#include <stdio.h>
#include <string.h>
#include "catalog/module_load.h"

namespace txhost {

namespace {

// What the fault handler reports.  One call at a time runs on one thread.
HMODULE gWatchedModule = nullptr;
std::string* gWatchedCall = nullptr;
PVOID gHandler = nullptr;

// The image covers SizeOfImage bytes from its load address, end excluded: base 0x10000000 with
// size 0x5000 ends at 0x10004FFF.
bool insideModule(HMODULE module, const void* address) {
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const BYTE* p = static_cast<const BYTE*>(address);
    return p >= base && p < base + nt->OptionalHeader.SizeOfImage;
}

// Other codes, such as a C++ exception, can be part of a module's normal work and are left to
// other handlers.
bool isFault(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION: case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW: case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW: case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_FLT_INEXACT_RESULT: case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
        return true;
    default:
        return false;
    }
}

LONG CALLBACK onException(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* r = info->ExceptionRecord;
    // A vectored handler sees exceptions from the whole process. A fault in a system library that
    // the module called has its address outside the image, so it is passed on.
    if (!gWatchedModule || !gWatchedCall || !isFault(r->ExceptionCode) ||
        !insideModule(gWatchedModule, r->ExceptionAddress))
        return EXCEPTION_CONTINUE_SEARCH;
    const BYTE* base = reinterpret_cast<const BYTE*>(gWatchedModule);
    printf("  FAIL  %-14s the module faulted (exception 0x%08lX at module offset 0x%lX)\n",
           gWatchedCall->c_str(), (unsigned long)r->ExceptionCode,
           (unsigned long)(static_cast<const BYTE*>(r->ExceptionAddress) - base));
    if (r->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && r->NumberParameters >= 2)
        printf("        %s address 0x%08lX\n", r->ExceptionInformation[0] ? "writing" : "reading",
               (unsigned long)r->ExceptionInformation[1]);
    printf("The check stopped: a fault in an entry ends the editor's process too.\n");
    fflush(stdout);
    ExitProcess(1);
    return EXCEPTION_CONTINUE_SEARCH;
}

const char* fallbackName(UINT id) {
    switch (id) {
    case TXE_ENTRY_INFO: return "TxEffectInfo";
    case TXE_ENTRY_RENDER: return "TxEffectRender";
    case TXE_ENTRY_DEFAULTS: return "TxEffectDefaults";
    case TXE_ENTRY_PARAMS: return "TxEffectParams";
    default: return "";
    }
}

}  // namespace

// GetModuleHandleA finds the resource library only if it is already loaded; without it, or without
// the string, the built-in name serves.
std::string EntryName(UINT id) {
    char name[32] = "";
    HMODULE resources = GetModuleHandleA("zfctxeffrc.dll");
    if (!resources || !LoadStringA(resources, id, name, sizeof name)) return fallbackName(id);
    return name;
}

EffectModule::~EffectModule() {
    if (module_) FreeLibrary(module_);
}

std::string EffectModule::FileName(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Cuts at the first dot, not the last: "MASK1.old.txe" gives "MASK1". A name without a dot is
// returned whole.
std::string EffectModule::BaseName(const std::string& path) {
    std::string name = FileName(path);
    return name.substr(0, name.find('.'));
}

bool EffectModule::load(const std::string& path, std::string& why) {
    if (FileAttributes(path) == INVALID_FILE_ATTRIBUTES) {
        why = "the file does not exist";
        return false;
    }
    // Loaded by the catalog's own code: from its folder, with the search
    // order that finds its dependencies beside it (an ANSI path, as the
    // catalog has: the short form where the code page lacks a character).
    const std::string full = AnsiPath(FullPath(path));
    const size_t cut = full.find_last_of('\\');
    if (cut == std::string::npos) {
        why = "the path cannot be used";
        return false;
    }
    const std::string folder = full.substr(0, cut + 1);
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    module_ = zfc::LoadModuleInFolder(folder.c_str(), full.c_str() + cut + 1);
    // Read before the old error mode is put back, so that no later call can replace the loader's
    // error.
    DWORD error = GetLastError();
    SetErrorMode(oldMode);
    if (module_) return true;
    why = ModuleLoadFailure(path, error);
    return false;
}

const void* EffectModule::entry(UINT id) const {
    return module_ ? reinterpret_cast<const void*>(GetProcAddress(module_, EntryName(id).c_str())) : nullptr;
}

FaultWatch::FaultWatch(HMODULE module, const std::string& what) {
    // Registered once and kept for later watches; the 1 places it ahead of the handlers registered
    // before it.
    if (!gHandler) gHandler = AddVectoredExceptionHandler(1, onException);
    gWatchedModule = module;
    gWatchedCall = new std::string(what);
}

FaultWatch::~FaultWatch() {
    delete gWatchedCall;
    gWatchedCall = nullptr;
    gWatchedModule = nullptr;
}

}  // namespace txhost
