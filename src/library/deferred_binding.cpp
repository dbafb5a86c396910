// The binding routine and the host hook table look-up (see deferred_binding.h).
#include "deferred_binding.h"
#include <string.h>

namespace zfc {
namespace binding {

namespace {

// The hook variable's value is read into a buffer of this size; a longer
// value names no table.
constexpr DWORD kHookValueBuffer = 260;

// Loads `fileName` from the folder of the module that holds this code.
// Fails with the loader's error, or ERROR_FILENAME_EXCED_RANGE when the path
// does not fit.
HMODULE LoadFromOwnFolder(const char* fileName) {
    HMODULE self = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&LoadFromOwnFolder), &self))
        return nullptr;
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(self, path, MAX_PATH);
    if (n == 0) return nullptr;
    size_t folder = n;
    while (folder > 0 && path[folder - 1] != '\\') --folder;
    size_t name = strlen(fileName);
    if (n >= MAX_PATH || folder == 0 || folder + name >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    memcpy(path + folder, fileName, name + 1);
    return LoadLibraryA(path);
}

// Raised continuable, so that a handler may supply the address in the record
// and let the call go on.
void RaiseBindingException(DWORD code, BindingRecord* record) {
    ULONG_PTR argument = reinterpret_cast<ULONG_PTR>(record);
    RaiseException(code, 0, 1, &argument);
}

// Fills the record as the hooks first see it.
void StartRecord(BindingRecord& record, const ImportDescriptor* library, FARPROC* slot) {
    record = BindingRecord{};
    record.size = sizeof record;
    record.descriptor = library;
    record.slot = slot;
    record.fileName = library->fileName;
    const char* entry = library->nameEntries[slot - library->functionSlots];
    UINT_PTR value = reinterpret_cast<UINT_PTR>(entry);
    if (value & kImportByOrdinalFlag) {
        record.byName = 0;
        record.ordinal = static_cast<DWORD>(value & 0xFFFF);
    } else {
        record.byName = 1;
        record.name = entry + 2;   // past the hint
    }
}

// Steps of a binding that need the library: its handle, from the slot, the
// hook, the loader or the failure hook.  Null only when the load failed
// with no answer and a handler continued after the exception.
HMODULE BindLibrary(const ImportDescriptor* library, BindingRecord& record) {
    HMODULE module = reinterpret_cast<HMODULE>(Notify(kNotePreLoadLibrary, &record));
    if (!module) module = LoadFromOwnFolder(library->fileName);
    if (!module) {
        record.error = GetLastError();
        module = reinterpret_cast<HMODULE>(ReportBindingFailure(kFailLoadLibrary, &record));
        if (!module) {
            RaiseBindingException(kExceptionModuleNotFound, &record);
            return nullptr;
        }
    }
    // Another thread may have bound the library meanwhile: keep one reference.
    HMODULE previous = static_cast<HMODULE>(InterlockedExchangePointer(
        reinterpret_cast<PVOID volatile*>(library->handleSlot), module));
    if (previous == module) FreeLibrary(module);
    return module;
}

// The function's address from the hook, the library or the failure hook;
// null when a handler continued after the exception without supplying one.
FARPROC BindFunction(HMODULE module, BindingRecord& record) {
    record.module = module;
    FARPROC function = Notify(kNotePreGetProc, &record);
    if (function) return function;
    function = GetProcAddress(module, record.byName
                                          ? record.name
                                          : MAKEINTRESOURCEA(record.ordinal));
    if (function) return function;
    record.error = GetLastError();
    function = ReportBindingFailure(kFailGetProc, &record);
    if (function) return function;
    RaiseBindingException(kExceptionProcNotFound, &record);
    return record.function;
}

}  // namespace

const HostHookTable* FindHostHookTable() {
    char value[kHookValueBuffer];
    DWORD n = GetEnvironmentVariableA(kHookVariable, value, sizeof value);
    if (n == 0 || n >= sizeof value) return nullptr;
    DWORD address = 0;
    for (const char* p = value; *p; ++p) {
        if (*p < '0' || *p > '9') return nullptr;
        address = address * 10 + static_cast<DWORD>(*p - '0');
    }
    return reinterpret_cast<const HostHookTable*>(static_cast<UINT_PTR>(address));
}

FARPROC Notify(DWORD code, BindingRecord* record) {
    const HostHookTable* table = FindHostHookTable();
    if (!table || !table->notify) return nullptr;
    return table->notify(code, record);
}

FARPROC ReportBindingFailure(DWORD code, BindingRecord* record) {
    const HostHookTable* table = FindHostHookTable();
    if (!table || !table->failure) return nullptr;
    return table->failure(code, record);
}

FARPROC BindImport(const ImportDescriptor* library, FARPROC* slot) {
    BindingRecord record;
    StartRecord(record, library, slot);
    HMODULE module = __atomic_load_n(library->handleSlot, __ATOMIC_ACQUIRE);

    // A code-0 answer is called as it is; the slot keeps its stub.
    FARPROC function = Notify(kNoteStart, &record);
    if (!function) {
        if (!module) {
            module = BindLibrary(library, record);
            // A handler continued after 0xC06D007E: its address, if any, is
            // called once; the slot keeps its stub and no end is notified.
            if (!module) return record.function;
        }
        function = BindFunction(module, record);
        // Writing null would make every later call jump to address 0; the
        // stub stays instead and the next call binds again.
        if (function) StoreSlot(slot, function);
    }

    record.function = function;
    record.module = module;
    record.error = 0;
    Notify(kNoteEnd, &record);
    return function;
}

}  // namespace binding
}  // namespace zfc
