// A loaded library released when the scope ends, and the cast of a resolved
// export to its entry type.
#pragma once
#include <windows.h>

namespace zfc {

class ScopedModule {
public:
    explicit ScopedModule(HMODULE h) : h_(h) {}
    ~ScopedModule() { if (h_) FreeLibrary(h_); }
    ScopedModule(const ScopedModule&) = delete;
    ScopedModule& operator=(const ScopedModule&) = delete;
    HMODULE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
private:
    HMODULE h_;
};

// FARPROC has no parameters; entries are called with their real signature.
template <typename Entry>
Entry EntryAs(FARPROC p) {
    return reinterpret_cast<Entry>(reinterpret_cast<void*>(p));
}

}  // namespace zfc
